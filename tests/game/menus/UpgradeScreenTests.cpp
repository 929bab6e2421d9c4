/*
 * Drives the upgrade screen as a player would, by tapping rows, detail windows, page tabs and the
 * equipment bar, and compares what is shown with the profile. The profile holds gold, stars,
 * levels and equipped slots, while rows, window and bar are views of it that must agree after each
 * action. Stars unlock guns and forts, gold buys further levels, and the touch area of a row puts
 * an item into a slot or takes it out. Listeners record gold changes and order events, so a
 * refusal can be told from a purchase. The last tests follow the ways in and out, through the
 * menu, the stage selection and a battle.
 */
#include "../ui/UiFixture.h"

#include "BoardView.h"
#include "Fort.h"
#include "Gun.h"
#include "MainView.h"
#include "MapBoard.h"
#include "PopBottomView.h"
#include "PopGoldView.h"
#include "PopSelectView.h"
#include "StrengThenView.h"
#include "StrengthenList.h"
#include "Sys.h"
#include "UIGlobal.h"
#include "UpgradeWin.h"
#include "UserData.h"

#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"

#include <map>

namespace uitest {
namespace {

/// The gold changes the profile reports, as "amount reason".
class GoldLog final : public BattleTrace::Listener {
public:
    void onGold(long long amount, int reason) override
    {
        lines.push_back(std::to_string(amount) + " " + std::to_string(reason));
    }
    std::vector<std::string> lines;
};

// Gives the tests their recorders and short ways to reach a row, a part of it or the bar. The
// static helpers go through StrengThenView::getInstance(), so a test must open the screen before
// using them.
class UpgradeTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Set after the base set-up, so that gold changes reach this log while the test runs.
        BattleTrace::setListener(&gold);
        // The lambda takes the name by value, since the loop variable is gone by the time an event
        // arrives. Both outcomes go into one list, which keeps their order.
        for (const char* name : {GameEvent::OrderSuccess, GameEvent::OrderFailed})
            GameEvent::addEventListener(name, [this, name](engine::EventCustom*) { orders.emplace_back(name); });
    }

    /// The upgrade screen on `page`, at rest.
    StrengThenView* open(int page = StrengThenView::kGunPage, int returnScene = 0)
    {
        // The half second lets the screen settle, as taps are aimed at where the parts stand at
        // that moment.
        run(StrengThenView::scene(page, returnScene));
        wait(0.5);
        return StrengThenView::getInstance();
    }

    // Searches by item id, because the order of the rows need not follow the ids: the abilities
    // are listed as 4, 5, 1, 2, 3. An unknown id gives null.
    static StrengthenList* row(int page, int id)
    {
        for (StrengthenList* candidate : StrengThenView::getInstance()->rowsOf(page))
            if (candidate->itemId == id)
                return candidate;
        return nullptr;
    }

    // A part that does not exist counts as hidden, so a check for "not shown" cannot tell the two
    // apart.
    static bool shown(const StrengthenItem* item, const char* part)
    {
        const engine::Node* node = item->part(part);
        return node && node->isVisible();
    }

    // A missing label gives "(none)", which makes a comparison fail with a readable value.
    static std::string text(const StrengthenItem* item, const char* part)
    {
        const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(item->part(part));
        return label ? label->getString() : "(none)";
    }

    /// What a player sees of a row: every part's visibility and both numbers.
    static std::map<std::string, std::string> looks(const StrengthenItem* item)
    {
        // Two of these maps can be compared as a whole to prove that nothing changed. Children
        // without a name are left out, and only direct children are visited.
        std::map<std::string, std::string> seen;
        for (engine::Node* child : item->getChildren())
            if (!child->getName().empty())
                seen[child->getName()] = child->isVisible() ? "shown" : "hidden";
        seen["goldNum text"] = text(item, "goldNum");
        seen["starNum text"] = text(item, "starNum");
        return seen;
    }

    // The part must exist, as its node is handed to the tap directly.
    static void tapPart(const StrengthenItem* item, const char* part) { tap(item->part(part)); }

    static PopBottomView* bar() { return StrengThenView::getInstance()->bottomView; }

    GoldLog gold;
    std::vector<std::string> orders;
};

// A new profile owns gun 1 at level 1 and has fort 1 equipped. The other rows checked here wait
// for stars.
TEST_F(UpgradeTest, ANewPlayersScreenListsEveryItemWithLocksAndPrices)
{
    StrengThenView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(UIGlobal::strengthenView, view);
    EXPECT_EQ(director()->getRunningScene()->getTag(), StrengThenView::kSceneTag);
    EXPECT_EQ(view->getType(), 1);
    ASSERT_EQ(view->gunRows.size(), 6u);
    ASSERT_EQ(view->fortRows.size(), 8u);
    ASSERT_EQ(view->abilityRows.size(), 5u);
    std::vector<int> abilityIds;
    for (StrengthenList* item : view->abilityRows)
        abilityIds.push_back(item->itemId);
    EXPECT_EQ(abilityIds, (std::vector<int>{4, 5, 1, 2, 3}));

    StrengthenList* owned = row(1, 1);
    EXPECT_EQ(owned->level, 1);
    EXPECT_TRUE(shown(owned, "upBtn"));
    EXPECT_TRUE(shown(owned, "equiped"));
    EXPECT_FALSE(shown(owned, "noequip"));
    EXPECT_EQ(text(owned, "goldNum"), "900");
    // One light per level reached: at level 1 light_1 is on, light_2 is off and dark_5 still
    // stands for a level to come.
    EXPECT_TRUE(shown(owned, "light_1"));
    EXPECT_FALSE(shown(owned, "light_2"));
    EXPECT_TRUE(shown(owned, "dark_5"));

    // A locked gun shows the stars it needs in place of a price and button, and its level is 0.
    StrengthenList* locked = row(1, 2);
    EXPECT_EQ(locked->level, 0);
    EXPECT_FALSE(shown(locked, "upBtn"));
    EXPECT_TRUE(shown(locked, "unlockNeed"));
    EXPECT_TRUE(shown(locked, "star"));
    EXPECT_EQ(text(locked, "starNum"), "4");
    EXPECT_FALSE(shown(locked, "goldNum"));
    EXPECT_FALSE(shown(locked, "dark_1"));

    // Forts are not upgraded with gold, so even an owned one has neither price nor button.
    StrengthenList* fort = row(2, 1);
    EXPECT_FALSE(shown(fort, "upBtn"));
    EXPECT_FALSE(shown(fort, "wordbg2"));
    EXPECT_FALSE(shown(fort, "goldNum"));
    EXPECT_TRUE(shown(fort, "equiped"));
    EXPECT_EQ(text(row(2, 2), "starNum"), "3");
}

TEST_F(UpgradeTest, TheScreenGoesAwayWithItsScene)
{
    open();
    ASSERT_NE(UIGlobal::strengthenView, nullptr);
    // The global pointer must be cleared with the scene, or later code would reach a screen that
    // no longer exists.
    director()->replaceScene(taggedScene(1));
    wait(0.1);
    EXPECT_EQ(UIGlobal::strengthenView, nullptr);
}

// A level given to a row, and the button, top mark and price that must follow from it.
struct DisplayCase {
    int page;
    int id;
    int level;
    bool upButton;
    bool maxMark;
    const char* price; ///< nullptr: no price shown
};

class UpgradeDisplay : public UpgradeTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(UpgradeDisplay, FollowsTheLevel)
{
    const DisplayCase c = GetParam();
    open(c.page);
    StrengthenList* item = row(c.page, c.id);
    ASSERT_NE(item, nullptr);
    // Sets the level on the row directly, so high levels can be checked without buying the ones
    // before.
    item->setStatus(c.level);
    item->refreshIcons();
    EXPECT_EQ(shown(item, "upBtn"), c.upButton);
    EXPECT_EQ(shown(item, "maxlv"), c.maxMark);
    EXPECT_EQ(shown(item, "goldNum"), c.price != nullptr);
    EXPECT_EQ(shown(item, "goldPic"), c.price != nullptr);
    if (c.price) {
        EXPECT_EQ(text(item, "goldNum"), c.price);
    }
}

// The cases stand on both sides of each top level: gun 1 and ability 1 end at 5, ability 5 at 76.
// A colon separates the thousands, so "10:800" is 10800. At the top level the mark replaces both
// price and button.
INSTANTIATE_TEST_SUITE_P(Levels, UpgradeDisplay,
                         testing::Values(DisplayCase{1, 1, 4, true, false, "10:800"},
                                         DisplayCase{1, 1, 5, false, true, nullptr},
                                         DisplayCase{3, 1, 4, true, false, "18:000"},
                                         DisplayCase{3, 1, 5, false, true, nullptr},
                                         DisplayCase{3, 5, 1, true, false, "5:000"},
                                         DisplayCase{3, 5, 5, true, false, "80:000"},
                                         DisplayCase{3, 5, 75, true, false, "100:000"},
                                         DisplayCase{3, 5, 76, false, true, nullptr}));

TEST_F(UpgradeTest, APurchaseRefusedForGoldOrStarsChangesNothing)
{
    UserData* profile = UserData::getInstance();
    profile->addGold(799); // 899: one short of gun 1's next level
    open();
    // Drops the line of the grant above, so an empty log later means that no gold moved.
    gold.lines.clear();
    StrengthenList* gun = row(1, 1);
    const auto before = looks(gun);
    tapPart(gun, "upBtn");
    EXPECT_EQ(profile->getGunLevel(1), 1);
    EXPECT_EQ(profile->getGold(), 899);
    EXPECT_EQ(gun->level, 1);
    EXPECT_EQ(looks(gun), before);
    EXPECT_TRUE(gold.lines.empty());
    EXPECT_EQ(orders, std::vector<std::string>{GameEvent::OrderFailed});

    // A gun waiting for stars offers no button; the rule behind it refuses as well, silently.
    StrengthenList* locked = row(1, 2);
    const auto lockedBefore = looks(locked);
    // Called directly because the row shows no button to tap. The order count stays at 1, which
    // shows that this refusal sends no event.
    EXPECT_FALSE(locked->buy());
    EXPECT_EQ(looks(locked), lockedBefore);
    EXPECT_EQ(profile->getGunLevel(2), 0);
    EXPECT_EQ(orders.size(), 1u);

    // The same refusal from the detail window leaves it as it was too.
    tap(gun);
    wait(0.1);
    UpgradeWin* window = StrengThenView::getInstance()->openWindow();
    ASSERT_NE(window, nullptr);
    // The window has its own parts and bars, so it needs a snapshot apart from the row's.
    const auto windowBefore = looks(window);
    const float attack = window->barScale("yellowBar");
    tapPart(window, "upBtn");
    EXPECT_EQ(looks(window), windowBefore);
    EXPECT_EQ(window->barScale("yellowBar"), attack);
    EXPECT_EQ(profile->getGold(), 899);
    EXPECT_TRUE(gold.lines.empty());
}

TEST_F(UpgradeTest, ABoughtLevelIsPaidTracedAndShownOnTheRowAndTheCounter)
{
    UserData* profile = UserData::getInstance();
    profile->addGold(1900); // 2000
    StrengThenView* view = open();
    gold.lines.clear();
    StrengthenList* gun = row(1, 1);
    tapPart(gun, "upBtn");
    EXPECT_EQ(profile->getGunLevel(1), 2);
    EXPECT_EQ(profile->getGold(), 1100);
    // The amount is negative for gold spent, and 5 is the reason reported with a purchase on this
    // screen.
    EXPECT_EQ(gold.lines, std::vector<std::string>{"-900 5"});
    EXPECT_EQ(gun->level, 2);
    // The price moves on with the level: 900 was paid for level 2, and the next level costs 2400.
    EXPECT_EQ(text(gun, "goldNum"), "2:400");
    EXPECT_TRUE(shown(gun, "light_2"));
    PopGoldView* counter = nullptr;
    // The counter is looked up by its type among the direct children of the screen.
    for (engine::Node* child : view->getChildren())
        if (auto* found = dynamic_cast<PopGoldView*>(child))
            counter = found;
    ASSERT_NE(counter, nullptr);
    // 2000 less the 900 paid leaves 1100, shown with the colon after the thousands.
    EXPECT_EQ(counter->find<engine::ui::TextAtlas>("gold_fnt")->getString(), "1:100");
}

TEST_F(UpgradeTest, LevelsBoughtInTheWindowShowInTheDemonstration)
{
    UserData* profile = UserData::getInstance();
    profile->addGold(100000);
    open();
    StrengthenList* gunRow = row(1, 1);
    tap(gunRow);
    wait(0.1);
    UpgradeWin* window = StrengThenView::getInstance()->openWindow();
    ASSERT_NE(window, nullptr);
    const SysGun* record = Sys::getInstance()->getGunById(1);
    auto* demo = dynamic_cast<Gun*>(window->demo());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->getLevel(), 1);
    // The bar is the record's value for the current level divided by 100. The values are indexed
    // from 0, so level 1 reads powerBar[0] and level 2 reads powerBar[1].
    EXPECT_FLOAT_EQ(window->barScale("yellowBar"), record->powerBar[0] / 100);
    wait(2); // the demonstration fires
    tapPart(window, "upBtn");
    // Asks the window for the gun again and does not rely on the pointer taken before the
    // purchase.
    demo = dynamic_cast<Gun*>(window->demo());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->getLevel(), 2);
    EXPECT_EQ(demo->getAtk(), record->atk2);
    EXPECT_FLOAT_EQ(window->barScale("yellowBar"), record->powerBar[1] / 100);
    // Without this check, equal values for both levels would let a bar that never moved pass.
    EXPECT_GT(window->barScale("yellowBar"), record->powerBar[0] / 100);
    EXPECT_EQ(gunRow->level, 2) << "the row under the window follows";
    EXPECT_EQ(text(window, "goldNum"), "2:400");

    // A skill's window counts its seconds from the level.
    StrengThenView::getInstance()->changeSelView(3);
    wait(0.5);
    tap(row(3, 2));
    wait(0.1);
    // The window of the skill is a different one from the gun's, so the pointer has to be fetched
    // anew after the page turn.
    window = StrengThenView::getInstance()->openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->numberText("effectNum"), "5");
    EXPECT_NE(window->demo(), nullptr);
    StrengThenView::getInstance()->scrollView->jumpToBottom(); // the window reaches below the view
    tapPart(window, "upBtn");
    // Level 1 lasts 5 seconds and level 2 lasts 6, and the number must change in the open window.
    EXPECT_EQ(window->numberText("effectNum"), "6");
    EXPECT_EQ(profile->getAbilitysById(2), 2);
}

TEST_F(UpgradeTest, AFortsWindowShootsAtADemonstrationEnemy)
{
    open(StrengThenView::kFortPage);
    tap(row(2, 1));
    wait(0.1);
    UpgradeWin* window = StrengThenView::getInstance()->openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<Fort*>(window->demo()), nullptr);
    EXPECT_NE(window->part("demoEnemy"), nullptr);
    // Two seconds of frames let the fort fire at its target. Nothing is checked afterwards, so the
    // test fails here only if running them does.
    wait(2);
}

// A detail window is taller than its row, and the difference is the room the list must gain. Rows
// above keep their place, rows below move down by that difference, and closing the window undoes
// both.
TEST_F(UpgradeTest, TheDetailWindowOpensOverItsRowAndMakesRoomBelow)
{
    StrengThenView* view = open();
    StrengthenList* second = row(1, 2);
    StrengthenList* third = row(1, 3);
    StrengthenList* first = row(1, 1);
    const float firstY = centreOf(first).y;
    const float thirdY = centreOf(third).y;
    const float height = view->contentHeight(1);
    tap(second);
    wait(0.1);
    UpgradeWin* window = view->openWindow();
    ASSERT_NE(window, nullptr);
    // Only the part of the window that reaches beyond its row needs new space.
    const float extra = window->getContentSize().height - second->getContentSize().height;
    EXPECT_FLOAT_EQ(view->contentHeight(1), height + extra);
    EXPECT_FLOAT_EQ(centreOf(first).y, firstY);
    EXPECT_FLOAT_EQ(centreOf(third).y, thirdY - extra);
    // Its top is the row's top.
    EXPECT_FLOAT_EQ(window->getPositionY() + window->getContentSize().height / 2,
                    second->getPositionY() + second->getContentSize().height / 2);

    // Another row: the first window goes before the new one opens.
    tap(third);
    wait(0.1);
    EXPECT_EQ(view->openWindow()->itemId, 3);
    // The height has grown by one window, not two, so the room of the first window was given back.
    EXPECT_FLOAT_EQ(view->contentHeight(1), height + extra);
    // Row 2 is back one step below row 1, as the window now open belongs to the row beneath it.
    EXPECT_FLOAT_EQ(centreOf(second).y, firstY - StrengThenView::kRowStep);

    // Tapped, it closes on the next frame and the list closes up.
    tap(centreOf(view->openWindow()) + engine::Vec2(150, 0));
    // The window goes on the frame after the tap, so time has to pass before the check.
    wait(0.1);
    EXPECT_EQ(view->openWindow(), nullptr);
    EXPECT_FLOAT_EQ(view->contentHeight(1), height);
    EXPECT_FLOAT_EQ(centreOf(third).y, thirdY);
}

// Tapping the touch area puts a gun into the first empty slot, or takes it out if it is equipped.
// The slots go {1, 0, 0}, {1, 2, 0}, {1, 0, 0}, {1, 3, 0}, {1, 3, 2}. Other guns keep their slots,
// unlike with an unlock notice, where the new gun goes to the front.
TEST_F(UpgradeTest, EquippingTogglesAndUsesTheFirstEmptySlot)
{
    UserData* profile = UserData::getInstance();
    profile->addStars(12); // guns 2 and 3 come free
    open();
    PopBottomView* slots = bar();
    // The only gun stays: a battle needs one.
    tapPart(row(1, 1), "touchArea");
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(shown(row(1, 1), "equiped"));

    tapPart(row(1, 2), "touchArea");
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(shown(row(1, 2), "equiped"));
    // The bar counts its slots from 1, so the second entry of the profile's list is icon 2.
    EXPECT_NE(slots->gunIcon(2), nullptr);
    tapPart(row(1, 2), "touchArea");
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(shown(row(1, 2), "equiped"));
    EXPECT_TRUE(shown(row(1, 2), "noequip"));
    EXPECT_EQ(slots->gunIcon(2), nullptr);
    tapPart(row(1, 3), "touchArea");
    tapPart(row(1, 2), "touchArea");
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 3, 2})) << "gun 2 now in slot 3";
    EXPECT_NE(slots->gunIcon(3), nullptr);

    // Every slot full, or a locked gun: nothing happens.
    profile->addStars(12); // gun 4
    StrengThenView::getInstance()->refresh();
    // Gun 4 is owned but finds no free slot, and gun 5 is still locked. Both taps must leave the
    // slots as they are.
    tapPart(row(1, 4), "touchArea");
    tapPart(row(1, 5), "touchArea");
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(shown(row(1, 4), "equiped"));
    wait(0.5);
}

TEST_F(UpgradeTest, FortSlotsTakeNoDuplicateAndNoFourth)
{
    UserData* profile = UserData::getInstance();
    profile->addStars(40);
    open(StrengThenView::kFortPage);
    // Fort 1 is already in slot 1, so forts 2 and 3 fill the bar and fort 4 finds no room.
    for (int id : {2, 3, 4})
        tapPart(row(2, id), "touchArea");
    EXPECT_EQ(profile->getFortsEquips(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(shown(row(2, 4), "equiped"));
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_NE(bar()->fortIcon(slot), nullptr) << slot;
    // An equipped fort tapped comes out rather than taking a second slot; every fort may go.
    tapPart(row(2, 2), "touchArea");
    tapPart(row(2, 1), "touchArea");
    EXPECT_EQ(profile->getFortsEquips(), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(bar()->fortIcon(1), nullptr);
    // Slots 1 and 2 are both empty now and fort 4 takes the lower one. Fort 3 stays in slot 3, as
    // removing a fort does not close the gap.
    tapPart(row(2, 4), "touchArea");
    EXPECT_EQ(profile->getFortsEquips(), (std::vector<int>{4, 0, 3}));
    EXPECT_NE(bar()->fortIcon(1), nullptr);
}

TEST_F(UpgradeTest, TheWindowsButtonsWorkThroughItsRow)
{
    UserData* profile = UserData::getInstance();
    profile->addStars(4);
    open();
    tap(row(1, 2));
    wait(0.1);
    UpgradeWin* window = StrengThenView::getInstance()->openWindow();
    ASSERT_NE(window, nullptr);
    // The window has a touch area of its own. Equipping through it must change the profile, the
    // window and the row beneath together.
    tapPart(window, "touchArea");
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(shown(window, "equiped"));
    EXPECT_TRUE(shown(row(1, 2), "equiped"));
    // Taken out from the bar, the window follows.
    ASSERT_NE(bar()->gunIcon(2), nullptr);
    // Tapping an icon in the bar takes that gun out, and the open window has to notice a change it
    // did not make itself.
    tap(bar()->gunIcon(2));
    EXPECT_EQ(profile->getGunsEquips(), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(shown(window, "equiped"));
    EXPECT_FALSE(shown(row(1, 2), "equiped"));
}

TEST_F(UpgradeTest, BarIconsOnAnotherPageTurnItFirst)
{
    open(StrengThenView::kFortPage);
    ASSERT_NE(bar()->gunIcon(1), nullptr);
    UserData::getInstance()->addStars(4);
    ASSERT_TRUE(UserData::getInstance()->equipGuns(2, 2));
    // The gun was equipped through the profile, so the bar is told to refresh before its new icon
    // can be tapped.
    bar()->refreshView();
    // On the fort page the first tap on a gun icon turns to the guns and leaves the slots alone.
    // The second tap, now on the gun page, takes the gun out.
    tap(bar()->gunIcon(2));
    wait(0.5);
    EXPECT_EQ(StrengThenView::getInstance()->getType(), StrengThenView::kGunPage);
    EXPECT_EQ(UserData::getInstance()->getGunsEquips(), (std::vector<int>{1, 2, 0}));
    tap(bar()->gunIcon(2));
    EXPECT_EQ(UserData::getInstance()->getGunsEquips(), (std::vector<int>{1, 0, 0}));
    // A fort slot's background turns to the forts.
    tap(centreOf(bar()->getChildByTag(PopBottomView::kFortSlotTag * 3)));
    wait(0.5);
    EXPECT_EQ(StrengThenView::getInstance()->getType(), StrengThenView::kFortPage);
}

// Works on the bar of the main menu, with no upgrade screen open, and calls its methods directly.
TEST_F(UpgradeTest, TheBarFillsTheFirstFreeSlotAndIgnoresEmptyRemovals)
{
    UserData* profile = UserData::getInstance();
    profile->setGunsEquips({1, 3, 0});
    run(MainView::scene(false, 0));
    PopBottomView* slots = nullptr;
    for (engine::Node* child : UIGlobal::mainView->rootNode->getChildren())
        if (auto* found = dynamic_cast<PopBottomView*>(child))
            slots = found;
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(slots->gunIcon(2), nullptr);
    // Slots 1 and 2 hold guns 1 and 3, so gun 5 goes into slot 3 and the call returns 1. With the
    // bar full, gun 6 is refused with 0.
    EXPECT_EQ(slots->EquipGunFun(5), 1);
    EXPECT_NE(slots->gunIcon(3), nullptr);
    EXPECT_EQ(slots->EquipGunFun(6), 0);
    // Fort slot 2 is empty, and removing from it must leave it so without failing.
    slots->RemoveFortGunCallBack(2);
    EXPECT_EQ(slots->fortIcon(2), nullptr);
    // A refresh shows the profile's slots, an outside grant into an empty slot too.
    profile->setGunsEquips({4, 0, 0});
    ASSERT_TRUE(profile->equipForts(3, 5));
    // The profile was changed behind the bar's back, and this event makes the bar read it again.
    // Gun 4 alone remains, so icon 2 must disappear as well.
    GameEvent::dispatch(GameEvent::Refresh_BottomView, 0);
    EXPECT_NE(slots->gunIcon(1), nullptr);
    EXPECT_EQ(slots->gunIcon(2), nullptr);
    EXPECT_NE(slots->fortIcon(3), nullptr);
}

// Where on the bar the finger lands, and the page that must open for it.
struct BackgroundCase {
    float x;
    int page;
};

class BarBackground : public UpgradeTest, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(BarBackground, OpensTheUpgradePageUnderTheFinger)
{
    run(MainView::scene(false, 0));
    tap(engine::Vec2{GetParam().x, 118});
    wait(0.5);
    StrengThenView* view = StrengThenView::current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getType(), GetParam().page);
    // Coming from the bar, no stage selection was open, so the scene to return to is 0.
    EXPECT_EQ(view->getComSecen(), 0);
}

// The two values sit on either side of the border: x up to 320 belongs to the guns, and 321 is the
// first to open the forts.
INSTANTIATE_TEST_SUITE_P(Split, BarBackground, testing::Values(BackgroundCase{320, 1}, BackgroundCase{321, 2}));

TEST_F(UpgradeTest, ASwipeTurnsThePageOnlyPastItsDistance)
{
    StrengThenView* view = open();
    const engine::Vec2 start{200, 600};
    // A distance of exactly 150 either way is still too short, so the border itself does not turn
    // the page.
    for (float dx : {-150.0f, 150.0f}) {
        down(start);
        move(start + engine::Vec2(dx, 0));
        up(start + engine::Vec2(dx, 0));
        wait(0.5);
        EXPECT_EQ(view->getType(), 1) << dx;
    }
    // One unit more to the left turns from page 1 to page 2.
    down(start);
    move(start + engine::Vec2(-151, 0));
    up(start + engine::Vec2(-151, 0));
    wait(0.5);
    EXPECT_EQ(view->getType(), 2);
    EXPECT_EQ(view->openWindow(), nullptr) << "a swipe opens no window";
    // The tab jumps straight to its page. The tab of the page shown takes no touches, and its
    // background changes from picture 2 to picture 1.
    tap(view->find<engine::ui::Widget>("lable_btn_3"));
    wait(0.5);
    EXPECT_EQ(view->getType(), 3);
    EXPECT_FALSE(view->find<engine::ui::Widget>("lable_btn_3")->isTouchEnabled());
    EXPECT_TRUE(view->find<engine::ui::Widget>("lable_bg3_1")->isVisible());
    EXPECT_FALSE(view->find<engine::ui::Widget>("lable_bg3_2")->isVisible());
    EXPECT_FALSE(view->find<engine::ui::Widget>("tagView1")->isVisible());
}

TEST_F(UpgradeTest, StarsWonElsewhereUnlockRowsWithoutReopening)
{
    open();
    ASSERT_EQ(row(1, 2)->level, 0);
    // No refresh is called here: the row has to follow the change of stars by itself, from level 0
    // to the free level 1.
    UserData::getInstance()->addStars(4);
    EXPECT_EQ(row(1, 2)->level, 1);
    EXPECT_TRUE(shown(row(1, 2), "upBtn"));
}

TEST_F(UpgradeTest, LeavingLandsOnTheMenuWithTheReturnScenesSelection)
{
    // Opens the gun page with scene 3 to return to, which is the selection expected after leaving.
    open(1, 3);
    tap(bar()->find<engine::ui::Widget>("Btn_back"));
    wait(0.1);
    ASSERT_NE(UIGlobal::mainView, nullptr);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    ASSERT_EQ(openNames(), std::vector<std::string>{"PopSelectView"});
    EXPECT_EQ(static_cast<PopSelectView*>(top())->sceneId, 3);
    EXPECT_EQ(UIGlobal::strengthenView, nullptr);
}

TEST_F(UpgradeTest, TheBackKeyClosesAWindowBeforeLeaving)
{
    open();
    ASSERT_TRUE(PublicPopWin::showAboutWin({}));
    // Lets the window finish dropping in before the key is pressed.
    wait(0.7);
    pressBack();
    wait(0.3);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(director()->getRunningScene()->getTag(), StrengThenView::kSceneTag);
    // With no window left, the same key now leaves the screen for the menu.
    pressBack();
    wait(0.1);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
}

TEST_F(UpgradeTest, LevelSelectionLeadsToTheUpgradeScreenAndBack)
{
    run(MainView::scene(false, 0));
    ASSERT_TRUE(PublicPopWin::showSelectView(1, {}));
    wait(0.7);
    // Clears the guide away first, so that the tap below reaches the button.
    tapGuideAway();
    auto* button = top()->find<engine::ui::Widget>("strengthen_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    tap(button);
    wait(0.5);
    StrengThenView* view = StrengThenView::current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getType(), 1);
    // The screen remembers scene 1, whose selection was open, so that leaving can bring it back.
    EXPECT_EQ(view->getComSecen(), 1);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(UpgradeTest, AGunBoughtAndEquippedIsTheNextBattlesGun)
{
    UserData* profile = UserData::getInstance();
    // Four stars unlock gun 2 at level 1, so the gold is needed just for the step to level 2.
    profile->addStars(4);
    profile->addGold(2900); // 3000: gun 2 to level 2
    open();
    tapPart(row(1, 2), "upBtn");
    // Gun 2 must go in before gun 1 comes out, since the last equipped gun cannot be removed. The
    // slots go from {1, 0, 0} over {1, 2, 0} to {0, 2, 0}.
    tapPart(row(1, 2), "touchArea");
    tapPart(row(1, 1), "touchArea");
    ASSERT_EQ(profile->getGunsEquips(), (std::vector<int>{0, 2, 0}));
    director()->replaceScene(BoardView::scene(1, 1, 1));
    wait(0.1);
    MapBoard* board = MapBoard::getInstance();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getGun(), nullptr);
    // The first slot is empty, so the battle must take its gun from the second one, with the level
    // that was bought.
    EXPECT_EQ(board->getGun()->getId(), 2);
    EXPECT_EQ(board->getGun()->getLevel(), 2);
}

} // namespace
} // namespace uitest
