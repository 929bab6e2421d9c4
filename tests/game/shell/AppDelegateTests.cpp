/*
 * Drives AppDelegate through launch, frames, background, foreground and destruction, and checks
 * what reaches the engine, the profile and the disk. Launch gives the director a scene and
 * schedules the channel's reader; from then on the tests play the platform and call
 * director->tick() with a time step of their choice. Grants enter through Channel::send(), are
 * picked up during a tick and show in UserData. The sums start from the 100 gold of a new profile.
 */
#include "AppDelegate.h"
#include "Channel.h"
#include "LoadingScene.h"
#include "NewbieGuide.h"

#include "../profile/ProfileFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace profile_test {
namespace {

class AppDelegateTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        heard.clear();
    }

    // Reads the profile file instead of asking UserData, so it shows what was saved rather than
    // what is in memory.
    int goldOnDisk() const
    {
        return engine::valueAt(engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string()), "gold")
            .asInt();
    }
    const std::vector<std::string>& audioCalls() { return engine::AudioEngine::getInstance()->recording()->calls(); }
};

TEST_F(AppDelegateTest, ConstructionLoadsAndSavesTheProfileAndDestructionSavesItAgain)
{
    auto app = createGameApplication();
    ASSERT_TRUE(fs::exists(userFile()));
    UserData::getInstance()->addGold(5);
    // The 5 gold came after construction, so it is the save on destruction that puts 100 + 5 on
    // disk.
    app.reset();
    EXPECT_EQ(goldOnDisk(), 105);
}

TEST_F(AppDelegateTest, LaunchSetsUpTheEngineAndRunsTheLoadingScene)
{
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getDesignResolutionSize(), engine::Size(640, 1136));
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), "UI/") << "appended, after the package root";
    EXPECT_EQ(paths.front(), "");

    director->tick(0);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getTag(), engine::Scene::create()->getTag()) << "the engine's default tag";
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running->getChildren().at(0)), nullptr);
}

TEST_F(AppDelegateTest, TheChannelIsDrainedEveryTenthOfASecondForever)
{
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    EXPECT_TRUE(director->getScheduler()->isScheduled("NewbieGuide::checkOrder", NewbieGuide::getInstance()));

    director->tick(0);
    Channel::send(ChannelDataType::GoldGrant, 3);
    director->tick(0.1f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 103);
    // 600 ticks of 0.1 s make a minute with an empty channel. If the schedule ran out in that
    // time, the 4 would stay unread and the gold at 103.
    for (int i = 0; i < 600; ++i)
        director->tick(0.1f);
    Channel::send(ChannelDataType::GoldGrant, 4);
    director->tick(0.1f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 107);
}

TEST_F(AppDelegateTest, AHostThreadSendingWhileTheGameRunsLosesNothing)
{
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    director->tick(0);
    constexpr int kGrants = 400;
    std::atomic<int> sent{0};
    std::atomic<int> frames{0};
    std::thread host([&] {
        for (int i = 0; i < kGrants; ++i) {
            Channel::send(ChannelDataType::GoldGrant, 1);
            // Halfway the host waits for game frames, so reading and sending surely overlap.
            if (i == kGrants / 2)
                while (frames < 2)
                    std::this_thread::yield();
            // Counted only after the send, so a count of 400 means that every grant is in the
            // channel. While the host waits at i == 200 the count stays at 200, which keeps the
            // loop below ticking and lets the wait end.
            ++sent;
        }
        Channel::send(ChannelDataType::SaveRequest, 1);
    });
    while (sent < kGrants) {
        director->tick(0.1f);
        ++frames;
    }
    host.join();
    // The save request is not counted, and a tick that finds the lock held reads nothing, so
    // messages may be left when the loop ends. With the host joined, this tick takes the rest.
    director->tick(0.1f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 100 + kGrants);
    EXPECT_EQ(goldOnDisk(), 100 + kGrants) << "the host's save request came last";
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopSavesAndPausesTheMusicForegroundUndoesIt)
{
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    director->tick(0);
    UserData::getInstance()->addGold(20);
    // Drops what launch and the first frame recorded, so the lists compared below hold only the
    // pause and the resume.
    engine::AudioEngine::getInstance()->recording()->clearCalls();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(goldOnDisk(), 120) << "written before the process can be killed";
    EXPECT_EQ(audioCalls(), std::vector<std::string>{"pauseMusic"});

    // While in the background no frame runs, so the channel waits.
    Channel::send(ChannelDataType::GoldGrant, 1);
    director->tick(0.1f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 120);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(audioCalls(), (std::vector<std::string>{"pauseMusic", "resumeMusic"}));
    director->tick(0.1f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 121);
}

} // namespace
} // namespace profile_test
