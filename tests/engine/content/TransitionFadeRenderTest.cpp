/*
 * Renders a fade between two plain scenes at chosen moments and checks the colour on screen. The
 * fixture starts a white scene, and the test replaces it with a red one and advances time by ticks
 * of 0.1 s. centre() draws whatever scene is running at that moment, so the same call sees the old
 * scene, the fade and the new scene.
 */
#include "engine/base/ProcessState.h"
#include "engine/content/LayerColor.h"
#include "engine/content/TransitionFade.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

Scene* filledScene(const Color4B& color)
{
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(color));
    return scene;
}

class TransitionFadeRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        director = Director::getInstance();
        director->setDesignResolutionSize(640, 1136, ResolutionPolicy::NoBorder);
        director->runWithScene(filledScene({255, 255, 255, 255}));
        director->tick(0.1f);
    }
    void TearDown() override { engine::resetProcess(); }

    /// The colour in the middle of the screen.
    Pixel centre()
    {
        // About one twentieth of the design size in each direction, which is enough for one flat
        // colour.
        Image framebuffer(32, 56);
        renderScene(director->getRunningScene(), framebuffer);
        return framebuffer.at(16, 28);
    }

    void expectColour(Pixel pixel, int r, int g, int b)
    {
        // A small tolerance absorbs rounding in the fade's opacity and in blending.
        EXPECT_LE(std::abs(pixelR(pixel) - r), 3) << int(pixelR(pixel));
        EXPECT_LE(std::abs(pixelG(pixel) - g), 3) << int(pixelG(pixel));
        EXPECT_LE(std::abs(pixelB(pixel) - b), 3) << int(pixelB(pixel));
    }

    Director* director = nullptr;
};

TEST_F(TransitionFadeRender, OldSceneFadesIntoTheColourThenTheNewOneComesOutOfIt)
{
    expectColour(centre(), 255, 255, 255);
    // Each half of the fade lasts 0.25 s. At 0.1 s black covers 0.1 / 0.25 = 40 %, leaving 255 *
    // 0.6 = 153. At 0.3 s it covers 0.2 / 0.25 = 80 %, leaving 255 * 0.2 = 51 of red.
    director->replaceScene(TransitionFade::create(0.5f, filledScene({255, 0, 0, 255})));
    director->tick(0.1f); // 0.1 s: 40 % black over white
    expectColour(centre(), 153, 153, 153);
    director->tick(0.1f);
    director->tick(0.1f); // 0.3 s: 80 % black over red
    expectColour(centre(), 51, 0, 0);
    director->tick(0.1f);
    director->tick(0.1f);
    director->tick(0.1f);
    expectColour(centre(), 255, 0, 0);
}

} // namespace
