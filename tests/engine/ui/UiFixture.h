#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine::ui::testing {

/// A running scene on a fresh director, touches in design coordinates, and a leak check at the end.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProcess();
        _liveBefore = Ref::liveCount();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->tick(0);
    }

    void TearDown() override
    {
        scene = nullptr;
        engine::resetProcess();
        EXPECT_EQ(Ref::liveCount(), _liveBefore) << "engine objects left alive";
    }

    /// A fresh process on the fixtures' package, as a restart leaves it (no scene runs). The layouts
    /// under test are drawn for 640 x 1136.
    static void startProcess()
    {
        engine::resetProcess();
        FileUtils::getInstance()->setPackageRoot(IRONHOLD_TEST_DIR "/fixtures/");
        director()->setDesignResolutionSize(640, 1136, ResolutionPolicy::NoBorder);
    }

    static Director* director() { return Director::getInstance(); }

    /// Ticks in frames of 1/60 s.
    static void advance(float seconds)
    {
        for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 60)
            director()->tick(1.0f / 60);
    }

    static void press(Vec2 at, int id = 1) { director()->handleTouchBegan(id, at); }
    static void move(Vec2 to, int id = 1) { director()->handleTouchMoved(id, to); }
    static void release(Vec2 at, int id = 1) { director()->handleTouchEnded(id, at); }
    static void cancel(Vec2 at, int id = 1) { director()->handleTouchCancelled(id, at); }

    Scene* scene = nullptr;

private:
    std::size_t _liveBefore = 0;
};

} // namespace engine::ui::testing
