/*
 * Plays the newcomer's guide through a battle of stage 1-1 and checks which step is up, whether
 * the battle stands still and which HUD controls answer. A repeating guide check, scheduled before
 * a scene runs, moves the steps on while the tests let time pass. The helpers build on one
 * another: startFirstBattle has to come before reachBuildStep, which begins with the tap that ends
 * the aiming step. Guide, HUD and board are looked up through globals at the moment of use, so the
 * lookups follow a change of scene.
 */
#include "UiFixture.h"

#include "BoardView.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "NewbieGuide.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <string>
#include <vector>

namespace uitest {
namespace {

// A new player's first battle, with the guide's check running as the launch schedules it.
class NewbieGuideTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        NewbieGuide* guide = NewbieGuide::getInstance();
        // The check runs ten times a second, so the 0.2 s added to the build delay further down
        // leaves room for about two checks once the delay is over.
        director()->getScheduler()->schedule([guide](float dt) { guide->checkOrder(dt); }, guide, 0.1f,
                                             engine::REPEAT_FOREVER, 0, false, "NewbieGuide::checkOrder");
    }

    static NewbieGuide* guide() { return NewbieGuide::getInstance(); }
    static BoardView* hud() { return UIGlobal::boardView; }
    static MapBoard* board() { return MapBoard::getInstance(); }
    // The layer object outlives a battle, so being attached to a parent is what counts as shown.
    static bool guideShown() { return guide()->getGuideLayer()->getParent() != nullptr; }

    /// Goes to `scene` and lets the fade-free change happen.
    static void show(engine::Scene* scene)
    {
        // A fatal assertion returns from this helper alone; the calling test carries on.
        ASSERT_NE(scene, nullptr);
        // Replacing needs a running scene, and the first scene of a test has none to replace.
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        wait(0.2);
    }

    /// Stage 1-1 past its countdown: the aiming step is up.
    static void startFirstBattle()
    {
        show(BoardView::scene(1, 1, 1));
        // With the 0.2 s spent in show, 5.4 s have passed when the step is read.
        wait(5.2);
        ASSERT_EQ(guide()->currentStep(), NewbieGuide::kAimGun);
    }

    /// A tap on the shade ends the aiming step; five seconds on, the building step.
    static void reachBuildStep()
    {
        tap(engine::Vec2(320, 800));
        ASSERT_EQ(guide()->currentStep(), "");
        wait(NewbieGuide::kBuildDelay + 0.2);
        ASSERT_EQ(guide()->currentStep(), NewbieGuide::kBuildFort);
    }

    // The position is given in the parent's space, so the parent converts it; converting through
    // the cell would count its offset twice.
    static engine::Vec2 cellCentre(int index)
    {
        MapGrid* cell = board()->getGridByIndex(index);
        return cell->getParent()->convertToWorldSpace(cell->getPosition());
    }

    // Calls the HUD's build stages directly, in the order of a real drag, so the state of the fort
    // button has no part in the result.
    static void dragFortTo(int cell)
    {
        hud()->startBuild(1);
        hud()->FrotGunMovPos(cellCentre(cell));
        hud()->finishBuild(cellCentre(cell));
    }

    // Counts log entries that begin with playEffect and name the error sound. The log keeps
    // growing, so callers compare with a count taken earlier.
    static int errorSounds()
    {
        const auto& calls = engine::AudioEngine::getInstance()->recording()->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find("playEffect") == 0 && call.find("cuowu") != std::string::npos;
        }));
    }
};

TEST_F(NewbieGuideTest, TheAimingStepPausesTheBattleUntilATap)
{
    startFirstBattle();
    EXPECT_TRUE(guideShown());
    EXPECT_GT(hud()->isBoardPause(), 0);
    EXPECT_TRUE(board()->isPaused());
    // The shade takes the touch: the HUD's buttons under it stay as they were.
    tap(hud()->getWidgetByName("btPause"));
    EXPECT_FALSE(guideShown());
    EXPECT_EQ(hud()->isBoardPause(), 0);
    EXPECT_FALSE(board()->isPaused());
}

TEST_F(NewbieGuideTest, BuildingOnlyOnTheGuideCellAWrongCellSoundsTheError)
{
    startFirstBattle();
    reachBuildStep();
    EXPECT_TRUE(board()->isPaused());
    EXPECT_FALSE(hud()->buildAllowed);
    EXPECT_FALSE(hud()->getWidgetByName("btPause")->isTouchEnabled());
    EXPECT_TRUE(hud()->getWidgetByName("btFortBg_1")->isTouchEnabled());
    // The cell itself would accept a fort, so the refusal below comes from the guide and not from
    // the grid.
    ASSERT_TRUE(board()->getGridByIndex(26)->enableBuild());

    const int before = errorSounds();
    dragFortTo(26);
    EXPECT_EQ(board()->getGridByIndex(26)->getFort(), nullptr);
    EXPECT_EQ(errorSounds(), before + 1);
    // A wrong drop leaves step and pause as they were, which lets the next drag still complete the
    // step.
    EXPECT_EQ(guide()->currentStep(), NewbieGuide::kBuildFort);
    EXPECT_TRUE(board()->isPaused());

    dragFortTo(NewbieGuide::kGuideCell);
    EXPECT_NE(board()->getGridByIndex(NewbieGuide::kGuideCell)->getFort(), nullptr);
    EXPECT_EQ(guide()->currentStep(), "");
    EXPECT_FALSE(guideShown());
    EXPECT_TRUE(hud()->buildAllowed);
    EXPECT_FALSE(board()->isPaused());
    EXPECT_TRUE(hud()->getWidgetByName("btPause")->isTouchEnabled());
    // The prop stays out, waiting for its notice.
    EXPECT_TRUE(hud()->propButton(NewbieGuide::kGuideProp)->isVisible());
    EXPECT_FALSE(hud()->propButton(NewbieGuide::kGuideProp)->isTouchEnabled());
}

TEST_F(NewbieGuideTest, AFortAlreadyOnTheGuideCellSkipsTheBuildingStepWithoutLockingTheBattle)
{
    startFirstBattle();
    // The tap is made here because reachBuildStep would assert the very step that must not appear.
    tap(engine::Vec2(320, 800));
    // The fort has to stand before the build delay runs out, since the guide looks at the cell
    // when the step falls due.
    ASSERT_TRUE(hud()->CreateFrotGun(NewbieGuide::kGuideCell, 1));
    wait(NewbieGuide::kBuildDelay + 0.2);
    EXPECT_EQ(guide()->currentStep(), "");
    EXPECT_FALSE(board()->isPaused());
    EXPECT_TRUE(hud()->buildAllowed);
    // The air strike still comes with its notice in the next wave.
    EXPECT_TRUE(hud()->propButton(NewbieGuide::kGuideProp)->isVisible());
}

TEST_F(NewbieGuideTest, LeavingTheBattleMidStepTakesTheGuideAway)
{
    // The second pass starts from the main menu scene the first one left running, so it also shows
    // that the guide works again after being taken away.
    for (bool building : {false, true}) {
        SCOPED_TRACE(building ? "during the building step" : "during the aiming step");
        startFirstBattle();
        if (building)
            reachBuildStep();
        show(taggedScene(UIGlobal::kMainMenuTag));
        EXPECT_FALSE(guideShown());
        EXPECT_EQ(guide()->getGuideLayer()->getChildrenCount(), 0u);
        EXPECT_EQ(guide()->currentStep(), "");
        // Nothing the left battle set up comes back later.
        wait(NewbieGuide::kBuildDelay + 1);
        // The wait outlasts the build delay, so a timer left over from the battle would have
        // brought the building step up by now.
        EXPECT_FALSE(guideShown());
        // Sent by hand to wake a listener the left battle might still have; the step must stay
        // empty.
        GameEvent::dispatch(GameEvent::onGuideDone);
        EXPECT_EQ(guide()->currentStep(), "");
    }
}

TEST_F(NewbieGuideTest, ALostFirstStageShowsTheGuideAgainWhenReplayed)
{
    startFirstBattle();
    tap(engine::Vec2(320, 800));
    // One point more than the remaining health, enough to lose the battle.
    board()->hurt(board()->hp + 1);
    ASSERT_EQ(openNames(), std::vector<std::string>{"PopFailedWin"});
    // The stage still counts as the next one to play, the state in which the guide is expected to
    // return.
    ASSERT_EQ(UserData::getInstance()->getNextMapId(1), 1);

    // The defeat window leads back to level selection over a new main menu, the guide on it.
    wait(1);
    tap(engine::Vec2(320, 700));
    wait(0.3);
    director()->tick(0);
    wait(0.5);
    ASSERT_EQ(director()->getRunningScene()->getTag(), UIGlobal::kMainMenuTag);
    ASSERT_EQ(openNames(), std::vector<std::string>{"PopSelectView"});
    EXPECT_EQ(guide()->currentStep(), NewbieGuide::kSelectStage);
    EXPECT_TRUE(guideShown());
    tap(engine::Vec2(320, 800));
    EXPECT_FALSE(guideShown());

    show(BoardView::scene(1, 1, 1));
    wait(5.2);
    EXPECT_EQ(guide()->currentStep(), NewbieGuide::kAimGun);
    EXPECT_TRUE(guideShown());
}

TEST_F(NewbieGuideTest, SilentOnceTheFirstStageIsWon)
{
    // The win is recorded before the battle opens, so the guide finds it at its first check.
    UserData::getInstance()->setMapStar(1, 1, 3);
    show(BoardView::scene(1, 1, 1));
    wait(5.5);
    EXPECT_EQ(guide()->currentStep(), "");
    // Level selection is the other place where the guide appears for a new player, so it is tried
    // as well.
    ASSERT_TRUE(PublicPopWin::showSelectView(1, {}));
    EXPECT_FALSE(guideShown());
}

} // namespace
} // namespace uitest
