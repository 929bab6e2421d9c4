/*
 * Ends battles with chosen numbers and walks through the windows that follow, checking the figures
 * shown, the stars saved and the place each exit leads to. A win opens a gold window, then a star
 * window, then the success window, with Btn_confirm leading from one to the next. The stars are
 * booked before the first of these opens, so the windows report what the profile already holds. A
 * defeat opens a single window and books nothing. Both outcomes end at the menu, which opens the
 * stage selection or stays bare depending on the button used.
 */
#include "ResultFixture.h"

#include "BoardView.h"
#include "MainView.h"
#include "PopFailedWin.h"
#include "PopGainView.h"
#include "PopSelectView.h"
#include "PopStartGameView.h"
#include "PopSuccessWin.h"
#include "UIGlobal.h"

#include <algorithm>

namespace uitest {
namespace {

// The input of one win and what the success window must make of it. The percentages are the label
// texts without a percent sign.
struct GradeCase {
    const char* name;
    BattleNumbers numbers;
    int grade;
    const char* letter;
    std::string hpPercent;
    std::string killPercent;
};

class ResultFigures : public ResultTest, public testing::WithParamInterface<GradeCase> {};

TEST_P(ResultFigures, FromTheBattlesNumbers)
{
    const GradeCase& c = GetParam();
    MapBoard* board = battle(1, 1);
    ASSERT_NE(board, nullptr);
    win(board, c.numbers);
    // A tenth of the gold per star, cut to a whole number: 200 gold at grade 3 adds 60, so the
    // window must show 260.
    const int bonus = static_cast<int>(c.numbers.gold * 0.1 * c.grade);

    ASSERT_EQ(openNames(), std::vector<std::string>{"PopGainView"});
    wait(1);
    EXPECT_EQ(label("glod_fnt"), std::to_string(c.numbers.gold + bonus)) << "the gold has rolled in";
    EXPECT_TRUE(shown("glod_img"));
    EXPECT_FALSE(shown("star"));
    EXPECT_EQ(profileOnDisk()->getMapStar(1, 1), c.grade) << "booked and saved before the first window";

    press("Btn_confirm");
    // The gold window stays open under the star window, hence the same name twice.
    ASSERT_EQ(openNames(), (std::vector<std::string>{"PopGainView", "PopGainView"}));
    EXPECT_EQ(label("glod_fnt"), std::to_string(c.grade));
    EXPECT_TRUE(shown("star"));
    EXPECT_FALSE(shown("glod_img"));

    press("Btn_confirm");
    auto* success = dynamic_cast<PopSuccessWin*>(top());
    ASSERT_NE(success, nullptr);
    wait(1);
    EXPECT_EQ(success->result.grade, c.grade);
    EXPECT_EQ(label("hp_fnt"), c.hpPercent);
    EXPECT_EQ(label("kill_fnt"), c.killPercent);
    EXPECT_EQ(label("glod_fnt"), std::to_string(c.numbers.gold + bonus));
    for (const char* letter : {"A", "S", "B"})
        EXPECT_EQ(shown(letter), std::string(letter) == c.letter) << letter;
    // The star_ pictures add up while the success_ pictures exclude each other: grade 2 shows
    // star_1 and star_2, but success_2 alone.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(shown(("star_" + std::to_string(i)).c_str()), i <= c.grade) << i;
        EXPECT_EQ(shown(("success_" + std::to_string(i)).c_str()), i == c.grade) << i;
    }
    EXPECT_FALSE(shown("Btn_repeat"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"startLevel", "finishLevel"}));
}

// The bounds belong to the lower grade: with every kill made, 950 of 1000 hp gives grade 2 and 850
// gives grade 1. Kills beyond the counted enemies are capped, so 12 of 10 still reads 100.
INSTANTIATE_TEST_SUITE_P(
    Grades, ResultFigures,
    testing::Values(GradeCase{"Flawless", {1000, 1000, 10, 10, 200}, 3, "S", "100", "100"},
                    GradeCase{"ExactlyPoint95", {950, 1000, 10, 10, 200}, 2, "A", "95", "100"},
                    GradeCase{"ExactlyPoint85", {850, 1000, 10, 10, 200}, 1, "B", "85", "100"},
                    GradeCase{"MoreKillsThanCounted", {1000, 1000, 12, 10, 90}, 3, "S", "100", "100"},
                    GradeCase{"HalfAndHalf", {500, 1000, 5, 10, 40}, 1, "B", "50", "50"}),
    [](const testing::TestParamInfo<GradeCase>& info) { return std::string(info.param.name); });

TEST_F(ResultTest, FirstClearOfStageOneGoesStraightToTheNextSelection)
{
    win(battle(1, 1), {1000, 1000, 10, 10, 120});
    press("Btn_confirm");
    press("Btn_confirm");
    press("Btn_next");
    // One more frame brings the menu scene in, and the selection can be looked for after that.
    director()->tick(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_FALSE(UIGlobal::againGame) << "the menu took it";
    auto* selection = dynamic_cast<PopSelectView*>(top());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->sceneId, 1);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSelectView"});
    EXPECT_TRUE(selection->find<engine::ui::Widget>("check_2")->isBright()) << "stage 2 is open now";
}

// The same win on stage 1-2, with storedStars already booked there. A value of 0 makes it a first
// clear.
struct StageTwoCase {
    const char* name;
    int storedStars;
    bool firstClear;
    const char* gold;
    const char* stars;
};

class StageTwoResults : public ResultTest, public testing::WithParamInterface<StageTwoCase> {};

TEST_P(StageTwoResults, FirstClearBringsTheHeatFortAReplayDoesNot)
{
    const StageTwoCase& c = GetParam();
    UserData::getInstance()->setMapStar(1, 1, 3);
    UserData::getInstance()->setMapStar(1, 2, c.storedStars);
    MapBoard* board = battle(1, 2);
    // 900 of 1000 hp with every kill is grade 2. On a first clear that pays 100 + 20 gold; against
    // 3 stored stars it improves nothing, so the gold stays 100 and the stars stay 3.
    win(board, {900, 1000, 10, 10, 100});
    // The board names a result stage of 1-2 for a first clear, and must not do so for a replay.
    EXPECT_EQ(board->resultSceneId == 1 && board->resultStageId == 2, c.firstClear);
    wait(1);
    EXPECT_EQ(label("glod_fnt"), c.gold) << "a replay that beats nothing pays no bonus";
    press("Btn_confirm");
    EXPECT_EQ(label("glod_fnt"), c.stars) << "the stars now stored";
    press("Btn_confirm");
    ASSERT_NE(dynamic_cast<PopSuccessWin*>(top()), nullptr);
    const std::vector<int> equipped = UserData::getInstance()->getFortsEquips();
    EXPECT_EQ(std::count(equipped.begin(), equipped.end(), 2), c.firstClear ? 1 : 0);
    press("Btn_next");
    // Newly earned items may be announced here, and their windows must be answered before the menu
    // can open its selection.
    dismissNotices();
    director()->tick(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    auto* selection = dynamic_cast<PopSelectView*>(top());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->sceneId, 2);
}

INSTANTIATE_TEST_SUITE_P(Clears, StageTwoResults,
                         testing::Values(StageTwoCase{"FirstClear", 0, true, "120", "2"},
                                         StageTwoCase{"Replay", 3, false, "100", "3"}),
                         [](const testing::TestParamInfo<StageTwoCase>& info) { return std::string(info.param.name); });

TEST_F(ResultTest, SuccessBackGoesToTheMenuWithoutSelection)
{
    win(battle(1, 1), {1000, 1000, 10, 10, 50});
    press("Btn_confirm");
    press("Btn_confirm");
    press("Btn_back");
    wait(0.6);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_FALSE(UIGlobal::againGame);
}

TEST_F(ResultTest, DefeatRetriesTheSameStageThroughSelection)
{
    UserData::getInstance()->setMapStar(1, 1, 2);
    battle(1, 2)->showGameOver(true);
    ASSERT_EQ(openNames(), std::vector<std::string>{"PopFailedWin"});
    EXPECT_EQ(host.calls.back(), "finishLevel");
    wait(1);
    // This tap goes to a point on the screen instead of a named button, and it leads to the retry.
    tap(engine::Vec2{320, 700});
    wait(0.3);
    director()->tick(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    auto* selection = dynamic_cast<PopSelectView*>(top());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->sceneId, 1);
    // The retry stops at the selection of scene 1, so the stage has to be picked and confirmed
    // again before the battle scene returns.
    press("check_2");
    ASSERT_NE(dynamic_cast<PopStartGameView*>(top()), nullptr);
    press("Btn_confirm");
    director()->tick(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), BoardView::kSceneTag);
    ASSERT_NE(MapBoard::getInstance(), nullptr);
    EXPECT_EQ(MapBoard::getInstance()->mapId, 12);
    EXPECT_EQ(profileOnDisk()->getMapStar(1, 2), 0) << "a defeat books nothing";
}

TEST_F(ResultTest, DefeatsEquipmentBarBackLeavesSelectionClosed)
{
    battle(1, 1)->showGameOver(true);
    wait(1);
    // Unlike the tap that retries, this button returns to the menu with no selection opened.
    auto* back = top()->find<engine::ui::Widget>("Btn_back");
    ASSERT_NE(back, nullptr);
    tap(back);
    director()->tick(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

} // namespace
} // namespace uitest
