/*
 * Opens the game's pop-up windows through PublicPopWin and follows them from the drop-in to the
 * close by button, touch or back key. A window shown this way enters openWins, raises an open
 * event and leaves a trace line; closing it undoes the listing and raises CloseWinEvent. The tests
 * read those shared logs, so they clear them wherever earlier entries would spoil an exact
 * comparison. A scene has to run before a window is shown, and time has to pass before a moving
 * window can be measured or pressed.
 */
#include "UiFixture.h"

#include "BaseUI.h"
#include "BoardView.h"
#include "LoadingScene.h"
#include "MapBoard.h"
#include "PopExitView.h"
#include "PopSetting.h"
#include "PopSuccessWin.h"
#include "PopUnlockView.h"
#include "Sys.h"
#include "SysMap.h"
#include "UIGlobal.h"

#include "engine/base/Create.h"
#include "engine/content/LayerColor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TextBMFont.h"

#include <functional>

namespace uitest {
namespace {

// Tag for tests in which the kind of scene plays no part; finding it again later also proves that
// no scene change took place.
constexpr int kPlainTag = 3;

// One row of expectations: operation labels a failure, show opens the window, and window and event
// are the class name and the announcement that must follow.
struct ShowCase {
    const char* operation;
    std::function<bool()> show;
    const char* window;
    const char* event;
};

// Serves two tests, one in which these calls must succeed and one in which the same calls must
// fail. Success, defeat and reached-achievement windows are expected to use the second kind of
// announcement.
std::vector<ShowCase> showCases()
{
    const char* open = GameEvent::OpenWinEvent;
    const char* noGrid = GameEvent::OpenNoGridWinEvent;
    return {
        {"showSettingWin", [] { return PublicPopWin::showSettingWin({}, true); }, "PopSetting", open},
        {"showAboutWin", [] { return PublicPopWin::showAboutWin({}); }, "PopAboutView", open},
        {"showExitView", [] { return PublicPopWin::showExitView(2, {}); }, "PopExitView", open},
        {"showGainView", [] { return PublicPopWin::showGainView(1, 250); }, "PopGainView", open},
        {"showSuccessWin", [] { return PublicPopWin::showSuccessWin({3, 3, 100, 100, 500, 1, 1}, {}); }, "PopSuccessWin", noGrid},
        {"showFailedWin", [] { return PublicPopWin::showFailedWin(1); }, "PopFailedWin", noGrid},
        {"showDeblockingView", [] { return PublicPopWin::showDeblockingView(DeblockFort, 2, {}); }, "PopUnlockView", open},
        {"showAchieveWin", [] { return PublicPopWin::showAchieveWin({}); }, "PopAchieveWin", open},
        {"showReachAchieveWin", [] { return PublicPopWin::showReachAchieveWin(3); }, "PopReachAchieveWin", noGrid},
        {"showSelectView", [] { return PublicPopWin::showSelectView(1, {}); }, "PopSelectView", open},
        {"showStartGameView", [] { return PublicPopWin::showStartGameView(1, 1, {}); }, "PopStartGameView", open},
        {"showLucky", [] { return PublicPopWin::showLucky({}); }, "PopLucky", open},
        {"showAward", [] { return PublicPopWin::showAward(4, 2, 5, {}); }, "PopAward", open},
    };
}

TEST_F(UiTest, EveryShowOperationListsAnnouncesAndAddsItsWindow)
{
    run(taggedScene(kPlainTag));
    for (const ShowCase& c : showCases()) {
        SCOPED_TRACE(c.operation);
        // Both logs are compared whole, so entries of the previous row have to go first.
        events.clear();
        trace.lines.clear();
        bool called = false;
        ASSERT_TRUE(c.show());
        PopBase* window = top();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->className(), c.window);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(trace.lines, std::vector<std::string>{std::string("+") + c.window});
        EXPECT_EQ(window->getParent(), director()->getRunningScene());
        EXPECT_EQ(window->getLocalZOrder(), PublicPopWin::kWindowZOrder);
        // The lambda refers to a local of this pass, so the window has to be closed before the
        // pass ends.
        window->setCallFunc([&called] { called = true; });
        ASSERT_TRUE(window->callFunc);
        window->callFunc();
        EXPECT_TRUE(called);
        // Closes at once, without the flight a button press starts, so the list is empty with no
        // frame run. The next row relies on that when it takes top() for its own window.
        window->closePopWin();
        EXPECT_TRUE(PublicPopWin::openWins.empty());
    }
}

TEST_F(UiTest, LevelSelectionIsNamedAndGoesOverTheMainMenu)
{
    run(taggedScene(UIGlobal::kMainMenuTag));
    auto* menu = engine::Layer::create();
    director()->getRunningScene()->addChild(menu);
    UIGlobal::mainView = reinterpret_cast<BaseUI*>(menu);
    ASSERT_TRUE(PublicPopWin::showSelectView(2, {}));
    EXPECT_EQ(top()->getName(), "SelectView");
    // With a main menu registered the window hangs on the menu layer; over the plain scene of the
    // previous test its parent is the scene itself.
    EXPECT_EQ(top()->getParent(), menu);
    // The global outlives this test's scene and must not keep pointing at its layer.
    UIGlobal::mainView = nullptr;
}

TEST_F(UiTest, AWindowWhoseLayoutIsMissingChangesNothing)
{
    expectCompletePackage = false;
    const fs::path empty = root / "empty";
    fs::create_directories(empty);
    // Pointing the package at an empty directory makes the layout lookup of each row fail.
    engine::FileUtils::getInstance()->setPackageRoot(empty.string());
    run(taggedScene(kPlainTag));
    for (const ShowCase& c : showCases()) {
        SCOPED_TRACE(c.operation);
        EXPECT_FALSE(c.show());
    }
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(trace.lines.empty());
    // A failed show must give up before it attaches something, so the scene has no child left
    // over.
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
}

// Finds the part of a window that moves. Windows built from a scene file carry rootNode, the
// others leave it null and use rootWidget; in both the panel is the first child, so the root must
// not be empty.
engine::Node* panelOf(PopBase* window)
{
    engine::Node* root = window->rootNode ? window->rootNode : window->rootWidget;
    return root->getChildren().front();
}

TEST_F(UiTest, WindowsDropInAndComeToRestCentredAtFiveNinths)
{
    run(taggedScene(kPlainTag));
    const engine::Size win = director()->getWinSize();
    struct Case {
        const char* name;
        std::function<bool()> show;
        bool diagonal;
    };
    const Case cases[] = {
        {"scene file", [] { return PublicPopWin::showSettingWin({}, false); }, true},
        {"widget tree", [] { return PublicPopWin::showFailedWin(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.show());
        engine::Node* panel = panelOf(top());
        const engine::Size size = panel->getContentSize();
        // A frame of zero length starts the movement without advancing it, so the starting point
        // can be read.
        director()->tick(0);
        const engine::Vec2 start = panel->getPosition();
        EXPECT_NEAR(start.y, win.height, 1.0f);
        // Positions are the panel's lower left corner. With a 640 wide screen and a 400 wide
        // panel, the diagonal entry starts at 440, half the panel beyond the right edge, and the
        // straight one at 120, already centred.
        EXPECT_NEAR(start.x, c.diagonal ? win.width - size.width / 2 : (win.width - size.width) / 2, 1.0f);
        wait(0.35);
        ASSERT_NE(top()->mask, nullptr);
        // The mask has to be fully dark by 0.35 s, before the resting place is checked at 0.65 s.
        EXPECT_EQ(top()->mask->getOpacity(), PopBase::kMaskOpacity);
        wait(0.3);
        EXPECT_NEAR(panel->getPositionX(), (win.width - size.width) / 2, 0.01f);
        // The panel's middle rests at five ninths of the height. On a screen 900 high a 360 high
        // panel ends at 900 * 5 / 9 - 180 = 320, which puts its middle at 500.
        EXPECT_NEAR(panel->getPositionY(), win.height * 5 / 9 - size.height / 2, 0.01f);
        PublicPopWin::clearOpenWins();
    }
}

TEST_F(UiTest, ACloseButtonFollowsTheFingerAndFliesTheWindowOut)
{
    run(taggedScene(kPlainTag));
    ASSERT_TRUE(PublicPopWin::showSettingWin({}, false));
    // Lets the drop-in finish; a button centre taken earlier would no longer be under the finger.
    wait(0.7);
    PopBase* window = top();
    auto* close = window->find<engine::ui::Widget>("Btn_close");
    ASSERT_NE(close, nullptr);
    const engine::Vec2 on = centreOf(close);
    down(on);
    EXPECT_FLOAT_EQ(close->getScale(), PopBase::kPressScale);
    // Sliding off undoes the pressed size while the finger is still down, and sliding back
    // restores it, so the release below counts as a press.
    move(on + engine::Vec2(200, -200));
    EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
    move(on);
    EXPECT_FLOAT_EQ(close->getScale(), PopBase::kPressScale);
    // Drops the opening announcement, leaving the close event as the sole entry to compare.
    events.clear();
    up(on);
    EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSetting"}) << "still flying out";
    wait(0.25);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(events, std::vector<std::string>{GameEvent::CloseWinEvent});
    EXPECT_EQ(trace.lines.back(), "-PopSetting");
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
}

// The window is added by hand, so it has no entry in openWins and raised no open event. Closing
// must not depend on finding it in the list.
TEST_F(UiTest, AWindowClosedOutsideTheListStillAnnouncesIt)
{
    run(taggedScene(kPlainTag));
    PopSetting* window = PopSetting::create(false);
    ASSERT_NE(window, nullptr);
    director()->getRunningScene()->addChild(window);
    window->closePopWin();
    EXPECT_EQ(events, std::vector<std::string>{GameEvent::CloseWinEvent});
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(UiTest, TheMaskSwallowsTouchesNoWidgetOfTheWindowTakes)
{
    run(taggedScene(kPlainTag));
    int heard = 0;
    auto* below = engine::Layer::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression: the count is above zero after the
    // increment, so the result is true.
    listener->onTouchBegan = [&heard](engine::Touch*, engine::Event*) { return ++heard > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    director()->getRunningScene()->addChild(below);
    tap(engine::Vec2(40, 40));
    // Shows that the listener does hear this spot, without which the unchanged count below would
    // prove nothing.
    EXPECT_EQ(heard, 1);
    ASSERT_TRUE(PublicPopWin::showAboutWin({}));
    // Tapped with no wait after opening, so the mask has to block touches from the start.
    tap(engine::Vec2(40, 40));
    EXPECT_EQ(heard, 1);
}

/// A screen that hands the back key to UIGlobal, as the menus do.
class BackKeyScreen : public BaseUI {
public:
    static BackKeyScreen* create()
    {
        auto* screen = new BackKeyScreen();
        return engine::finishCreate(screen, screen->init());
    }
    // Listening begins once the base class has entered, so a screen that is not yet on stage does
    // not react to the key.
    void onEnter() override
    {
        BaseUI::onEnter();
        listenForBackKey();
    }
};

void runScreenWithTag(int tag)
{
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(tag);
    scene->addChild(BackKeyScreen::create());
    engine::Director::getInstance()->runWithScene(scene);
    // Lets the scene enter, and the screen with it, before a test presses the back key.
    engine::Director::getInstance()->tick(0);
}

TEST_F(UiTest, TheBackKeyOpensWhatFitsTheScene)
{
    struct Case {
        int tag;
        std::vector<std::string> windows;
        std::vector<std::string> hostCalls;
    };
    const Case cases[] = {
        {UIGlobal::kMainMenuTag, {}, {"showQuitDialog"}},
        {UIGlobal::kBattleTag, {"PopSetting"}, {}},
        {UIGlobal::kUpgradeTag, {"PopExitView"}, {}},
        {engine::Node::INVALID_TAG, {"PopExitView"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Back presses are limited to one per clock second, so without this step the press of the
        // next row would be ignored.
        engine::Clock::advance(1);
        host.calls.clear();
        // With the old file gone, its presence after the press shows that this very press saved
        // the profile.
        fs::remove(root / "user.xml");
        runScreenWithTag(c.tag);
        pressBack();
        EXPECT_EQ(openNames(), c.windows);
        EXPECT_EQ(host.calls, c.hostCalls);
        const bool saves = c.tag == UIGlobal::kMainMenuTag || c.tag == UIGlobal::kBattleTag;
        EXPECT_EQ(fs::exists(root / "user.xml"), saves);
        // The cast gives null for a window of another class, so each of these checks applies just
        // to the rows that open its window.
        if (auto* settings = dynamic_cast<PopSetting*>(top())) {
            // Opened by the back key, the settings window is not in its battle form, even over a
            // scene tagged as the battle.
            EXPECT_FALSE(settings->inBattle);
        }
        if (auto* exit = dynamic_cast<PopExitView*>(top())) {
            EXPECT_EQ(exit->exitKind, 1);
        }
        PublicPopWin::clearOpenWins();
    }
}

TEST_F(UiTest, TheBackKeyClosesOneWindowPerClockSecond)
{
    runScreenWithTag(kPlainTag);
    ASSERT_TRUE(PublicPopWin::showSettingWin({}, false));
    ASSERT_TRUE(PublicPopWin::showAboutWin({}));
    wait(0.7);
    engine::Clock::advance(1);
    pressBack();
    engine::Clock::advance(0.5);
    pressBack();
    wait(0.3);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSetting"}) << "the second press fell in the same second";
    // Together with the half second above, at least 1.1 clock seconds now separate this press from
    // the accepted one.
    engine::Clock::advance(0.6);
    pressBack();
    wait(0.3);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

// The back key closes windows loaded from a scene file, as the previous test shows, but this one
// is a widget tree and must stay.
TEST_F(UiTest, TheBackKeyLeavesAWidgetTreeWindowOpen)
{
    runScreenWithTag(kPlainTag);
    ASSERT_TRUE(PublicPopWin::showReachAchieveWin(1));
    engine::Clock::advance(1);
    pressBack();
    // Longer than a window needs to fly out, so one that had started to close would be gone by
    // now.
    wait(0.3);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopReachAchieveWin"});
    tap(engine::Vec2(320, 300));
    wait(0.3);
    EXPECT_TRUE(PublicPopWin::openWins.empty()) << "its own touch closes it";
}

TEST_F(UiTest, TheStartWindowShowsTheWavesAndStartsTheBattle)
{
    run(taggedScene(kPlainTag));
    ASSERT_TRUE(PublicPopWin::showStartGameView(1, 1, {}));
    wait(0.7);
    auto* waves = top()->find<engine::ui::TextBMFont>("num_fnt");
    ASSERT_NE(waves, nullptr);
    const SysMap* map = Sys::getMapInfoById(11);
    ASSERT_NE(map, nullptr);
    // The expected number comes from the loaded map data, so the test holds when the waves of that
    // map change.
    EXPECT_EQ(waves->getString(), std::to_string(map->waves.size()));
    tap(top()->find<engine::ui::Widget>("Btn_confirm"));
    // The change of scene takes effect with the next frame, and a frame of no length is enough.
    director()->tick(0);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getTag(), UIGlobal::kBattleTag);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_NE(MapBoard::getInstance(), nullptr);
}

TEST_F(UiTest, TheStartWindowClosesWithItsCloseButton)
{
    run(taggedScene(kPlainTag));
    ASSERT_TRUE(PublicPopWin::showStartGameView(1, 2, {}));
    wait(0.7);
    events.clear();
    tap(top()->find<engine::ui::Widget>("Btn_close"));
    wait(0.25);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(events, std::vector<std::string>{GameEvent::CloseWinEvent});
    // The old tag shows that closing did not start the battle.
    EXPECT_EQ(director()->getRunningScene()->getTag(), kPlainTag);
}

TEST_F(UiTest, TheDefeatWindowLeadsBackToTheMenus)
{
    run(taggedScene(UIGlobal::kBattleTag));
    ASSERT_TRUE(PublicPopWin::showFailedWin(1));
    wait(0.7);
    tap(engine::Vec2(320, 200));
    wait(0.25);
    // The main menu takes the "play again" and reopens level selection at once.
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getTag(), UIGlobal::kMainMenuTag);
    // The main menu must use up the request; left set, it would still be there for a later visit.
    EXPECT_FALSE(UIGlobal::againGame);
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSelectView"});
}

} // namespace
} // namespace uitest
