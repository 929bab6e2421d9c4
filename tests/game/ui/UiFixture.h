/*
 * Runs the game's screens in a test process with no device or player. SetUp clears the process
 * objects, points the engine at the package and a temporary profile folder, and attaches recorders
 * for the battle trace, host calls and window events. The helpers then start scenes, advance
 * frames and send touches, and a test compares the recorders and the open windows with what it
 * expects. Frames advance only through tick, so waiting takes no real time by design. The helpers
 * reach the game through its singletons and need SetUp to have run.
 */
#pragma once

// Screens and popups on the real package: its layouts, art and maps, a profile in a folder of the
// test's own, a fixed wall clock, and touches and keys through the director's dispatcher.

#include "../GameProcessReset.h"

#include "AppDelegate.h"
#include "BattleTrace.h"
#include "GameEvent.h"
#include "HostBridge.h"
#include "JniUtil.h"
#include "LoadingScene.h"
#include "NewbieGuide.h"
#include "PopBase.h"
#include "PublicPopWin.h"

#include "engine/content/SpriteFrameCache.h"
#include "engine/events/Event.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace uitest {

namespace fs = std::filesystem;

inline const char* const kWindowEvents[] = {GameEvent::OpenWinEvent, GameEvent::OpenNoGridWinEvent,
                                            GameEvent::CloseWinEvent};

/// Keeps what the battle trace reports: popups as "+Name" and "-Name", upgrades, sales, skills and props.
class PopupTrace final : public BattleTrace::Listener {
public:
    void onPopup(const std::string& name, bool open) override { lines.push_back((open ? "+" : "-") + name); }
    void onUpgrade(int cell, int level) override { lines.push_back("upgrade " + std::to_string(cell) + " " + std::to_string(level)); }
    void onSell(int cell, int gold) override { lines.push_back("sell " + std::to_string(cell) + " " + std::to_string(gold)); }
    void onSkill(int id, float x, float y) override
    {
        lines.push_back("skill " + std::to_string(id) + " " + std::to_string(std::lround(x)) + " " +
                        std::to_string(std::lround(y)));
    }
    void onProp(int id, bool paid) override { lines.push_back("prop " + std::to_string(id) + (paid ? " paid" : " stock")); }
    std::vector<std::string> lines;
};

// Takes the place of the host platform. Only method names are kept, in call order; the arguments
// are dropped.
class Host final : public HostBridge {
public:
    void callStatic(const HostCall& call) override { calls.push_back(call.method); }
    std::vector<std::string> calls;
};

class UiTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Tests in one process share the singletons, so each begins by clearing what an earlier
        // one may have left.
        resetGameProcess();
        // Not const, because mkdtemp writes the folder's real name over the X's in this buffer;
        // root takes the finished name.
        std::string pattern = (fs::temp_directory_path() / "ironhold-ui-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setPackageRoot(IRONHOLD_PACKAGE_DIR);
        files->setWritablePath(root.string());
        files->addSearchPath("UI/");
        const engine::Size design = AppDelegate::kDesignSize;
        director()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
        // Tests go straight to the scene they need, so the sheets listed by the loading screen are
        // loaded here.
        for (const LoadingScene::Sheet& sheet : LoadingScene::sheets())
            static_cast<void>(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(sheet.stem) + ".plist"));
        engine::Clock::setFixed(kStartSecond);
        // The trace and the host are handed over by address and are members of this fixture, so
        // the game must not use them after the test object is gone.
        BattleTrace::setListener(&trace);
        JniUtil::setHostBridge(&host);
        // The lambda holds `this`, so the same lifetime rule applies to it. Names outside
        // kWindowEvents are not recorded.
        for (const char* name : kWindowEvents)
            GameEvent::addEventListener(name, [this, name](engine::EventCustom*) { events.emplace_back(name); });
    }

    void TearDown() override
    {
        // The report is read before the reset, while the state of the test still stands.
        if (expectCompletePackage) {
            EXPECT_EQ(engine::MissingAssets::report(), "missing assets: none");
        }
        resetGameProcess();
        std::error_code ec;
        // With an error code this overload reports a failed removal without throwing, so a
        // leftover folder doesn't fail the test.
        fs::remove_all(root, ec);
    }

    static constexpr double kStartSecond = 1'700'000'000;

    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Runs `scene` as the only scene and lets it enter.
    static void run(engine::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        director()->runWithScene(scene);
        // A frame of zero length lets the scene enter without moving its timers on.
        director()->tick(0);
    }

    /// A plain scene with the given tag.
    static engine::Scene* taggedScene(int tag)
    {
        engine::Scene* scene = engine::Scene::create();
        scene->setTag(tag);
        return scene;
    }

    /// Frames of 1/60 s for `seconds`.
    static void wait(double seconds)
    {
        // Rounded, not cut, so a product just below a whole number doesn't lose a frame: 0.7 s is
        // 42 frames and 0.25 s is 15. Less than half a frame's time runs none.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            director()->tick(1.0f / 60);
    }

    /// The middle of a node, in design points.
    static engine::Vec2 centreOf(const engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        // Half the content size is in the node's own space; the conversion brings in the position
        // and scale of its parents.
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // The three calls share touch id 1 and so act as one finger: down comes first and up must end
    // it.
    static void down(engine::Vec2 at) { director()->handleTouchBegan(1, at); }
    static void move(engine::Vec2 at) { director()->handleTouchMoved(1, at); }
    static void up(engine::Vec2 at) { director()->handleTouchEnded(1, at); }
    // No frame passes between press and release.
    static void tap(engine::Vec2 at)
    {
        down(at);
        up(at);
    }
    static void tap(const engine::Node* node) { tap(centreOf(node)); }
    /// A new player's level selection opens under the guide's shade, which takes the first tap.
    static void tapGuideAway()
    {
        ASSERT_NE(NewbieGuide::getInstance()->getGuideLayer()->getParent(), nullptr) << "no guide on screen";
        tap(engine::Vec2(320, 1000));
    }
    static void pressBack()
    {
        director()->handleKeyPressed(engine::EventKeyboard::KeyCode::Back);
        director()->handleKeyReleased(engine::EventKeyboard::KeyCode::Back);
    }

    // Windows are listed in the order they opened, so the last is on top.
    static PopBase* top() { return PublicPopWin::openWins.empty() ? nullptr : PublicPopWin::openWins.back(); }
    // Lowest window first, as in PopSetting, PopExitView.
    static std::vector<std::string> openNames()
    {
        std::vector<std::string> names;
        for (PopBase* window : PublicPopWin::openWins)
            names.emplace_back(window->className());
        return names;
    }

    fs::path root;
    /// Everything the test showed must be in the package.
    bool expectCompletePackage = true;
    PopupTrace trace;
    Host host;
    // Grows from SetUp on and is not cleared between steps, so a comparison covers the whole test
    // so far.
    std::vector<std::string> events;
};

} // namespace uitest
