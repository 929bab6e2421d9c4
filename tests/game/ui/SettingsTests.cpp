/*
 * Drives the settings, about and exit popups by taps and checks what the player would see and
 * hear. A test opens a window through PublicPopWin or the battle's own button, lets frames pass,
 * taps widgets by name, then reads switch positions, the list of open windows, recorded audio
 * calls and window events. Name lookups go to the top window alone, so the same helper may reach a
 * different popup after a tap. The last two tests also count live engine objects, which makes them
 * sensitive to anything a battle keeps alive.
 */
#include "UiFixture.h"

#include "BoardView.h"
#include "LoadingScene.h"
#include "MapBoard.h"
#include "PopAboutView.h"
#include "PopExitView.h"
#include "PopSetting.h"
#include "SoundMgr.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <string>

namespace uitest {
namespace {

class SettingsTest : public UiTest {
protected:
    // Null when no window is open. Once PopExitView lies over PopSetting, the widgets of the
    // settings can't be reached from here until the upper window goes.
    static engine::ui::Widget* widget(const std::string& name)
    {
        PopBase* window = top();
        return window ? window->find<engine::ui::Widget>(name) : nullptr;
    }

    static engine::Node* node(const std::string& name)
    {
        PopBase* window = top();
        return window ? window->find<engine::Node>(name) : nullptr;
    }

    /// Taps a widget of the top window, which must be there.
    static void tapWidget(const std::string& name)
    {
        engine::ui::Widget* found = widget(name);
        // A failed ASSERT returns from this helper only: the tap is skipped and the calling test
        // runs on.
        ASSERT_NE(found, nullptr) << name;
        tap(found);
    }

    static void openSettingsInBattle()
    {
        run(BoardView::scene(1, 1, 1));
        ASSERT_NE(UIGlobal::boardView, nullptr);
        tap(UIGlobal::boardView->getWidgetByName("btSetting"));
        wait(0.7);
        ASSERT_EQ(openNames(), std::vector<std::string>{"PopSetting"});
    }

    /// The last track the game asked the audio engine to play, or "" for none.
    static std::string lastMusic()
    {
        // Calls are kept in order, so the last match wins. The whole recorded call comes back,
        // prefix included, which is why callers search it for the track instead of comparing for
        // equality.
        std::string found;
        for (const std::string& call : engine::AudioEngine::getInstance()->recording()->calls())
            if (call.rfind("playMusic ", 0) == 0)
                found = call;
        return found;
    }

    /// What a new start of the game does: every process object goes, the same profile folder stays,
    /// and the first screen loads.
    void restartGame()
    {
        resetGameProcess();
        // Fetched after the reset, so the paths are set on the new process's object and not on one
        // that has gone.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setPackageRoot(IRONHOLD_PACKAGE_DIR);
        // The same root as in SetUp. With a fresh folder this would be a new player, and the kept
        // switches could not be checked.
        files->setWritablePath(root.string());
        files->addSearchPath("UI/");
        const engine::Size design = AppDelegate::kDesignSize;
        director()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
        run(LoadingScene::createScene());
        wait(0.1);
    }
};

TEST_F(SettingsTest, TheSwitchesFollowTapsAndSurviveARestartOfTheGame)
{
    run(taggedScene(UIGlobal::kMainMenuTag));
    ASSERT_TRUE(PublicPopWin::showSettingWin({}, false));
    wait(0.7);
    EXPECT_EQ(node("music_switch")->getPositionX(), PopSetting::kSwitchOnX) << "a new player hears everything";
    EXPECT_EQ(node("sound_switch")->getPositionX(), PopSetting::kSwitchOnX);

    // Music is tapped once and sound twice, so they end as off and on. The differing values show
    // after the restart that each switch is kept by itself, and the music can't pass by falling
    // back to its default of on.
    tapWidget("musicBtn");
    tapWidget("soundBtn");
    EXPECT_FALSE(SoundMgr::getInstance()->isMusicOn());
    EXPECT_FALSE(SoundMgr::getInstance()->isEffectsOn());
    EXPECT_EQ(node("music_switch")->getPositionX(), PopSetting::kSwitchOffX);
    EXPECT_EQ(node("sound_switch")->getPositionX(), PopSetting::kSwitchOffX);
    tapWidget("soundBtn");
    EXPECT_EQ(node("sound_switch")->getPositionX(), PopSetting::kSwitchOnX);

    restartGame();
    // UserData is what the profile holds and SoundMgr what is in force; each is checked, since the
    // first could load correctly without reaching the second.
    EXPECT_FALSE(UserData::getInstance()->isMusicOn()) << "the profile kept the music switch";
    EXPECT_TRUE(UserData::getInstance()->isEffectsOn());
    EXPECT_FALSE(SoundMgr::getInstance()->isMusicOn()) << "the first screen took the kept switch";
    EXPECT_TRUE(SoundMgr::getInstance()->isEffectsOn());
    ASSERT_TRUE(PublicPopWin::showSettingWin({}, false));
    wait(0.7);
    EXPECT_EQ(node("music_switch")->getPositionX(), PopSetting::kSwitchOffX);
    EXPECT_EQ(node("sound_switch")->getPositionX(), PopSetting::kSwitchOnX);
}

TEST_F(SettingsTest, MusicSwitchedOnPlaysTheTrackOfWhereThePlayerIs)
{
    struct Case {
        bool inBattle;
        const char* track;
    };
    for (Case c : {Case{false, "music/mainbg"}, Case{true, "music/fightbg"}}) {
        // Music starts off in each round, so that the tap turns it on. Without this the second
        // round would begin with the music left on by the first, and its tap would switch it off.
        SoundMgr::getInstance()->restoreSwitches(false, true);
        run(taggedScene(c.inBattle ? UIGlobal::kBattleTag : UIGlobal::kMainMenuTag));
        ASSERT_TRUE(PublicPopWin::showSettingWin({}, c.inBattle));
        wait(0.7);
        tapWidget("musicBtn");
        EXPECT_NE(lastMusic().find(c.track), std::string::npos) << lastMusic();
        EXPECT_TRUE(UserData::getInstance()->isMusicOn());
        // Leaves no window of this round in the list when the next round replaces the scene.
        PublicPopWin::clearOpenWins();
    }
}

TEST_F(SettingsTest, QuitAndRestartShowOnlyInBattle)
{
    for (bool inBattle : {false, true}) {
        run(taggedScene(inBattle ? UIGlobal::kBattleTag : UIGlobal::kMainMenuTag));
        ASSERT_TRUE(PublicPopWin::showSettingWin({}, inBattle));
        // Read without a wait: the two buttons must be right as soon as the window opens, not
        // after its first frames.
        EXPECT_EQ(widget("Btn_exit")->isVisible(), inBattle);
        EXPECT_EQ(widget("Btn_about_0")->isVisible(), inBattle);
        PublicPopWin::clearOpenWins();
    }
}

TEST_F(SettingsTest, AboutClosesTheSettingsAndShowsTheTextsOfItsFile)
{
    run(taggedScene(UIGlobal::kMainMenuTag));
    ASSERT_TRUE(PublicPopWin::showSettingWin({}, false));
    wait(0.7);
    tapWidget("Btn_about");
    wait(0.7);
    ASSERT_EQ(openNames(), std::vector<std::string>{"PopAboutView"});
    // The expected wording comes from the same file the window names, so texts can be edited
    // without touching this test.
    const engine::ValueMap texts = engine::FileUtils::getInstance()->getValueMapFromFile(PopAboutView::kTextsFile);
    // With no entries read, the comparisons below would prove nothing about the labels.
    ASSERT_FALSE(texts.empty());
    for (const char* key : PopAboutView::kTextKeys) {
        auto* label = top()->find<engine::ui::Text>(key);
        ASSERT_NE(label, nullptr) << key;
        EXPECT_EQ(label->getString(), engine::valueAt(texts, key).asString()) << key;
    }
    tapWidget("Btn_confirm");
    wait(0.25);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    // The about window opens while the settings fly out; every open is matched by a close.
    EXPECT_EQ(events, (std::vector<std::string>{"OpenWinEvent", "OpenWinEvent", "CloseWinEvent", "CloseWinEvent"}));
}

TEST_F(SettingsTest, LeavingTheGameAsksTheHostAndStaysOpen)
{
    run(taggedScene(UIGlobal::kMainMenuTag));
    ASSERT_TRUE(PublicPopWin::showExitView(PopExitView::kLeaveGame, {}));
    // The popup has two sets of buttons. Leaving the game shows Btn_confirm and hides these two;
    // quitting a battle, tested below, does the reverse.
    EXPECT_FALSE(widget("Btn_confirm_0")->isVisible());
    EXPECT_FALSE(widget("Btn_back")->isVisible());
    tapWidget("Btn_confirm");
    EXPECT_EQ(host.calls, std::vector<std::string>{"showQuitDialog"});
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopExitView"});
    tapWidget("Btn_close");
    wait(0.25);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(SettingsTest, QuittingABattleFromTheSettingsLandsOnTheMainMenuAndLeavesNothingAlive)
{
    openSettingsInBattle();
    tapWidget("Btn_exit");
    ASSERT_EQ(openNames(), (std::vector<std::string>{"PopSetting", "PopExitView"}));
    EXPECT_TRUE(widget("Btn_back")->isVisible());
    EXPECT_FALSE(widget("Btn_confirm")->isVisible());
    tapWidget("Btn_confirm_0");
    // No frame has run since the tap: the list must empty and the menu's music start at once,
    // while the change of scene gets the second that follows.
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_NE(lastMusic().find("music/mainbg"), std::string::npos) << lastMusic();
    wait(1.0);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getTag(), UIGlobal::kMainMenuTag);
    EXPECT_EQ(UIGlobal::boardView, nullptr);
    EXPECT_EQ(MapBoard::getInstance(), nullptr);
    EXPECT_NE(UIGlobal::mainView, nullptr);
    wait(1.0);
    EXPECT_TRUE(PublicPopWin::openWins.empty()) << "no late fly-out closes a window of the menu";
    EXPECT_EQ(events.back(), "OpenWinEvent") << "the windows went with their scene, unannounced";
    EXPECT_EQ(engine::MissingAssets::report(), "missing assets: none");
    // The count is taken after the reset because the running scene and the singletons hold objects
    // of their own until then. TearDown resets once more.
    resetGameProcess();
    EXPECT_EQ(engine::Ref::liveCount(), 0u) << "the battle left objects behind";
}

TEST_F(SettingsTest, RestartingFromTheSettingsStartsTheBattleAfreshEachTime)
{
    openSettingsInBattle();
    std::size_t afterFirst = 0;
    for (int round = 1; round <= 2; ++round) {
        // The first round finds the window already open. The second must open it again, on the
        // button of the view that the restart created.
        if (round == 2) {
            tap(UIGlobal::boardView->getWidgetByName("btSetting"));
            wait(0.7);
        }
        tapWidget("Btn_about_0");
        ASSERT_EQ(openNames(), (std::vector<std::string>{"PopSetting", "PopExitView"}));
        auto* caption = top()->find<engine::ui::ImageView>("exit_font");
        EXPECT_EQ(caption->getImage().name, PopExitView::kRestartCaption);
        // Kept only to compare addresses; the restart replaces this view, so it must not be used
        // through this pointer afterwards.
        BoardView* before = UIGlobal::boardView;
        tapWidget("Btn_confirm_0");
        wait(0.1);
        EXPECT_TRUE(PublicPopWin::openWins.empty());
        ASSERT_NE(UIGlobal::boardView, nullptr);
        EXPECT_NE(UIGlobal::boardView, before);
        EXPECT_EQ(director()->getRunningScene()->getTag(), UIGlobal::kBattleTag);
        ASSERT_NE(MapBoard::getInstance(), nullptr);
        EXPECT_FALSE(MapBoard::getInstance()->isPaused()) << "the new battle runs";
        // The baseline is taken after the first restart, not before it, so whatever the first
        // round loads and keeps for good is not counted as a leftover. From then on a restart must
        // add nothing.
        if (round == 1)
            afterFirst = engine::Ref::liveCount();
        else
            EXPECT_EQ(engine::Ref::liveCount(), afterFirst) << "a restart leaves the old battle behind";
    }
}

} // namespace
} // namespace uitest
