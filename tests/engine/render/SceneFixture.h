#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

/// A small design resolution drawn one point per pixel, with fresh engine state per test.
class SceneFixture : public testing::Test {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    void SetUp() override
    {
        engine::resetProcess();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(kWidth, kHeight);
        director->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::NoBorder);
        _scene = engine::Scene::create();
    }
    void TearDown() override
    {
        _scene = nullptr;
        engine::resetProcess();
    }

    engine::Scene* scene() const { return _scene.get(); }
    /// The scene as the game draws it, in bands of rows on threads of their own; every picture is also
    /// drawn whole on one thread and in three bands, which must give the same bytes.
    engine::Image render() const
    {
        engine::Image framebuffer(kWidth, kHeight);
        engine::renderScene(_scene.get(), framebuffer);
        for (int bands : {1, 3}) {
            engine::Image other(kWidth, kHeight);
            engine::renderScene(_scene.get(), other, bands);
            EXPECT_TRUE(std::equal(other.data(), other.data() + kWidth * kHeight, framebuffer.data()))
                << "drawn in " << bands << " bands the frame differs";
        }
        return framebuffer;
    }

    /// A picture built pixel by pixel from straight-alpha colours.
    static engine::Texture2D* paint(int w, int h, const std::function<engine::Color4B(int x, int y)>& colorAt)
    {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                engine::Color4B c = colorAt(x, y);
                image.set(x, y, engine::premultiply(c.r, c.g, c.b, c.a));
            }
        return engine::Texture2D::create(std::move(image));
    }
    /// Four coloured quarters (red top-left, green top-right, blue bottom-left, white bottom-right), so
    /// turns and flips show.
    static engine::Texture2D* quarters(int w, int h)
    {
        return paint(w, h, [w, h](int x, int y) -> engine::Color4B {
            bool right = x >= w / 2, bottom = y >= h / 2;
            if (!bottom)
                return right ? engine::Color4B{0, 200, 0, 255} : engine::Color4B{220, 0, 0, 255};
            return right ? engine::Color4B{255, 255, 255, 255} : engine::Color4B{0, 0, 230, 255};
        });
    }

private:
    engine::RefPtr<engine::Scene> _scene;
};
