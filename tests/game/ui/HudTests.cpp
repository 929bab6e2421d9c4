/*
 * Plays the battle screen of one stage through touches, waits and the back key, and checks the
 * countdown, fort building, the fort panel, gold, energy, hit points and combos. The fixture runs
 * the scene first, since the HUD, the board and the profile are reached through shared pointers.
 * Forts are dragged from a HUD slot onto a board cell; the result is then read from the cell, the
 * profile's gold and the HUD's count of built forts. Tests on the fort panel wait until the
 * countdown is over before they tap a fort.
 */
#include "UiFixture.h"

#include "BoardView.h"
#include "Fort.h"
#include "FortGunMove.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "PopBuyFortMax.h"
#include "PopSetting.h"
#include "Sys.h"
#include "SysAbility.h"
#include "SysFort.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/content/LabelAtlas.h"
#include "engine/content/Sprite.h"
#include "engine/content/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"

#include <string>

namespace uitest {
namespace {

/// Stage 1-1 on the real package, from its scene factory, as the start window opens it.
class HudTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        run(BoardView::scene(1, 1, 1));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_NE(hud(), nullptr);
        ASSERT_NE(board(), nullptr);
    }

    static BoardView* hud() { return UIGlobal::boardView; }
    static MapBoard* board() { return MapBoard::getInstance(); }
    static UserData* profile() { return UserData::getInstance(); }

    /// The free buildable cells of the board, in index order.
    static std::vector<int> freeCells()
    {
        // The list shrinks as forts are built. A test that places several forts takes it once
        // beforehand, so its indexes keep naming the same cells.
        std::vector<int> cells;
        for (int i = 0; i < MapBoard::kGridCount; ++i)
            if (MapGrid* cell = board()->getGridByIndex(i); cell->enableBuild() && !cell->getFort())
                cells.push_back(i);
        return cells;
    }

    static engine::Vec2 cellOnScreen(int cell) { return board()->convertToWorldSpace(MapGrid::centreOf(cell)); }

    /// A finger drags fort slot 1 onto `cell`, through the middle of the board.
    static void dragSlotTo(int cell)
    {
        down(centreOf(hud()->getWidgetByName("btFortBg_1")));
        move(engine::Vec2(320, 600));
        // The last move and the release share one point, so the preview has already judged that
        // cell when the finger lifts.
        move(cellOnScreen(cell));
        up(cellOnScreen(cell));
    }

    // costs[0] is the price to build. costs[n] is the price of the upgrade from level n to n + 1,
    // as the panel tests read it.
    static int fortPrice(int id) { return Sys::getInstance()->getFortById(id)->costs.front(); }

    static Fort* fortOn(int cell) { return board()->getGridByIndex(cell)->getFort(); }

    /// The fort panel open on the board, or null.
    static FortGunMove* panel()
    {
        // The panel of a standing fort is a child of the board. The drag preview has the same type
        // but hangs on the HUD under kFortPanelTag, so this search does not find it.
        for (engine::Node* child : board()->getChildren())
            if (auto* found = dynamic_cast<FortGunMove*>(child))
                return found;
        return nullptr;
    }

    static std::string labelOn(engine::Node* node)
    {
        // Searches depth first and returns the first label's text. An empty result from a child
        // means the search goes on with its next sibling.
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child))
                return label->getString();
            if (std::string text = labelOn(child); !text.empty())
                return text;
        }
        return {};
    }
};

TEST_F(HudTest, TheCountdownStartsTheBattleAfterFiveSeconds)
{
    auto* label = dynamic_cast<engine::LabelAtlas*>(hud()->getChildByTag(BoardView::kCountdownTag));
    ASSERT_NE(label, nullptr);
    // The text is read before each wait, so "5" belongs to the first second and the battle starts
    // once the fifth wait has passed.
    for (const char* shown : {"5", "4", "3", "2", "1"}) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(label->getString(), shown);
        EXPECT_TRUE(label->isVisible());
        EXPECT_FALSE(board()->isStarted());
        wait(1);
    }
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(board()->isStarted());
    EXPECT_EQ(hud()->getWaveNumber(), 1);
}

TEST_F(HudTest, APausedHudHoldsTheCountdown)
{
    wait(2);
    tap(hud()->getWidgetByName("btPause"));
    EXPECT_TRUE(hud()->getWidgetByName("btPlay")->isVisible());
    // Three seconds of the countdown are left, so five seconds of waiting would start the battle
    // if the pause did not hold it.
    wait(5);
    EXPECT_FALSE(board()->isStarted());
    tap(hud()->getWidgetByName("btPlay"));
    // The two seconds before the pause and these three make up the full five, so the countdown
    // goes on where it stopped and does not begin again.
    wait(3);
    EXPECT_TRUE(board()->isStarted());
}

TEST_F(HudTest, TheEnginePausingTheHudNodeHoldsItsTimersAndLeavesThePauseButtonAlone)
{
    // Held as a plain engine node, so that pause, resume and isPaused are looked up on Node and
    // not on the HUD class.
    engine::Node* node = hud();
    node->pause();
    EXPECT_TRUE(node->isPaused());
    EXPECT_TRUE(hud()->getWidgetByName("btPause")->isVisible());
    EXPECT_FALSE(hud()->getWidgetByName("btPlay")->isVisible());
    node->resume();
    wait(6);
    EXPECT_TRUE(board()->isStarted());
}

TEST_F(HudTest, DraggingAFortOntoAFreeCellBuildsItForItsPrice)
{
    const int cell = freeCells().front();
    const int gold = profile()->getGold();
    down(centreOf(hud()->getWidgetByName("btFortBg_1")));
    // The preview exists from the press on, before the finger has moved at all.
    FortGunMove* preview = dynamic_cast<FortGunMove*>(hud()->getChildByTag(BoardView::kFortPanelTag));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->moving);
    move(cellOnScreen(cell));
    EXPECT_TRUE(preview->placeable);
    ASSERT_NE(preview->focusSprite, nullptr);
    // The focus sprite's position is local to the preview, so it is converted to world space
    // before it can be compared with the cell's centre.
    EXPECT_EQ(preview->convertToWorldSpace(preview->focusSprite->getPosition()), cellOnScreen(cell));
    up(cellOnScreen(cell));
    EXPECT_EQ(hud()->getChildByTag(BoardView::kFortPanelTag), nullptr);
    ASSERT_NE(fortOn(cell), nullptr);
    EXPECT_EQ(fortOn(cell)->getTypeId(), 1);
    EXPECT_EQ(profile()->getGold(), gold - fortPrice(1));
    EXPECT_EQ(hud()->builtForts, 1);
}

TEST_F(HudTest, AnOccupiedCellTurnsThePreviewRedAndRefusesTheFort)
{
    // Plenty of gold, so that the later refusal can come only from the occupied cell.
    profile()->addGold(1000);
    const int cell = freeCells().front();
    dragSlotTo(cell);
    ASSERT_NE(fortOn(cell), nullptr);
    const int gold = profile()->getGold();
    // Kept as a pointer to prove that the same fort still stands at the end, and not a new one of
    // the same type.
    Fort* standing = fortOn(cell);

    down(centreOf(hud()->getWidgetByName("btFortBg_1")));
    auto* preview = dynamic_cast<FortGunMove*>(hud()->getChildByTag(BoardView::kFortPanelTag));
    ASSERT_NE(preview, nullptr);
    move(cellOnScreen(cell));
    EXPECT_FALSE(preview->placeable);
    auto* disc = dynamic_cast<engine::Sprite*>(preview->getChildByTag(FortGunMove::kDiscTag));
    // Comparing pointers works because the texture cache gives back the same texture for the same
    // path.
    EXPECT_EQ(disc->getTexture(), engine::TextureCache::getInstance()->addImage(FortGunMove::kDiscBlocked));
    EXPECT_EQ(preview->focusSprite->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->findSpriteFrame(FortGunMove::kFocusBlocked));
    // The occupied cell is no longer listed, so the first entry is now a different, free one.
    const int other = freeCells().front();
    move(cellOnScreen(other));
    EXPECT_TRUE(preview->placeable) << "back over a free cell";
    EXPECT_EQ(disc->getTexture(), engine::TextureCache::getInstance()->addImage(FortGunMove::kDiscBuildable));
    // The preview was placeable a moment ago, so the release must go by the cell now under the
    // finger and not by an earlier answer.
    move(cellOnScreen(cell));
    up(cellOnScreen(cell));
    EXPECT_EQ(fortOn(cell), standing);
    EXPECT_EQ(profile()->getGold(), gold) << "no gold taken";
    EXPECT_EQ(hud()->builtForts, 1);
}

TEST_F(HudTest, PastTheFortLimitTheSlotOfferOpensAndAPurchaseBuilds)
{
    profile()->addGold(100000);
    const int limit = BoardView::fortLimit();
    std::vector<int> cells = freeCells();
    // The test fills the limit and then needs one more free cell for the fort that goes past it.
    ASSERT_GT(cells.size(), static_cast<std::size_t>(limit));
    for (int i = 0; i < limit; ++i)
        dragSlotTo(cells[static_cast<std::size_t>(i)]);
    EXPECT_EQ(hud()->builtForts, limit);
    const int extra = cells[static_cast<std::size_t>(limit)];
    const int gold = profile()->getGold();
    dragSlotTo(extra);
    EXPECT_EQ(fortOn(extra), nullptr);
    EXPECT_EQ(profile()->getGold(), gold) << "nothing spent yet";
    auto* offer = dynamic_cast<PopBuyFortMax*>(top());
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(board()->isPaused());
    // The prices start at a limit of 5: going from 5 to 6 slots costs costs[0], and from 6 to 7
    // costs[1].
    const int price = Sys::getInstance()->getAbilityById(5)->costs[static_cast<std::size_t>(limit - 5)];
    EXPECT_EQ(offer->find<engine::ui::TextAtlas>("max_fnt")->getString(), std::to_string(limit));
    EXPECT_EQ(offer->find<engine::ui::TextAtlas>("max_fnt_0")->getString(), std::to_string(limit + 1));
    EXPECT_EQ(offer->find<engine::ui::TextAtlas>("glod_fnt")->getString(), std::to_string(price));
    wait(0.7);
    auto* confirm = offer->find<engine::ui::Widget>("Btn_confirm");
    // Press and release are sent apart, because the button has its pressed scale only while the
    // finger is down.
    down(centreOf(confirm));
    EXPECT_FLOAT_EQ(confirm->getScale(), PopBuyFortMax::kConfirmPressScale);
    up(centreOf(confirm));
    EXPECT_EQ(BoardView::fortLimit(), limit + 1);
    // The offer remembers the cell of the refused drag, so buying the slot also builds the fort
    // without a second drag.
    ASSERT_NE(fortOn(extra), nullptr) << "the build goes on";
    // Both amounts go in one step: the slot's price and the fort's own.
    EXPECT_EQ(profile()->getGold(), gold - price - fortPrice(1));
    wait(0.25);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_FALSE(board()->isPaused());
}

TEST_F(HudTest, TheSlotOfferBuysNothingWithTooLittleGold)
{
    profile()->addGold(1000);
    const int limit = BoardView::fortLimit();
    std::vector<int> cells = freeCells();
    for (int i = 0; i < limit; ++i)
        dragSlotTo(cells[static_cast<std::size_t>(i)]);
    // Takes the whole balance, leaving 0. This has to follow the drags above, which still need
    // gold for their forts.
    profile()->subGold(profile()->getGold(), 1);
    // The offer opens even with no gold, so the fort limit is tested before the price of the fort.
    dragSlotTo(cells[static_cast<std::size_t>(limit)]);
    ASSERT_NE(dynamic_cast<PopBuyFortMax*>(top()), nullptr);
    wait(0.7);
    // Confirming without the gold still closes the window, but the limit and the cell stay as they
    // were.
    tap(top()->find<engine::ui::Widget>("Btn_confirm"));
    wait(0.25);
    EXPECT_EQ(BoardView::fortLimit(), limit);
    EXPECT_EQ(fortOn(cells[static_cast<std::size_t>(limit)]), nullptr);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(HudTest, ThePanelPlacesItsButtonsByColumn)
{
    struct Case {
        int cell;
        int level;
        engine::Vec2 upgrade; ///< offset from the fort; (0, 0) for none
        engine::Vec2 sell;
    };
    // The column is the cell index modulo 8, so 20 is in column 4 and 21 in column 5. In the outer
    // columns the upgrade button moves below the fort, and in column 7 the sell button changes to
    // the left.
    const Case cases[] = {
        {8, 1, {0, -75}, {75, 0}},   // column 0
        {12, 1, {-75, 0}, {75, 0}},  // an inner column
        {15, 1, {0, -75}, {-75, 0}}, // column 7
        {20, 2, {-75, 0}, {75, 0}},
        {21, 3, {0, 0}, {75, 0}},
    };
    // Runs past the five-second countdown, so the battle has started before the first fort is
    // tapped.
    wait(5.5);
    const SysFort* data = Sys::getInstance()->getFortById(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        MapGrid* grid = board()->getGridByIndex(c.cell);
        // The cells are chosen for their column and not for the map, so each is made buildable
        // before a fort is set on it.
        grid->setBuildable(true);
        ASSERT_TRUE(grid->setFort(1));
        for (int level = 1; level < c.level; ++level)
            fortOn(c.cell)->upgrade();
        tap(cellOnScreen(c.cell));
        FortGunMove* open = panel();
        ASSERT_NE(open, nullptr);
        // The panel stands centred on its fort, wherever the fort is.
        const engine::Vec2 fortAt = fortOn(c.cell)->getParent()->convertToWorldSpace(fortOn(c.cell)->getPosition());
        EXPECT_LT(centreOf(open).distance(fortAt), 0.5f);
        // Button positions count from the panel's lower left corner, so half its size is taken off
        // to get the offset from the fort.
        const engine::Vec2 middle{FortGunMove::kSize / 2, FortGunMove::kSize / 2};
        engine::Node* upgrade = open->getChildByTag(FortGunMove::kUpgradeTag);
        engine::Node* sell = open->getChildByTag(FortGunMove::kSellTag);
        ASSERT_NE(sell, nullptr);
        EXPECT_EQ(sell->getPosition() - middle, c.sell);
        EXPECT_EQ(labelOn(sell), std::to_string(Fort::sellGoldOf(data, c.level)));
        if (c.level == Fort::kMaxLevel) {
            EXPECT_EQ(upgrade, nullptr) << "only the sell button at the last level";
        } else {
            ASSERT_NE(upgrade, nullptr);
            EXPECT_EQ(upgrade->getPosition() - middle, c.upgrade);
            // At level 1 the label shows costs[1], the price of reaching level 2.
            EXPECT_EQ(labelOn(upgrade), std::to_string(data->costs[static_cast<std::size_t>(c.level)]));
        }
        // The panel must be gone before the next case, or panel() could return this one.
        tap(engine::Vec2(320, 700));
        EXPECT_EQ(panel(), nullptr) << "a tap elsewhere closes it";
    }
}

TEST_F(HudTest, PanelButtonsUpgradeAndSell)
{
    profile()->addGold(5000);
    wait(5.5);
    const int cell = freeCells().front();
    dragSlotTo(cell);
    const SysFort* data = Sys::getInstance()->getFortById(1);
    int gold = profile()->getGold();
    // Cleared after the drag, so that building the fort leaves no line among those compared at the
    // end.
    trace.lines.clear();

    tap(cellOnScreen(cell));
    ASSERT_NE(panel(), nullptr);
    tap(centreOf(panel()->getChildByTag(FortGunMove::kUpgradeTag)));
    wait(0.05);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(fortOn(cell)->getLevel(), 2);
    EXPECT_EQ(profile()->getGold(), gold - data->costs[1]);
    // Read again after the upgrade, so the refund is measured from the lowered balance.
    gold = profile()->getGold();

    tap(cellOnScreen(cell));
    ASSERT_NE(panel(), nullptr);
    tap(centreOf(panel()->getChildByTag(FortGunMove::kSellTag)));
    wait(0.05);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(fortOn(cell), nullptr);
    // The refund follows the fort's level at the time of the sale, which is 2 after the upgrade.
    const int refund = Fort::sellGoldOf(data, 2);
    EXPECT_EQ(profile()->getGold(), gold + refund);
    EXPECT_EQ(hud()->builtForts, 0);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"upgrade " + std::to_string(cell) + " 2",
                                                     "sell " + std::to_string(cell) + " " + std::to_string(refund)}));
}

TEST_F(HudTest, GoldIsGroupedInThrees)
{
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {345, "345"}, {1000, "1:000"}, {12345, "12:345"}, {1234567, "1:234:567"},
    };
    for (const auto& [gold, shown] : cases)
        EXPECT_EQ(BoardView::groupGold(gold), shown) << gold;
    // Adds the difference, so the balance ends at exactly 12345 whatever the profile started with.
    profile()->addGold(12345 - profile()->getGold());
    auto* label = dynamic_cast<engine::LabelAtlas*>(hud()->getChildByTag(BoardView::kGoldLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "12:345") << "the label follows every gold change";
}

TEST_F(HudTest, EnergyMapsOntoTheBar)
{
    // The pairs stand on both sides of two jumps: 40 gives 21.7 but 41 gives 51.675, and 60 gives
    // 62.6 but 61 gives 91.8175. The last pair checks that more than 100 still fills the bar just
    // once.
    const std::pair<float, float> cases[] = {{0, 0}, {40, 21.7f}, {41, 51.675f}, {60, 62.6f},
                                             {61, 91.8175f}, {100, 100}, {140, 100}};
    for (const auto& [energy, percent] : cases)
        EXPECT_NEAR(BoardView::energyPercent(energy), percent, 1e-3) << energy;
    hud()->RefreshEnergy(41);
    EXPECT_NEAR(dynamic_cast<engine::ui::LoadingBar*>(hud()->getWidgetByName("barMp"))->getPercent(), 51.675f, 1e-3);
}

TEST_F(HudTest, TheHitPointWarningShowsAt29PercentAndGoesAt30)
{
    // The limit lies just under 30: 29.9 warns and 30 does not. The list ends by going from 5 back
    // to 30, so the warning must also be taken down again.
    const std::pair<float, bool> cases[] = {{100, false}, {30, false}, {29.9f, true}, {29, true}, {5, true}, {30, false}};
    for (const auto& [percent, warned] : cases) {
        SCOPED_TRACE(percent);
        hud()->RefreshHp(percent);
        EXPECT_EQ(hud()->getChildByTag(BoardView::kHpWarningTag) != nullptr, warned);
        EXPECT_FLOAT_EQ(hud()->getHpPercent(), percent);
    }
}

TEST_F(HudTest, EveryTenthComboShowsTheBigBanner)
{
    // Before the countdown ends, so no kill of the battle mixes in.
    hud()->setCombNum(20);
    EXPECT_NE(hud()->getChildByTag(BoardView::kComboBannerTag), nullptr);
    wait(0.3);
    EXPECT_EQ(hud()->getChildByTag(BoardView::kComboBannerTag), nullptr) << "it shrinks away";
    // The number 21 is no multiple of ten, so only the small combo number changes and no banner
    // comes.
    hud()->setCombNum(21);
    EXPECT_EQ(hud()->getChildByTag(BoardView::kComboBannerTag), nullptr);
    auto* number = dynamic_cast<engine::LabelAtlas*>(hud()->getChildByTag(BoardView::kComboNumberTag));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "21");
    EXPECT_TRUE(number->isVisible());
    wait(2.9);
    EXPECT_TRUE(number->isVisible());
    // Together with the waits before, this is past four seconds from the last combo, which leaves
    // about a second for the fade after the three-second hold.
    wait(1.2);
    EXPECT_FALSE(number->isVisible()) << "it fades out three seconds after the last kill";
}

TEST_F(HudTest, TheSettingsButtonAndTheBackKeyOpenAndCloseTheSettings)
{
    tap(hud()->getWidgetByName("btSetting"));
    auto* settings = dynamic_cast<PopSetting*>(top());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->inBattle);
    EXPECT_TRUE(board()->isPaused());
    wait(0.7);
    // The back key takes one press a second by the wall clock, so the clock is moved by hand
    // before each press that should count.
    engine::Clock::advance(1);
    pressBack();
    wait(0.25);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_FALSE(board()->isPaused());
    // The clock has not been moved on since the last press, so this one is ignored even though no
    // window is open.
    pressBack();
    EXPECT_TRUE(PublicPopWin::openWins.empty()) << "one press a second";
    engine::Clock::advance(1);
    pressBack();
    // With nothing left to close, the same key opens the settings.
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSetting"});
}

} // namespace
} // namespace uitest
