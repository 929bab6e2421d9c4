/*
 * Opens the achievement list and the battle's cup notice as a player would and checks row order,
 * button states, gold and the saved profile. Each test first runs a scene, then raises a kill
 * counter through the shared profile, then opens a window and reads its fields. The order matters:
 * the list is compared with the profile's cup states, and the notice needs a live board if pausing
 * is to be seen. Taps go in as screen points, so they pass through the same touch handling as a
 * finger.
 */
#include "UiFixture.h"

#include "AchieveItem.h"
#include "BoardView.h"
#include "MapBoard.h"
#include "PopAchieveWin.h"
#include "PopReachAchieveWin.h"
#include "Sys.h"
#include "SysCup.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {
namespace {

class AchieveTest : public UiTest {
protected:
    static UserData* profile() { return UserData::getInstance(); }
    // Cup ids start at 1 while the profile's state vector starts at 0, so cup 4 is read as
    // getCups()[3].
    static const SysCup* cup(int id) { return Sys::getInstance()->getCupById(id); }

    /// Kills enough enemies of the cup's kind to reach it.
    static void reach(int cupId) { profile()->addKill(cup(cupId)->type, cup(cupId)->kills); }

    static PopAchieveWin* openList()
    {
        EXPECT_TRUE(PublicPopWin::showAchieveWin({}));
        // Lets the window settle before a test reads positions or taps. The cast below gives null
        // when something else is on top, which is why callers assert the result.
        wait(0.7);
        return dynamic_cast<PopAchieveWin*>(top());
    }

    static std::vector<int> listedCups(const PopAchieveWin* window)
    {
        std::vector<int> ids;
        for (const AchieveItem* row : window->rows)
            ids.push_back(row->cupId);
        return ids;
    }

    /// The profile as a new start of the game reads it from the folder.
    std::unique_ptr<UserData> savedProfile() const { return UserData::inspect(engine::FileUtils::getInstance()->getWritablePath()); }
};

TEST_F(AchieveTest, RowsComeReachedThenLockedThenClaimedAndSitAFixedGapApart)
{
    run(taggedScene(UIGlobal::kMainMenuTag));
    const int maxCup = Sys::getInstance()->getMaxCupsId();
    // Cup 4 is reached and states[3] is read below, so a table with fewer cups has to stop the
    // test here.
    ASSERT_GE(maxCup, 4);
    reach(2);
    // Each successful call moves the cup one state on, so two calls take cup 2 from locked through
    // reached to claimed.
    ASSERT_TRUE(profile()->setCup(2)) << "reached";
    ASSERT_TRUE(profile()->setCup(2)) << "claimed";
    reach(4);   // since the last look: only the counter says so

    PopAchieveWin* window = openList();
    ASSERT_NE(window, nullptr);
    // Taken after the list has opened, because cup 4 was known only by its kill counter until
    // then.
    const std::vector<int> states = profile()->getCups();
    EXPECT_EQ(states[3], AchieveItem::kReached) << "reached by the counter, listed as reached";
    // Ids rise within each group. With cup 4 reached, 1 and 3 locked and 2 claimed, the result is
    // 4, 1, 3, 2.
    std::vector<int> expected;
    for (int group : {AchieveItem::kReached, AchieveItem::kLocked, AchieveItem::kClaimed})
        for (int id = 1; id <= maxCup; ++id)
            if (states[static_cast<std::size_t>(id - 1)] == group)
                expected.push_back(id);
    EXPECT_EQ(listedCups(window), expected);
    EXPECT_EQ(window->rows.back()->cupId, 2) << "the claimed cup comes last";
    for (const AchieveItem* row : window->rows) {
        EXPECT_EQ(row->cupState, states[static_cast<std::size_t>(row->cupId - 1)]);
        EXPECT_EQ(row->receButton->isVisible(), row->cupState == AchieveItem::kReached) << row->cupId;
        EXPECT_EQ(row->receMark->isVisible(), row->cupState == AchieveItem::kClaimed) << row->cupId;
    }
    for (std::size_t i = 1; i < window->rows.size(); ++i)
        EXPECT_FLOAT_EQ(window->rows[i - 1]->getPositionY() - window->rows[i]->getPositionY(), PopAchieveWin::kRowGap);

    auto* list = window->find<engine::ui::ScrollView>("scroll_lay");
    const float listTop = list->getInnerContainerSize().height;
    // Positions grow upwards, so the inner container's height is its top edge and the difference
    // is the first row's distance from it.
    EXPECT_FLOAT_EQ(listTop - window->rows.front()->getPositionY(),
                    PopAchieveWin::kListHeight - PopAchieveWin::kRowsTop + PopAchieveWin::kRowGap);
    const AchieveItem* last = window->rows.back();
    EXPECT_GE(last->getPositionY() - last->getContentSize().height / 2, 0) << "the last row shows whole";
}

TEST_F(AchieveTest, AReachedCupIsClaimedOnceAndItsGoldCountedOnce)
{
    run(taggedScene(UIGlobal::kMainMenuTag));
    reach(1);
    const int gold = profile()->getGold();
    PopAchieveWin* window = openList();
    ASSERT_NE(window, nullptr);
    // Reached cups lead by rising id, so cup 1 is in front even if the same kills reach other
    // cups.
    AchieveItem* row = window->rows.front();
    ASSERT_EQ(row->cupId, 1);
    EXPECT_FALSE(row->receMark->isVisible());
    ASSERT_TRUE(row->receButton->isVisible());

    // The point is kept because the button hides after the first tap, and the second tap must land
    // on the same spot.
    const engine::Vec2 claim = centreOf(row->receButton);
    tap(claim);
    EXPECT_EQ(profile()->getGold(), gold + cup(1)->award);
    EXPECT_TRUE(row->receMark->isVisible()) << "the mark shows at once";
    EXPECT_FALSE(row->receButton->isVisible());
    tap(claim);
    // Calling the handler directly passes by the hidden button, so the row itself has to refuse
    // the second claim.
    row->receBtnClick();
    EXPECT_EQ(profile()->getGold(), gold + cup(1)->award) << "a second claim gives nothing";

    // Read back from the folder, which shows that the claim was written out and not just held in
    // memory.
    const std::unique_ptr<UserData> saved = savedProfile();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getGold(), gold + cup(1)->award);
    EXPECT_EQ(saved->getCups()[0], AchieveItem::kClaimed);

    tap(window->find<engine::ui::Widget>("Btn_close"));
    wait(0.25);
    window = openList();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rows.back()->cupId, 1) << "claimed, it now closes the list";
    EXPECT_FALSE(window->rows.back()->receButton->isVisible());
}

TEST_F(AchieveTest, TheBattleNoticeShowsTheCupAndATapAnywhereResumesTheBattle)
{
    run(BoardView::scene(1, 1, 1));
    ASSERT_TRUE(PublicPopWin::showReachAchieveWin(1, {}));
    auto* notice = dynamic_cast<PopReachAchieveWin*>(top());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(MapBoard::getInstance()->isPaused());
    auto* background = notice->find<engine::ui::Layout>("winbg");
    EXPECT_EQ(background->getBackGroundImage().name, PopReachAchieveWin::kBackground);
    EXPECT_EQ(notice->find<engine::ui::ImageView>("enemy_num")->getImage().name,
              "achnum_" + std::to_string(cup(1)->kills) + ".png");
    EXPECT_EQ(notice->mask, nullptr);

    tap(engine::Vec2(600, 100));
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_FALSE(MapBoard::getInstance()->isPaused());
    // One event for opening and one for closing, in that order; a second close event would fail
    // here.
    EXPECT_EQ(events, (std::vector<std::string>{"OpenNoGridWinEvent", "CloseWinEvent"}));
}

TEST_F(AchieveTest, ANoticeForAnUnknownCupIsNotShown)
{
    run(taggedScene(UIGlobal::kBattleTag));
    // One past the highest id has no cup, so the call must refuse before it registers a window or
    // sends an event.
    EXPECT_FALSE(PublicPopWin::showReachAchieveWin(Sys::getInstance()->getMaxCupsId() + 1, {}));
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace uitest
