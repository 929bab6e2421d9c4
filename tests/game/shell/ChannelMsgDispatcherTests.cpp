/*
 * Checks how ChannelMsgDispatcher turns queued channel messages into profile changes, saves and
 * events. Each test sends messages, calls tick() and compares UserData, the file or the heard
 * events with what the messages should cause. One tick handles messages in sending order until the
 * channel gives none, and a held lock only puts the work off to a later tick. No director or
 * scheduler takes part, so nothing is handled between ticks.
 */
#include "BoardView.h"
#include "Channel.h"
#include "ChannelMsgDispatcher.h"
#include "UIGlobal.h"

#include "../profile/ProfileFixture.h"
#include "ChannelLockHolder.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include <thread>

namespace profile_test {
namespace {

class DispatcherTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        dispatcher = engine::adopt(new ChannelMsgDispatcher());
        user = UserData::getInstance();
        // Emptied last, so that events raised while the profile is set up cannot show up in a
        // test's expectations.
        heard.clear();
    }
    void TearDown() override
    {
        // The dispatcher is let go before the base fixture tears down the state that it works on.
        dispatcher = nullptr;
        ProfileTest::TearDown();
    }
    void tick() { dispatcher->loop(0.1f); }

    engine::RefPtr<ChannelMsgDispatcher> dispatcher;
    UserData* user = nullptr;
};

TEST_F(DispatcherTest, EachMessageKindReachesItsHandler)
{
    Channel::send(ChannelDataType::GoldGrant, 250);
    // The value packs the prop's id and the count as id * 10000 + count: 30002 gives two of prop
    // 3, and the event carries only the count.
    Channel::send(ChannelDataType::PropGrant, 3 * 10000 + 2);
    Channel::send(ChannelDataType::StarGrant, 4);
    Channel::send(ChannelDataType::EventRequest, 0, "OrderSuccess");
    Channel::send(ChannelDataType::VersionName, 1, "1.4.2");
    // The capture has to exist before the tick, because the version message is logged while it is
    // handled.
    engine::LogCapture log;
    tick();

    EXPECT_EQ(user->getGold(), 350);
    EXPECT_EQ(user->getPropsCnt(3), 2);
    EXPECT_EQ(user->getStars(), 4);
    EXPECT_EQ(UIGlobal::versionName, "1.4.2");
    EXPECT_TRUE(log.contains("UIGlobal::versionName:1.4.2"));
    const std::vector<HeardEvent> expected = {
        {"DC_Gold", 250}, {"DC_Prop", 2}, {"DC_Star", 4}, {"OrderSuccess", 0}};
    EXPECT_EQ(heard, expected) << "handled in sending order";
    EXPECT_EQ(Channel::recv(), nullptr);
}

TEST_F(DispatcherTest, SaveRequestWritesTheProfile)
{
    user->addGold(11);
    Channel::send(ChannelDataType::SaveRequest, 1);
    tick();
    const engine::ValueMap onDisk = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
    EXPECT_EQ(engine::valueAt(onDisk, "gold").asInt(), 111);
}

TEST_F(DispatcherTest, UnknownKindsAreDroppedAndTheRestStillHandled)
{
    // The text names a real event on purpose: if one of these kinds were treated as an event
    // request, a second DC_Gold with the value 99 would be heard.
    for (int kind : {3, 4, 6, 8, 10, 12, -1})
        Channel::send(static_cast<ChannelDataType>(kind), 99, "DC_Gold");
    Channel::send(ChannelDataType::GoldGrant, 1);
    tick();
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{"DC_Gold", 1}}));
    EXPECT_EQ(Channel::recv(), nullptr);
}

TEST_F(DispatcherTest, UnlockGrantOnlyUnlocksWhatIsStillLocked)
{
    // One grant on a new profile, with the complete state expected afterwards; an empty events
    // list means that the grant must stay silent.
    struct Case {
        const char* what;
        int value;
        std::vector<int> guns;
        std::vector<int> forts;
        std::vector<int> gunsEq;
        std::vector<int> fortsEq;
        std::vector<HeardEvent> events;
    };
    // The tens choose the kind and the last digit the id, counted from 1: 12 is gun 2 and 23 is
    // fort 3. A new item also takes the first equipment slot, so {1, 0, 0} becomes {2, 0, 0} for
    // the gun. 17 asks for gun 7 of six, and 35 is neither gun nor fort; both leave everything as
    // it was.
    const Case cases[] = {
        {"locked gun", 12, {1, 1, 0, 0, 0, 0}, fortList({1}), {2, 0, 0}, {1, 0, 0}, {{"Refresh_BottomView", 12}}},
        {"owned gun", 11, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
        {"locked fort", 23, {1, 0, 0, 0, 0, 0}, fortList({1, 0, 1}), {1, 0, 0}, {3, 0, 0}, {{"Refresh_BottomView", 23}}},
        {"owned fort", 21, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
        {"gun past the table", 17, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
        {"fort past the table", 20 + kNoSuchFort, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
        {"id 0", 10, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
        {"other kind", 35, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
        {"negative", -12, {1, 0, 0, 0, 0, 0}, fortList({1}), {1, 0, 0}, {1, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new profile, or the unlocks of the previous one would still count.
        // Hence the restart, the removed file and the newly fetched user.
        restartProcess();
        fs::remove(userFile());
        user = UserData::getInstance();
        heard.clear();
        Channel::send(ChannelDataType::UnlockGrant, c.value);
        tick();
        EXPECT_EQ(user->getGuns(), c.guns);
        EXPECT_EQ(user->getForts(), c.forts);
        EXPECT_EQ(user->getGunsEquips(), c.gunsEq);
        EXPECT_EQ(user->getFortsEquips(), c.fortsEq);
        EXPECT_EQ(heard, c.events);
    }
}

TEST_F(DispatcherTest, ASecondGrantOfTheSameItemChangesNothing)
{
    Channel::send(ChannelDataType::UnlockGrant, 14);
    // The first message has already raised gun 4 to level 1 when this one is handled in the same
    // tick, so only one refresh is heard.
    Channel::send(ChannelDataType::UnlockGrant, 14);
    tick();
    EXPECT_EQ(user->getGunLevel(4), 1);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{"Refresh_BottomView", 14}}));
}

TEST_F(DispatcherTest, InABattleAGunGrantLeavesTheEquipmentBarAlone)
{
    // The board's layout is copied into the test's package folder before the board is created.
    const fs::path layouts = root / "package" / "ui_export";
    fs::create_directories(layouts);
    fs::copy_file(fs::path(IRONHOLD_SOURCE_DIR) / "assets/layouts/ui_export/BoardView.ExportJson",
                  layouts / "BoardView.ExportJson");
    engine::RefPtr<BoardView> hud = BoardView::create(1, 1, 1);
    ASSERT_NE(hud, nullptr);
    // A set boardView is what tells the dispatcher that a battle is on. The pointer owns nothing;
    // hud keeps the board alive.
    UIGlobal::boardView = hud.get();
    Channel::send(ChannelDataType::UnlockGrant, 13);
    Channel::send(ChannelDataType::UnlockGrant, 24);
    tick();
    // Reset while hud still holds the board, so the global never points to a destroyed one.
    UIGlobal::boardView = nullptr;
    EXPECT_EQ(user->getGunLevel(3), 1);
    // Gun 3 is still put into the first slot during a battle; only its refresh event is held back.
    EXPECT_EQ(user->getGunsEquips(), (std::vector<int>{3, 0, 0}));
    EXPECT_EQ(user->getForts()[3], 1);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{"Refresh_BottomView", 24}})) << "forts refresh the bar even in battle";
}

TEST_F(DispatcherTest, AnEmptyTickDoesNothing)
{
    tick();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(user->getGold(), 100);
}

TEST_F(DispatcherTest, ATickThatFindsTheLockHeldHandlesNothingAndTheNextOneCatchesUp)
{
    Channel::send(ChannelDataType::GoldGrant, 5);
    // Taken after the send, which needs the same lock: the other way round, this thread would wait
    // for a lock that only it can have released.
    ChannelLockHolder host;
    tick(); // must not block
    EXPECT_EQ(user->getGold(), 100);
    host.release();
    tick();
    EXPECT_EQ(user->getGold(), 105);
}

TEST_F(DispatcherTest, MessagesFromAHostThreadAreHandledOnTheMainThread)
{
    std::thread host([] {
        Channel::send(ChannelDataType::GoldGrant, 7);
        Channel::send(ChannelDataType::StarGrant, 2);
    });
    // Both messages are queued once the host has ended, yet the handlers run only inside tick(),
    // on this thread.
    host.join();
    tick();
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{"DC_Gold", 7}, {"DC_Star", 2}}));
}

} // namespace
} // namespace profile_test
