/*
 * Checks the renderer as a whole: fitting the design to the frame, draw order, screenshots, the
 * lifetime of clipping stencils and the shapes of a DrawNode. Tests build a small tree under the
 * fixture's scene, draw it through render() or renderScene, and probe pixels chosen so that one
 * wrong rule changes the colour. Those that need a running scene hand it to the Director and tick
 * once before going on. Row 0 is the top of a picture while node positions count up from the
 * bottom, hence the flipped y in the probes.
 */
#include "SceneFixture.h"

#include "engine/actions/Actions.h"
#include "engine/content/ClippingNode.h"
#include "engine/content/DrawNode.h"
#include "engine/content/LayerColor.h"
#include "engine/content/Sprite.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using engine::Director;
using engine::Image;

// Adds nothing to the base; it gives these tests a suite name of their own while keeping the reset
// around each test.
class RendererTest : public SceneFixture {};

TEST_F(RendererTest, NoBorderFitCropsTheDesignToTheFrame)
{
    // 640 x 1136 design on a 320 x 480 frame: scale 0.5, the visible part is 640 x 960 from y = 88.
    Director* director = Director::getInstance();
    // This replaces the 96 x 64 set-up, so the test draws into a frame of its own size and not
    // through render(), which is fixed to the small one.
    director->setFrameSize(320, 480);
    director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::NoBorder);
    engine::LayerColor* corner = engine::LayerColor::create({255, 0, 0, 255}, 10, 10);
    corner->setPosition(director->getVisibleOrigin());
    scene()->addChild(corner);
    // Covers y from 0 to 88, just up to the visible edge. It is added after the red corner, so if
    // the crop were off it would show in the bottom row.
    engine::LayerColor* cut = engine::LayerColor::create({0, 255, 0, 255}, 640, 88);
    scene()->addChild(cut);  // entirely below the visible area
    Image frame(320, 480);
    engine::renderScene(scene(), frame);
    const engine::Pixel red = engine::packPixel(255, 0, 0, 255), black = engine::packPixel(0, 0, 0, 255);
    // 10 design units at scale 0.5 make 5 pixels: red fills columns 0 to 4 and rows 475 to 479,
    // and the probes sit on both sides of that edge.
    EXPECT_EQ(frame.at(0, 479), red);
    EXPECT_EQ(frame.at(4, 475), red);
    EXPECT_EQ(frame.at(5, 479), black);
    EXPECT_EQ(frame.at(0, 474), black);
    for (int x = 0; x < 320; x += 7)
        ASSERT_NE(frame.at(x, 479), engine::packPixel(0, 255, 0, 255));
}

TEST_F(RendererTest, ChildrenDrawByZWithNegativeZUnderTheParent)
{
    engine::LayerColor* parent = engine::LayerColor::create({255, 0, 0, 255}, 20, 20);
    scene()->addChild(parent);
    engine::LayerColor* below = engine::LayerColor::create({0, 255, 0, 255}, 30, 10);
    engine::LayerColor* above = engine::LayerColor::create({0, 0, 255, 255}, 10, 30);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    engine::LayerColor* hidden = engine::LayerColor::create({255, 255, 255, 255}, 40, 40);
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    Image picture = render();
    // Each probe separates one rule: x = 15 lies in the parent and the negative child, 25 in the
    // negative child alone, 5 in all three, and the last point only in the hidden layer.
    EXPECT_EQ(picture.at(15, 63 - 5), engine::packPixel(255, 0, 0, 255));   // parent over the negative child
    EXPECT_EQ(picture.at(25, 63 - 5), engine::packPixel(0, 255, 0, 255));   // the negative child outside it
    EXPECT_EQ(picture.at(5, 63 - 5), engine::packPixel(0, 0, 255, 255));    // the positive child on top
    EXPECT_EQ(picture.at(35, 63 - 35), engine::packPixel(0, 0, 0, 255));    // the invisible one not at all
}

TEST_F(RendererTest, ScreenshotWritesTheRunningSceneAtFrameSize)
{
    Director* director = Director::getInstance();
    // No scene is running yet, so there is nothing to draw and the call must report failure.
    EXPECT_FALSE(engine::saveScreenshot(std::string(IRONHOLD_BINARY_DIR) + "/no-scene.png"));
    scene()->addChild(engine::LayerColor::create({10, 20, 30, 255}));
    director->runWithScene(scene());
    director->tick(0);
    const std::string path = std::string(IRONHOLD_BINARY_DIR) + "/renderer-test-shot.png";
    ASSERT_TRUE(engine::saveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Image shot;
    ASSERT_TRUE(shot.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(shot.width(), kWidth);
    EXPECT_EQ(shot.height(), kHeight);
    // The colour is opaque, so premultiplying leaves it unchanged and the decoded file can be
    // compared exactly.
    EXPECT_EQ(shot.at(kWidth / 2, kHeight / 2), engine::packPixel(10, 20, 30, 255));
    std::remove(path.c_str());
}

TEST_F(RendererTest, RemovedClippingNodeTakesItsAnimatedStencilAlong)
{
    Director* director = Director::getInstance();
    director->runWithScene(scene());
    director->tick(0);
    // Taken once the scene is running, so that only objects made by the block below can change the
    // count.
    const std::size_t baseline = engine::Ref::liveCount();
    {
        engine::DrawNode* stencil = engine::DrawNode::create();
        stencil->drawDot({10, 10}, 5, {255, 255, 255, 255});
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
        scene()->addChild(clip);
        // The action never ends by itself, so if removing the clipping node did not stop it, it
        // could keep the stencil alive.
        stencil->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        director->tick(0.1f);
        EXPECT_NE(stencil->getRotation(), 0.0f);
        clip->removeFromParent();
    }
    // One more frame lets releases that wait for its end take place before the count is read.
    director->tick(0.1f);
    EXPECT_EQ(engine::Ref::liveCount(), baseline);
}

TEST_F(RendererTest, DrawNodeShapesFillTheirOutlines)
{
    engine::DrawNode* shapes = engine::DrawNode::create();
    shapes->drawRect({10, 10}, {30, 20}, {255, 255, 255, 255});
    shapes->drawSegment({50, 40}, {80, 40}, 3, {0, 255, 0, 255});
    const engine::Vec2 triangle[] = {{60, 5}, {90, 5}, {75, 25}};
    shapes->drawPolygon(triangle, {0, 0, 255, 255}, 2, {255, 0, 0, 255});
    scene()->addChild(shapes);
    Image picture = render();
    // Turns a height counted from the bottom into a row: y = 10 reads row 53.
    auto at = [&](int x, int y) { return picture.at(x, kHeight - 1 - y); };
    EXPECT_EQ(at(20, 10), engine::packPixel(255, 255, 255, 255));  // outline edge
    EXPECT_EQ(at(20, 15), engine::packPixel(0, 0, 0, 255));        // hollow inside
    EXPECT_EQ(at(48, 40), engine::packPixel(0, 255, 0, 255));      // round cap reaches past the end
    EXPECT_EQ(at(75, 12), engine::packPixel(0, 0, 255, 255));      // filled triangle
    EXPECT_EQ(at(75, 5), engine::packPixel(255, 0, 0, 255));       // its border
    // 4 for the rectangle's outline, 3 for the segment, 1 for the polygon's fill and 3 for each of
    // its 3 border edges: 17 in all.
    EXPECT_EQ(shapes->getShapeCount(), 4u + 3u + 1u + 3u * 3u);
    shapes->clear();
    EXPECT_EQ(render().at(20, kHeight - 1 - 10), engine::packPixel(0, 0, 0, 255));
}

} // namespace
