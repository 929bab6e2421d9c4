/*
 * Turns the prize wheel from the main menu and checks prices, odds, the offered gun and fort, and
 * that each prize reaches the profile exactly once. A spin leads from the wheel to a prize window;
 * confirming puts the grant into a deferred channel, and the channel's next tick changes the
 * profile. The fixture therefore schedules that channel itself and listens to the trace of spins,
 * grants and gold. Tests often overwrite the wheel's drawn prize after opening it, so that the
 * outcome is known. Some restart the fixture between cases to begin from a new state.
 */
#include "UiFixture.h"

#include "ChannelMsgDispatcher.h"
#include "Common.h"
#include "MainView.h"
#include "PopAward.h"
#include "PopLucky.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/RefPtr.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/ImageView.h"

#include <functional>
#include <string>
#include <vector>

namespace uitest {
namespace {

/// What the trace told of the wheel: "spin n price prize [refused]" and "grant kind value".
class WheelTrace final : public BattleTrace::Listener {
public:
    void onPopup(const std::string& name, bool open) override { lines.push_back((open ? "+" : "-") + name); }
    void onSpin(int n, int price, int prize, bool refused) override
    {
        lines.push_back("spin " + std::to_string(n) + " " + std::to_string(price) + " " + std::to_string(prize) +
                        (refused ? " refused" : ""));
    }
    void onGrant(const char* kind, long long value) override
    {
        lines.push_back(std::string("grant ") + kind + " " + std::to_string(value));
    }
    void onGold(long long amount, int reason) override
    {
        // Spending carries a minus sign, so a charge of 2500 for reason 1 reads "gold -2500 1".
        lines.push_back("gold " + std::to_string(amount) + " " + std::to_string(reason));
    }
    std::vector<std::string> grants() const { return starting("grant "); }
    std::vector<std::string> spins() const { return starting("spin "); }
    std::vector<std::string> lines;

private:
    // Matches the head only at the start of a line: rfind with position 0 looks nowhere else.
    std::vector<std::string> starting(const std::string& head) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind(head, 0) == 0)
                found.push_back(line);
        return found;
    }
};

class LuckyTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Two tests call SetUp again in their loops on this same object, so lines from the case
        // before have to go.
        wheelTrace.lines.clear();
        // Set after the base SetUp, so that this listener is the one in place when the menu runs.
        BattleTrace::setListener(&wheelTrace);
        // The deferred channel is drained every 0.1 s, as the game schedules it at launch.
        dispatcher = engine::adopt(new ChannelMsgDispatcher());
        director()->getScheduler()->schedule([d = dispatcher.get()](float dt) { d->loop(dt); }, dispatcher.get(),
                                             0.1f, engine::REPEAT_FOREVER, 0.0f, false, "dispatcher");
        user = UserData::getInstance();
        run(MainView::scene(false, 0));
    }

    void TearDown() override
    {
        // The scheduled call holds only a raw pointer to the dispatcher, so it must be taken off
        // the scheduler before the reference is dropped or replaced.
        director()->getScheduler()->unscheduleAllForTarget(dispatcher.get());
        UiTest::TearDown();
    }

    /// Opens the wheel from the main menu's button and lets it come to rest.
    static PopLucky* openWheel()
    {
        tap(UIGlobal::mainView->find<engine::ui::Widget>("btnChejiang"));
        wait(0.7);
        return dynamic_cast<PopLucky*>(top());
    }

    /// What the game does to leave a screen: every window goes, and another main menu comes.
    static void leaveTheScene()
    {
        // The windows go while the old scene is still running; only then is the scene replaced.
        PublicPopWin::clearOpenWins();
        director()->replaceScene(MainView::scene(false, 0));
    }

    static PopLucky* wheelOnTop() { return dynamic_cast<PopLucky*>(top()); }
    static PopAward* awardOnTop() { return dynamic_cast<PopAward*>(top()); }

    static bool shown(PopBase* window, const std::string& name)
    {
        // A name that is not found counts as not shown, so false can mean hidden or absent.
        engine::Node* node = window->find<engine::Node>(name);
        return node && node->isVisible();
    }

    /// The one "luckyNum" image the wheel shows, or -1.
    static int priceShown(PopLucky* wheel)
    {
        // Ends as the index when exactly one image is visible, -1 when none is, and -2 when there
        // are several, so a leftover image fails the comparison.
        int found = -1;
        for (int i = 0; i <= 4; ++i)
            if (shown(wheel, "luckyNum" + std::to_string(i)))
                found = found == -1 ? i : -2;
        return found;
    }

    /// A tap on the wheel, with the wall clock a second on so the back key is free again afterwards.
    void spin(PopLucky* wheel)
    {
        tap(wheel->wheel);
        engine::Clock::advance(1);
    }

    /// Profile figures a prize can change.
    struct Holdings {
        int gold, stars, shields, gun6, fort5, gunSlot1, fortSlot1;
        // Compares every field, so a prize that also changes some other figure fails the test.
        bool operator==(const Holdings&) const = default;
    };
    Holdings holdings() const
    {
        // Ids count from 1 and the vectors from 0, so gun 6 is getGuns()[5] and fort 5 is
        // getForts()[4]. The values fill Holdings by position and must keep the order of its
        // fields.
        return {user->getGold(),
                user->getStars(),
                user->getPropsCnt(1),
                user->getGuns()[5],
                user->getForts()[4],
                user->getGunsEquips()[0],
                user->getFortsEquips()[0]};
    }

    WheelTrace wheelTrace;
    engine::RefPtr<ChannelMsgDispatcher> dispatcher;
    UserData* user = nullptr;
};

TEST_F(LuckyTest, TheDrawnNumberPicksThePrizeByTheTableOfChances)
{
    // The pairs mark the edges of each range: 1 gives prize 1, 2 to 3 prize 2, 4 to 6 prize 3, 7
    // to 11 prize 4, 12 to 21 prize 5, and from 22 on prize 6.
    const std::pair<int, int> cases[] = {{1, 1},  {2, 2},  {3, 2},  {4, 3},   {6, 3},  {7, 4},
                                         {11, 4}, {12, 5}, {21, 5}, {22, 6}, {255, 6}};
    for (auto [draw, prize] : cases)
        EXPECT_EQ(PopLucky::prizeForDraw(draw), prize) << "draw " << draw;
    const float rotations[] = {180, 120, 240, 60, 300, 0};
    for (int prize = 1; prize <= 6; ++prize)
        EXPECT_EQ(PopLucky::prizeRotation(prize), rotations[prize - 1]) << "prize " << prize;
}

TEST_F(LuckyTest, TheFirstSpinIsFreeTurnsFiveSecondsAndHandsThePrizeOver)
{
    user->subGold(user->getGold(), 1);
    host.calls.clear();
    // Held, so the wheel can be looked at after it has closed.
    const engine::RefPtr<PopLucky> wheel(openWheel());
    ASSERT_NE(wheel.get(), nullptr);
    EXPECT_EQ(priceShown(wheel.get()), 0);
    EXPECT_TRUE(shown(wheel.get(), "start_25"));
    // The prize is drawn when the wheel opens, not when it is tapped, so the result can be
    // foretold here.
    const int prize = wheel->prize;

    spin(wheel.get());
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_FALSE(wheel->wheel->isTouchEnabled());
    EXPECT_FALSE(shown(wheel.get(), "start_25"));
    EXPECT_EQ(user->getGold(), 0) << "with no gold at all the first spin still turns";
    // Stops just short of the five-second turn; the next 0.2 s carry it over the end.
    wait(4.9);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopLucky"}) << "still turning";
    wait(0.2);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopAward"});
    // The wheel makes 32 full turns, 11520 degrees, and then the prize's own angle. Prize 2
    // therefore stops at 11640.
    EXPECT_NEAR(wheel->wheel->getRotation(), 32 * 360 + PopLucky::prizeRotation(prize), 0.01);
    EXPECT_EQ(awardOnTop()->prize, prize);
    EXPECT_EQ(user->getLucky(), 1);
    EXPECT_EQ(wheelTrace.spins(), std::vector<std::string>{"spin 1 0 " + std::to_string(prize)});
    EXPECT_TRUE(host.calls.empty()) << "a free spin reports no payment";
}

TEST_F(LuckyTest, APaidSpinNeedsMoreGoldThanItsPriceAndThanTheFloor)
{
    struct Case {
        int spins;
        int gold;
        int charged; // -1: refused
    };
    // The gold must be more than the price, not equal to it: after one spin the price is 2500, so
    // 2500 is refused and 2501 leaves 1. The price is 5000 after two spins, 8000 after three and
    // 10000 from four on.
    const Case cases[] = {
        {1, 2500, -1}, {1, 2501, 2500}, {2, 2600, -1},   {2, 5000, -1},    {2, 5001, 5000},
        {3, 8001, 8000}, {4, 10000, -1}, {4, 10001, 10000}, {9, 10001, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spins << " spins, " << c.gold << " gold");
        user->setLucky(c.spins);
        // Emptied first and then filled, so the balance is exactly the case's gold whatever the
        // last prize added.
        user->subGold(user->getGold(), 1);
        user->addGold(c.gold);
        PopLucky* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        // Cleared after the wheel has opened, so the comparisons below see only what the tap
        // itself caused.
        wheelTrace.lines.clear();
        EXPECT_EQ(priceShown(wheel), std::min(c.spins, 4));
        const int prize = wheel->prize;
        spin(wheel);
        // The trace numbers the spin being made, which is one more than the spins already counted.
        const std::string spinLine = "spin " + std::to_string(c.spins + 1) + " " +
                                     std::to_string(PopLucky::spinPrice(c.spins)) + " " + std::to_string(prize);
        if (c.charged < 0) {
            EXPECT_FALSE(wheel->isSpinning());
            EXPECT_EQ(user->getGold(), c.gold);
            EXPECT_TRUE(wheel->wheel->isTouchEnabled());
            EXPECT_TRUE(shown(wheel, "start_25"));
            EXPECT_EQ(wheel->prize, prize) << "a refused spin keeps the drawn prize";
            EXPECT_EQ(wheelTrace.lines, std::vector<std::string>{spinLine + " refused"});
            // Longer than a full turn, so a refused spin that had started anyway would show its
            // prize window by now.
            wait(6);
            EXPECT_EQ(openNames(), std::vector<std::string>{"PopLucky"});
            EXPECT_EQ(user->getLucky(), c.spins);
            wheel->closePopWin();
        } else {
            EXPECT_TRUE(wheel->isSpinning());
            EXPECT_EQ(user->getGold(), c.gold - c.charged);
            // The gold line comes before the spin line, so the charge is made before the spin is
            // reported.
            EXPECT_EQ(wheelTrace.lines, (std::vector<std::string>{"gold -" + std::to_string(c.charged) + " 1", spinLine}));
            wait(5.2);
            EXPECT_EQ(user->getLucky(), c.spins + 1);
            ASSERT_NE(awardOnTop(), nullptr);
            awardOnTop()->closePopWin();
            // Covers at least one 0.1 s tick of the channel, so what the closing window left there
            // is handled before the next case sets the gold.
            wait(0.2);
        }
    }
}

TEST_F(LuckyTest, TheOfferedGunAndFortAreTheBestStillLocked)
{
    struct Case {
        const char* name;
        std::function<void()> give;
        int gun;
        int fort;
    };
    // The cases build on one another in the same profile. A new player is offered gun 6 and fort
    // 5; owning both moves the offer to gun 5 and fort 6; with nothing left to unlock it rests on
    // gun 6 and fort 8.
    const Case cases[] = {
        {"a new player", [] {}, 6, 5},
        {"gun 6 and fort 5 owned",
         [this] {
             user->addGuns(6, false);
             user->addForts(5);
         },
         5, 6},
        {"every gun and fort owned",
         [this] {
             // Starts at 2 and skips what is owned, since the case before has already given gun 6
             // and fort 5.
             for (int id = 2; id <= 6; ++id)
                 if (user->getGuns()[static_cast<std::size_t>(id - 1)] == 0)
                     user->addGuns(id, false);
             for (int id = 2; id <= 8; ++id)
                 if (user->getForts()[static_cast<std::size_t>(id - 1)] == 0)
                     user->addForts(id);
         },
         6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.give();
        PopLucky* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->prizeGun, c.gun);
        EXPECT_EQ(wheel->prizeFort, c.fort);
        // The node keeps its name whatever is offered: in the second case the node gun_6 shows
        // res/gun_5.png.
        EXPECT_EQ(wheel->find<engine::ui::ImageView>("gun_6")->getImage().name,
                  "res/gun_" + std::to_string(c.gun) + ".png");
        EXPECT_EQ(wheel->find<engine::ui::ImageView>("pop_3_20")->getImage().name,
                  "strengthen/forts_icons_" + std::to_string(c.fort) + ".png");
        wheel->closePopWin();
    }
}

TEST_F(LuckyTest, AChangedSpinCountRedrawsThePrizeAndThePrice)
{
    PopLucky* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    for (int count : {3, 4, 7}) {
        SCOPED_TRACE(count);
        // The wheel is open while the count changes, so it must follow the profile without being
        // opened again.
        user->setLucky(count);
        EXPECT_EQ(wheel->spinCount, count);
        EXPECT_EQ(priceShown(wheel), std::min(count, 4));
    }
}

TEST_F(LuckyTest, TheSameSeedDrawsTheSamePrizes)
{
    auto draws = [this](std::uint32_t seed) {
        seedRandom(seed);
        std::vector<int> prizes;
        for (int i = 0; i < 40; ++i) {
            PopLucky* wheel = openWheel();
            // Stopping early leaves the list short, and the size check below then reports it.
            if (!wheel)
                break;
            prizes.push_back(wheel->prize);
            wheel->closePopWin();
        }
        return prizes;
    };
    const std::vector<int> first = draws(77);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(draws(77), first);
    // A different seed must give a different row of prizes, or the equality above would also hold
    // for a draw that ignores the seed.
    EXPECT_NE(draws(78), first);
}

/// Each prize, once confirmed, reaches the profile on the next tick of the channel, and only once.
TEST_F(LuckyTest, EachPrizeIsGrantedOnceAndTheWheelComesBack)
{
    struct Case {
        int prize;
        const char* grant;
        std::function<void(Holdings&)> change;
    };
    // An unlocked gun or fort is also put into the first slot, so prizes 1 and 4 change two
    // figures each.
    const Case cases[] = {
        {1, "grant unlock 16", [](Holdings& h) { h.gun6 = 1, h.gunSlot1 = 6; }},
        {2, "grant gold 500000", [](Holdings& h) { h.gold += 500000; }},
        {3, "grant stars 20", [](Holdings& h) { h.stars += 20; }},
        {4, "grant unlock 25", [](Holdings& h) { h.fort5 = 1, h.fortSlot1 = 5; }},
        {5, "grant gold 100000", [](Holdings& h) { h.gold += 100000; }},
        {6, "grant props 10002", [](Holdings& h) { h.shields += 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize);
        const Holdings before = holdings();
        // The case edits a copy of the figures from before, so all that it does not name is
        // expected to stay the same.
        Holdings expected = before;
        c.change(expected);
        // The reference keeps the closed wheel alive, so a new window cannot take its address and
        // the comparison of pointers further down means something.
        engine::RefPtr<PopLucky> wheel(openWheel());
        ASSERT_NE(wheel.get(), nullptr);
        // Replaces the drawn prize before the tap, since the spin hands over whatever this field
        // holds.
        wheel->prize = c.prize;
        spin(wheel.get());
        wait(5.7);
        PopAward* award = awardOnTop();
        ASSERT_NE(award, nullptr);
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(shown(award, "titel_" + std::to_string(n)), n == c.prize) << n;
            EXPECT_EQ(shown(award, "Node_" + std::to_string(n)), n == c.prize) << n;
        }
        EXPECT_EQ(holdings(), before) << "nothing before the confirm";

        engine::ui::Widget* confirm = award->find<engine::ui::Widget>("btnConfirm");
        tap(confirm);
        tap(confirm);
        // With the two taps this makes three confirms, and the third does not even need the button
        // to be enabled. Just one grant may come of them.
        award->confirm();
        EXPECT_EQ(openNames(), std::vector<std::string>{"PopAward"}) << "the grant waits for the channel";
        // Longer than the channel's 0.1 s interval, so one tick is certain to fall within it.
        wait(0.15);
        EXPECT_EQ(holdings(), expected);
        EXPECT_EQ(wheelTrace.grants(), std::vector<std::string>{c.grant});
        EXPECT_EQ(openNames(), std::vector<std::string>{"PopLucky"}) << "the wheel opens again";
        EXPECT_NE(top(), wheel.get()) << "a new wheel, with a new prize";
        // Leaves time for many more channel ticks, so a grant queued twice would show up in the
        // figures.
        wait(2);
        EXPECT_EQ(holdings(), expected);
        EXPECT_EQ(wheelTrace.grants().size(), 1u);
        // Let go before TearDown, so the test does not hold the old window while the fixture is
        // taken down.
        wheel = nullptr;
        TearDown();
        SetUp();
    }
}

TEST_F(LuckyTest, AGunPrizeShowsTheOfferedGunAndAFortPrizeTheOfferedFort)
{
    ASSERT_TRUE(PublicPopWin::showAward(1, 4, 0, {}));
    wait(0.7);
    auto image = [](int group) {
        // The search for "img" starts at the prize's own group, because the groups for guns and
        // forts each have a node of that name.
        engine::Node* node = top()->find<engine::Node>("Node_" + std::to_string(group));
        return dynamic_cast<engine::ui::ImageView*>(BaseUI::seekNodeByName(node, "img"))->getImage().name;
    };
    EXPECT_EQ(image(1), "res/gun_4.png");
    // Opened over the first prize window, so top() inside the helper now means this one.
    ASSERT_TRUE(PublicPopWin::showAward(4, 0, 7, {}));
    EXPECT_EQ(image(4), "strengthen/forts_icons_7.png");
    EXPECT_FALSE(PublicPopWin::showAward(0, 2, 5, {})) << "there is no prize 0";
    EXPECT_FALSE(PublicPopWin::showAward(7, 2, 5, {}));
}

/// However the spin or its prize window is cut short, the paid spin counts and its prize comes once.
TEST_F(LuckyTest, APrizeCutShortIsStillGrantedExactlyOnce)
{
    struct Case {
        const char* name;
        std::function<void()> interrupt;
        /// The windows open once things have settled; the prize window is confirmed if it is there.
        std::vector<std::string> after;
    };
    const auto atThePrize = [] {
        // With the second the loop has already waited, this makes six, which is past the
        // five-second turn, so the prize window is open.
        wait(5);
        ASSERT_NE(awardOnTop(), nullptr);
    };
    const Case cases[] = {
        {"the back key mid-spin", [] { pressBack(); }, {"PopLucky"}},
        {"the close button mid-spin", [] { tap(wheelOnTop()->find<engine::ui::Widget>("btnClose")); }, {"PopLucky"}},
        {"the scene left mid-spin", [] { leaveTheScene(); }, {}},
        {"the back key on the prize window",
         [&] {
             atThePrize();
             pressBack();
         },
         {"PopLucky"}},
        {"the scene left before the prize was taken",
         [&] {
             atThePrize();
             leaveTheScene();
         },
         {}},
        {"the scene left between the confirm and the channel's tick",
         [&] {
             atThePrize();
             tap(awardOnTop()->find<engine::ui::Widget>("btnConfirm"));
             // No time passes between the confirm and this call, so the grant is still waiting in
             // the channel when the scene goes.
             leaveTheScene();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->addGold(10000);
        // One spin already counted makes this one cost 2500, so the cases also show that a paid
        // spin is charged just once.
        user->setLucky(1);
        const int gold = user->getGold();
        PopLucky* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        wheel->prize = 5;
        spin(wheel);
        wait(1);
        c.interrupt();
        wait(1);
        // Where the interruption leads to the prize window, the prize still has to be taken; in
        // the other cases it must have been granted by now.
        if (PopAward* award = awardOnTop()) {
            EXPECT_TRUE(wheelTrace.grants().empty()) << "nothing before the prize is taken";
            tap(award->find<engine::ui::Widget>("btnConfirm"));
            wait(0.5);
        }
        // The price and prize 5 together leave 97500 more than before; a lost or doubled prize
        // would be off by 100000.
        EXPECT_EQ(user->getGold(), gold - 2500 + 100000);
        EXPECT_EQ(wheelTrace.grants(), std::vector<std::string>{"grant gold 100000"});
        EXPECT_EQ(user->getLucky(), 2);
        EXPECT_EQ(openNames(), c.after);
        TearDown();
        SetUp();
    }
}

TEST_F(LuckyTest, APrizeWhoseWindowCannotOpenIsGrantedAllTheSame)
{
    // The package as it is, but for the prize window's layout.
    expectCompletePackage = false;
    const fs::path package = root / "package";
    fs::create_directories(package / "UI");
    // Links everything but the UI folder, which is made as a real directory. Linking it whole
    // would bring the prize window's layout along.
    for (const fs::directory_entry& entry : fs::directory_iterator(IRONHOLD_PACKAGE_DIR))
        if (entry.path().filename() != "UI")
            fs::create_directory_symlink(entry.path(), package / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(IRONHOLD_PACKAGE_DIR) / "UI"))
        if (entry.path().filename() != "PopAward.csb")
            fs::create_symlink(entry.path(), package / "UI" / entry.path().filename());
    // Switched only after the links are in place and before the wheel opens, so the wheel's own
    // layout is already read from the copy.
    engine::FileUtils::getInstance()->setPackageRoot(package.string());

    const int gold = user->getGold();
    PopLucky* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->prize = 2;
    spin(wheel);
    // Covers the five-second turn and a few ticks of the channel after it.
    wait(5.3);
    EXPECT_TRUE(openNames().empty());
    // The first spin is free, so the balance rises by the full prize with nothing taken off.
    EXPECT_EQ(user->getGold(), gold + 500000);
    EXPECT_EQ(wheelTrace.grants(), std::vector<std::string>{"grant gold 500000"});
    EXPECT_EQ(user->getLucky(), 1);
}

} // namespace
} // namespace uitest
