/*
 * Tests the main menu's scene markers and the level selection that opens from them. Progress is
 * written to the shared UserData first and MainView::scene builds the menu afterwards, because the
 * markers and the scene to play next follow from the stars. The helpers read the outcome from the
 * node tree under UIGlobal::mainView and from the top of PublicPopWin::openWins. The tests then
 * compare which markers and stage buttons are shown, open and starred, what the progress figures
 * say, and where taps lead.
 */
#include "../ui/UiFixture.h"

#include "CheckPoint.h"
#include "MainView.h"
#include "PopSelectView.h"
#include "PopStartGameView.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"

#include <array>

namespace uitest {
namespace {

constexpr int kSceneCount = MainView::kSceneCount;

// Collects the markers among the root node's direct children, in child order. The result is empty
// when the current main view is missing or is not a MainView. The pointers are borrowed from the
// menu, so fetch them again after a scene change.
std::vector<CheckPoint*> markers()
{
    std::vector<CheckPoint*> found;
    auto* view = dynamic_cast<MainView*>(UIGlobal::mainView);
    if (!view || !view->rootNode)
        return found;
    for (engine::Node* child : view->rootNode->getChildren())
        if (auto* marker = dynamic_cast<CheckPoint*>(child))
            found.push_back(marker);
    return found;
}

/// The hand and the fire are the marker's only moving parts.
bool hasHand(const CheckPoint* marker)
{
    // The hand is recognised by its place, not by a name, so this depends on CheckPoint putting it
    // at exactly these constants.
    for (const engine::Node* child : marker->getChildren())
        if (child->getPosition() == engine::Vec2(CheckPoint::kHandX, CheckPoint::kHandY))
            return true;
    return false;
}

bool hasFire(const CheckPoint* marker) { return BaseUI::seekNodeByName(const_cast<CheckPoint*>(marker), "logoFire"); }

// The number of stages differs between scenes, so the inner limit comes from the profile. Call
// this before the menu is built.
void starEveryStage(int stars)
{
    UserData* profile = UserData::getInstance();
    for (int scene = 1; scene <= kSceneCount; ++scene)
        for (int stage = 1; stage <= profile->getMapCnt(scene); ++stage)
            profile->setMapStar(scene, stage, stars);
}

// Looks at the topmost window only: null means that none is open or that another kind lies on top.
PopSelectView* selection()
{
    return PublicPopWin::openWins.empty() ? nullptr : dynamic_cast<PopSelectView*>(PublicPopWin::openWins.back());
}

engine::ui::Widget* stageButton(PopSelectView* view, int stage)
{
    return view->find<engine::ui::Widget>("check_" + std::to_string(stage));
}

// Each star is one child of the holder node, so the child count is the number of stars. A missing
// holder gives -1, which cannot be mistaken for a stage with 0 stars.
int starsOn(PopSelectView* view, int stage)
{
    engine::Node* holder = BaseUI::seekNodeByName(stageButton(view, stage), "starNode_" + std::to_string(stage));
    return holder ? static_cast<int>(holder->getChildrenCount()) : -1;
}

std::string progressText(PopSelectView* view)
{
    return view->find<engine::ui::TextBMFont>("progress_label")->getString();
}

float progressPercent(PopSelectView* view)
{
    return view->find<engine::ui::LoadingBar>("LoadingBar_1")->getPercent();
}

TEST_F(UiTest, NewPlayerSeesOneBurningMarkerWithTheHand)
{
    run(MainView::scene(false, 0));
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    const std::vector<CheckPoint*> shown = markers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->sceneId, 1);
    EXPECT_TRUE(shown[0]->isCurrent);
    EXPECT_EQ(shown[0]->getTag(), MainView::kFirstMarkerTag);
    EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(280, 337));
    EXPECT_TRUE(hasHand(shown[0]));
    EXPECT_TRUE(hasFire(shown[0]));
    for (const char* name : {"Btn_star", "Btn_settings", "btnChejiang"})
        EXPECT_NE(UIGlobal::mainView->find<engine::ui::Widget>(name), nullptr) << name;
}

TEST_F(UiTest, EveryStageStarredShowsTenMarkersAndNoneCurrent)
{
    starEveryStage(3);
    // With nothing left to play the next scene is one past the last, so no marker's id can match
    // it and none is current.
    ASSERT_EQ(UserData::getInstance()->getNextSceneId(), kSceneCount + 1);
    run(MainView::scene(false, 0));
    const std::vector<CheckPoint*> shown = markers();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kSceneCount));
    // Ordered by scene id, starting at 1; the lookup below uses sceneId - 1, so the order of the
    // children does not matter.
    const std::array<engine::Vec2, kSceneCount> centres = {{{280, 337}, {150, 458}, {355, 528}, {570, 625}, {361, 711},
                                                           {487, 820}, {490, 975}, {359, 922}, {204, 781}, {218, 972}}};
    for (CheckPoint* marker : shown) {
        SCOPED_TRACE(marker->sceneId);
        EXPECT_FALSE(marker->isCurrent);
        EXPECT_FALSE(hasHand(marker));
        EXPECT_FALSE(hasFire(marker));
        EXPECT_EQ(marker->getPosition(), centres[static_cast<std::size_t>(marker->sceneId - 1)]);
    }
}

TEST_F(UiTest, MarkersUpToTheNextSceneAndOnlyItBurns)
{
    UserData* profile = UserData::getInstance();
    // One star per stage is enough to clear a scene. Scenes 1 to 3 are cleared here, so four
    // markers appear and the fourth is the current one.
    for (int scene = 1; scene <= 3; ++scene)
        for (int stage = 1; stage <= profile->getMapCnt(scene); ++stage)
            profile->setMapStar(scene, stage, 1);
    run(MainView::scene(false, 0));
    const std::vector<CheckPoint*> shown = markers();
    ASSERT_EQ(shown.size(), 4u);
    for (CheckPoint* marker : shown)
        EXPECT_EQ(marker->isCurrent, marker->sceneId == 4) << marker->sceneId;
}

TEST_F(UiTest, TouchingAMarkerOpensItsLevelSelection)
{
    run(MainView::scene(false, 0));
    tap(markers().at(0));
    PopSelectView* view = selection();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sceneId, 1);
    EXPECT_EQ(view->getName(), "SelectView");
    EXPECT_EQ(view->getParent(), UIGlobal::mainView);
}

TEST_F(UiTest, PlayAgainReopensLevelSelectionOfTheNextScene)
{
    struct Case {
        const char* name;
        int starredScenes;
        int expectedScene;
    };
    // The cases share one profile and run with growing progress, 0, 2 and then all scenes starred.
    // Put in another order, stars from a later case would leak into the new player's. In the last
    // case the next scene lies past the end, and the selection has to fall back to the last scene.
    for (const Case& c : {Case{"new player", 0, 1}, Case{"two scenes cleared", 2, 3}, Case{"all cleared", kSceneCount, kSceneCount}}) {
        SCOPED_TRACE(c.name);
        UserData* profile = UserData::getInstance();
        for (int scene = 1; scene <= c.starredScenes; ++scene)
            for (int stage = 1; stage <= profile->getMapCnt(scene); ++stage)
                profile->setMapStar(scene, stage, 2);
        // Set before the menu is built, which uses the flag up: it must be false again afterwards,
        // or the next visit to the menu would reopen the selection too.
        UIGlobal::againGame = true;
        engine::Scene* menu = MainView::scene(false, 0);
        // On the first pass no scene is running yet, so the director has to be started; later
        // passes replace the running menu.
        if (director()->getRunningScene())
            director()->replaceScene(menu);
        else
            director()->runWithScene(menu);
        // A tick of zero length lets the scene change take effect without moving any animation on.
        director()->tick(0);
        EXPECT_FALSE(UIGlobal::againGame);
        ASSERT_NE(selection(), nullptr);
        EXPECT_EQ(selection()->sceneId, c.expectedScene);
    }
}

TEST_F(UiTest, NewPlayersSceneOneHasTwoStagesAndOnlyTheFirstIsOpen)
{
    run(MainView::scene(false, 0));
    ASSERT_TRUE(PublicPopWin::showSelectView(1, {}));
    PopSelectView* view = selection();
    ASSERT_NE(view, nullptr);
    // The view has kMaxStages buttons whatever the scene, and those beyond its stage count are
    // hidden.
    for (int stage = 1; stage <= PopSelectView::kMaxStages; ++stage)
        EXPECT_EQ(stageButton(view, stage)->isVisible(), stage <= 2) << stage;
    EXPECT_TRUE(stageButton(view, 1)->isBright());
    EXPECT_FALSE(stageButton(view, 2)->isBright());
    EXPECT_FALSE(stageButton(view, 2)->isTouchEnabled());
    EXPECT_EQ(starsOn(view, 1), 0);
    // Two stages of three stars each make 6 the most that can be earned.
    EXPECT_EQ(progressText(view), "0/6");
    EXPECT_FLOAT_EQ(progressPercent(view), 0);
    EXPECT_EQ(view->find<engine::ui::TextBMFont>("sceneId")->getString(), "1");

    wait(1);
    // The locked stage goes first, while the selection is still the only window, so any reaction
    // would show up in the list of open names.
    tap(stageButton(view, 2));
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSelectView"}) << "a locked stage does not react";
    tap(stageButton(view, 1));
    auto* start = dynamic_cast<PopStartGameView*>(top());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->sceneId, 1);
    EXPECT_EQ(start->stageId, 1);
}

struct StageCase {
    const char* name;
    int scene;
    // Stars by stage, the first entry being stage 1. There must be one entry for each visible
    // stage, since the test indexes this list by stage.
    std::vector<int> stars;
    int visible;
    std::string label;
    float percent;
};

class StageButtons : public UiTest, public testing::WithParamInterface<StageCase> {};

TEST_P(StageButtons, ShowStarsProgressAndTheStageToPlay)
{
    const StageCase& c = GetParam();
    for (std::size_t i = 0; i < c.stars.size(); ++i)
        UserData::getInstance()->setMapStar(c.scene, static_cast<int>(i) + 1, c.stars[i]);
    run(MainView::scene(false, 0));
    ASSERT_TRUE(PublicPopWin::showSelectView(c.scene, {}));
    PopSelectView* view = selection();
    ASSERT_NE(view, nullptr);
    // Stages up to this one are open, whether already starred or next in line; later ones are
    // dimmed and must show no stars.
    const int next = UserData::getInstance()->getNextMapId(c.scene);
    for (int stage = 1; stage <= PopSelectView::kMaxStages; ++stage) {
        SCOPED_TRACE(stage);
        engine::ui::Widget* button = stageButton(view, stage);
        EXPECT_EQ(button->isVisible(), stage <= c.visible);
        // Hidden buttons have no entry in the star list, so the checks below must not be reached
        // for them.
        if (stage > c.visible)
            continue;
        EXPECT_EQ(button->isBright(), stage <= next);
        EXPECT_EQ(starsOn(view, stage), stage <= next ? c.stars[static_cast<std::size_t>(stage - 1)] : 0);
    }
    EXPECT_EQ(progressText(view), c.label);
    // A third of 100 has no exact float value, hence the tolerance.
    EXPECT_NEAR(progressPercent(view), c.percent, 1e-3);
}

// The label is stars earned over three per stage: 3 + 2 + 1 = 6 of 6 * 3 = 18 for scene two, which
// is 33.3 percent.
INSTANTIATE_TEST_SUITE_P(Scenes, StageButtons,
                         testing::Values(StageCase{"FullScene", 3, {3, 3, 3, 3, 3, 3, 3, 3}, 8, "24/24", 100},
                                         StageCase{"SceneTwoHalfWay", 2, {3, 2, 1, 0, 0, 0}, 6, "6/18", 100.0f / 3},
                                         StageCase{"SceneOneCleared", 1, {1, 2}, 2, "3/6", 50}),
                         [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, StarsSitCentredOnTheStageButton)
{
    UserData::getInstance()->setMapStar(1, 1, 2);
    UserData::getInstance()->setMapStar(1, 2, 3);
    run(MainView::scene(false, 0));
    ASSERT_TRUE(PublicPopWin::showSelectView(1, {}));
    PopSelectView* view = selection();
    // Stars stand 30 apart around x = 48: two sit at 48 - 15 and 48 + 15, three at 18, 48 and 78.
    const std::vector<std::vector<float>> expected = {{33, 63}, {18, 48, 78}};
    for (int stage = 1; stage <= 2; ++stage) {
        engine::Node* holder = BaseUI::seekNodeByName(stageButton(view, stage), "starNode_" + std::to_string(stage));
        ASSERT_NE(holder, nullptr);
        std::vector<float> xs;
        for (engine::Node* star : holder->getChildren())
            xs.push_back(star->getPositionX());
        EXPECT_EQ(xs, expected[static_cast<std::size_t>(stage - 1)]) << stage;
    }
}

TEST_F(UiTest, SelectionBackLeadsToTheMenuAndCloseJustCloses)
{
    run(MainView::scene(false, 0));
    ASSERT_TRUE(PublicPopWin::showSelectView(1, {}));
    wait(1);
    tapGuideAway();
    tap(selection()->find<engine::ui::Widget>("closeBtn"));
    wait(0.5);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(events.back(), GameEvent::CloseWinEvent);

    // Kept to compare addresses: the back button leads to a newly built menu with the same tag,
    // while closing leaves the running scene alone.
    engine::Scene* menu = director()->getRunningScene();
    ASSERT_TRUE(PublicPopWin::showSelectView(1, {}));
    wait(1);
    tapGuideAway();
    tap(selection()->find<engine::ui::Widget>("back_btn"));
    director()->tick(0);
    EXPECT_NE(director()->getRunningScene(), menu);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

} // namespace
} // namespace uitest
