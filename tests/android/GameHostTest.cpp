/*
 * Drives a game host from outside through the life of an activity: start with a package source,
 * surface calls, frames, touches, pause, resume and stop. A fixture gives each test a reset
 * process and a temporary folder to write to, and two fakes take the place of the window and the
 * phone's assets. The tests own the window's record, so they can still read what was drawn after
 * the host has dropped the surface. Time passes only through explicit frame calls, which makes the
 * counts of locks, posts and frames exact.
 */
#include "FakeWindowSurface.h"
#include "FolderPackageSource.h"
#include "GameHost.h"

#include "../game/GameProcessReset.h"

#include "HostBridge.h"
#include "JniUtil.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using android_host::GameHost;
using android_host::WindowFormat;

// The prefix belongs to the engine's paths, not to the source: the source is asked for names such
// as "data/gun_1.xml", without it.
constexpr const char* kAssetRoot = "/android_asset/";

class GameHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(fs::path(IRONHOLD_PACKAGE_DIR) / "guns.plist")) << "build the package first";
        // mkdtemp replaces the six X's in place, so the pattern has to be a mutable string and
        // names the created folder afterwards.
        std::string pattern = (fs::temp_directory_path() / "ironhold-android-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        writable = pattern;
        resetGameProcess();
    }
    void TearDown() override
    {
        // Stopping saves the profile into the writable folder, so it has to come before the folder
        // is removed. The error_code overload below keeps a failed removal from throwing out of
        // the teardown.
        host.stop();
        resetGameProcess();
        std::error_code ec;
        fs::remove_all(writable, ec);
    }

    /// Starts the game with its package served through a source, as a phone's assets are.
    void start(HostBridge* bridge = nullptr)
    {
        auto source = std::make_unique<FolderPackageSource>(IRONHOLD_PACKAGE_DIR);
        // Taken before the move, which leaves the unique_ptr empty. This pointer owns nothing and
        // only lets a test ask which files were read.
        assets = source.get();
        android_host::GameSetup setup;
        setup.package = std::move(source);
        setup.packageRoot = kAssetRoot;
        setup.writablePath = writable.string();
        setup.hostBridge = bridge;
        ASSERT_TRUE(host.start(std::move(setup)));
    }

    /// Seconds of display refreshes at 60 per second.
    void run(double seconds)
    {
        // The product is cut to a whole number of frames: 0.5 s gives 30 and 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            host.frame(1.0 / 60);
    }

    static engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::getInstance()->recording(); }

    fs::path writable;
    FolderPackageSource* assets = nullptr;
    GameHost host;
};

TEST_F(GameHostTest, TheGameReadsItsPackageThroughTheSourceAndWritesItsProfileToTheWritableFolder)
{
    start();
    run(0.5);
    EXPECT_EQ(engine::FileUtils::getInstance()->getPackageRoot(), kAssetRoot);
    // A copy made under the source's lock, because loader threads may still be adding names while
    // the test looks at it.
    const std::set<std::string> read = assets->read();
    EXPECT_TRUE(read.contains("data/gun_1.xml"));
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const std::string& name) { return name.ends_with(".png"); }))
        << "textures come through the source too, on the loader's threads";
    EXPECT_TRUE(fs::exists(writable / "user.xml"));
}

// The view's long side of 2400 shrinks to 1136 and the short one follows: 1080 * 1136 / 2400 =
// 511.2, cut to 511. With 7 pixels of padding each row of the buffer is 518 words long.
TEST_F(GameHostTest, FramesAreDrawnIntoTheWindowBufferAtMostTheDesignsLongSide)
{
    start();
    FakeWindowSurface::Record window;
    host.surfaceCreated(std::make_unique<FakeWindowSurface>(window, WindowFormat::Rgba8888, 7));
    host.surfaceChanged(1080, 2400);
    EXPECT_EQ(window.width, 511);
    EXPECT_EQ(window.height, 1136);
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize(), engine::Size(511, 1136));

    run(1);
    EXPECT_EQ(window.posts, 60);
    EXPECT_FALSE(window.locked);
    const engine::Image& frame = host.framebuffer();
    ASSERT_EQ(frame.width(), 511);
    ASSERT_EQ(frame.height(), 1136);
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // Rows are found by the stride of 518, not by the width of 511; using the width would
            // shift each further row by 7 pixels.
            const std::uint32_t shown = window.words[static_cast<std::size_t>(y) * window.stride + x];
            ASSERT_EQ(shown, frame.at(x, y)) << x << "," << y;
            // The mask leaves out alpha, which sits in the top byte, so an opaque black pixel does
            // not count as lit.
            lit += (shown & 0xffffff) != 0;
        }
        // The fake fills the buffer with kUntouched at each lock, so the first word past the
        // picture shows whether the copy ran over the row's end.
        ASSERT_EQ(window.words[static_cast<std::size_t>(y) * window.stride + frame.width()], FakeWindowSurface::kUntouched)
            << "the row's padding is not the picture's";
    }
    // A quarter of 511 x 1136 is 145124 pixels, enough to tell a real picture from a black one.
    EXPECT_GT(lit, frame.width() * frame.height() / 4) << "the loading screen shows";
}

TEST_F(GameHostTest, ASurfaceComingLaterTakesTheLastKnownSizeAndAGoneOneIsLeftAlone)
{
    start();
    // No surface exists yet, so the host has to remember this size and apply it when one is
    // created: 720 * 1136 / 1280 = 639.
    host.surfaceChanged(720, 1280);
    FakeWindowSurface::Record window;
    host.surfaceCreated(std::make_unique<FakeWindowSurface>(window, WindowFormat::Rgbx8888, 0));
    EXPECT_EQ(window.width, 639);
    EXPECT_EQ(window.height, 1136);
    run(0.1);
    EXPECT_EQ(window.posts, 6);

    host.surfaceDestroyed();
    const std::uint64_t before = engine::Director::getInstance()->getTotalFrames();
    run(0.1);
    // Still the 6 locks of the first run, although 6 more frames have passed since the surface
    // went.
    EXPECT_EQ(window.locks, 6) << "no surface, no drawing";
    EXPECT_GT(engine::Director::getInstance()->getTotalFrames(), before) << "the game goes on without one";
}

TEST_F(GameHostTest, AWindowThatRefusesItsBufferIsReportedOnce)
{
    start();
    FakeWindowSurface::Record window;
    host.surfaceCreated(std::make_unique<FakeWindowSurface>(window, WindowFormat::Rgba8888, 0, true));
    host.surfaceChanged(540, 960);
    engine::LogCapture log;
    run(0.1);
    // The fake counts a lock before refusing it, so 6 attempts show that the host keeps trying
    // each frame while the log line appears once.
    EXPECT_EQ(window.locks, 6);
    EXPECT_EQ(window.posts, 0);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "GameHost: the window's buffer cannot be locked"), 1);
}

TEST_F(GameHostTest, TouchesInViewPixelsReachTheGameInDesignPoints)
{
    start();
    FakeWindowSurface::Record window;
    host.surfaceCreated(std::make_unique<FakeWindowSurface>(window, WindowFormat::Rgba8888, 0));
    host.surfaceChanged(1080, 1920);
    run(0.1);
    engine::Director* director = engine::Director::getInstance();
    std::vector<engine::Vec2> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        seen.push_back(touch->getLocation());
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch* touch, engine::Event*) { seen.push_back(touch->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1000);

    // The view is 1080 x 1920 and the frame 639 x 1136, so (540, 960) lands on (319.5, 568) before
    // the conversion to design points. The third call has an action code the host refuses, and it
    // must add no point to the list.
    EXPECT_TRUE(host.touch(0, 3, 540, 960));
    EXPECT_TRUE(host.touch(2, 3, 1080, 1920));
    EXPECT_FALSE(host.touch(9, 3, 0, 0));
    ASSERT_EQ(seen.size(), 2u);
    // The frame is the view scaled to 639 x 1136: the view's centre and corner are the frame's.
    const engine::Vec2 centre = director->convertFrameToDesign({639 / 2.0f, 568});
    const engine::Vec2 corner = director->convertFrameToDesign({639, 1136});
    EXPECT_NEAR(seen[0].x, centre.x, 0.5f);
    EXPECT_NEAR(seen[0].y, centre.y, 0.5f);
    EXPECT_NEAR(seen[1].x, corner.x, 0.5f);
    EXPECT_NEAR(seen[1].y, corner.y, 0.5f);
    // The callbacks hold references to the local list, and the host lives on until the teardown,
    // so the listener has to go before the test returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(GameHostTest, TheBackgroundSavesPausesTheMusicAndStopsTheFramesUntilResumed)
{
    start();
    run(0.5);
    engine::AudioEngine::getInstance()->playMusic("music/mainbg.mp3", true);
    UserData::getInstance()->addGold(3);
    const int gold = UserData::getInstance()->getGold();

    host.pause();
    // The repeated call must change nothing, which the single "pauseMusic" among the recorded
    // calls proves.
    host.pause();
    EXPECT_TRUE(host.paused());
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(std::count(audio().calls().begin(), audio().calls().end(), "pauseMusic"), 1) << "paused once";
    EXPECT_NE(engine::FileUtils::getInstance()->getStringFromFile((writable / "user.xml").string()).find(
                  "<integer>" + std::to_string(gold) + "</integer>"),
              std::string::npos)
        << "the profile is saved on the way to the background";
    const std::uint64_t frames = engine::Director::getInstance()->getTotalFrames();
    // While paused, even a whole second returns 0 and leaves the director's frame count where it
    // was.
    EXPECT_EQ(host.frame(1.0), 0);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames);

    host.resume();
    EXPECT_FALSE(host.paused());
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_GT(host.frame(1.0 / 30), 0);
}

// Drops each call it gets. The test needs it for its address, to see which bridge is installed.
class SilentBridge final : public HostBridge {
public:
    void callStatic(const HostCall&) override {}
};

TEST_F(GameHostTest, AStoppedGameSavesLeavesNothingBehindAndStartsAgainAsInAFreshProcess)
{
    SilentBridge bridge;
    start(&bridge);
    EXPECT_EQ(JniUtil::getHostBridge(), &bridge);
    run(0.5);
    UserData::getInstance()->addGold(7);
    const int gold = UserData::getInstance()->getGold();
    host.stop();
    EXPECT_TRUE(engine::liveProcessObjects().empty()) << "an activity made again starts afresh";

    start(&bridge);
    EXPECT_EQ(JniUtil::getHostBridge(), &bridge) << "the bridge is installed again after the reset";
    EXPECT_EQ(UserData::getInstance()->getGold(), gold) << "the saved profile is read back";
    FakeWindowSurface::Record window;
    // The second run needs a surface of its own, since a stopped host no longer has one. Half a
    // second then posts 30 frames.
    host.surfaceCreated(std::make_unique<FakeWindowSurface>(window, WindowFormat::Rgba8888, 0));
    host.surfaceChanged(540, 960);
    run(0.5);
    EXPECT_EQ(window.posts, 30);
}

// The surface and its size are handed over before the start, yet nothing may be locked. The early
// pause is not remembered either: paused() stays false.
TEST_F(GameHostTest, CallsBeforeTheStartOrAfterTheStopDoNothing)
{
    FakeWindowSurface::Record window;
    host.surfaceCreated(std::make_unique<FakeWindowSurface>(window, WindowFormat::Rgba8888, 0));
    host.surfaceChanged(540, 960);
    EXPECT_EQ(host.frame(1.0), 0);
    EXPECT_FALSE(host.touch(0, 1, 10, 10));
    host.key(6, true);
    host.pause();
    EXPECT_FALSE(host.paused());
    EXPECT_EQ(window.locks, 0);

    start();
    host.stop();
    EXPECT_FALSE(host.started());
    EXPECT_FALSE(host.hasSurface());
    EXPECT_EQ(host.frame(1.0), 0);
}

} // namespace
