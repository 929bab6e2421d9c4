/*
 * Asks for confirmation before leaving the game, quitting a battle or restarting it, with one
 * layout for the three cases. exitKind is set before init because loadRes uses it to choose the
 * buttons and caption; BtnConfirm uses it again to choose between the main menu and a restart.
 */
#include "PopExitView.h"

#include "BoardView.h"
#include "JniUtil.h"
#include "MainView.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "UIGlobal.h"

#include "engine/base/Create.h"
#include "engine/content/TransitionFade.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"

PopExitView* PopExitView::create(int exitKind)
{
    auto* window = new PopExitView();
    window->exitKind = exitKind;
    return engine::finishCreate(window, window->init());
}

bool PopExitView::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopExitView", 2, 0);
    return loadRes();
}

bool PopExitView::loadRes()
{
    auto* leave = find<engine::ui::Widget>("Btn_confirm");
    auto* confirm = find<engine::ui::Widget>("Btn_confirm_0");
    auto* back = find<engine::ui::Widget>("Btn_back");
    auto* caption = find<engine::ui::ImageView>("exit_font");
    if (!leave || !confirm || !back || !caption || !bindCloseWin("Btn_close") || !bindCloseWin("Btn_back"))
        return false;
    const bool leaving = exitKind == kLeaveGame;
    // Leaving shows Btn_confirm alone, which hands over to the dialog of JniUtil; the other kinds
    // show Btn_confirm_0 together with Btn_back.
    leave->setVisible(leaving);
    confirm->setVisible(!leaving);
    back->setVisible(!leaving);
    bindButton(leave, [] { JniUtil::showDialog(); });
    bindButton(confirm, [this] { BtnConfirm(); }, false);
    // Only a restart replaces the caption; the other kinds keep the one in the layout.
    if (exitKind == kRestartBattle)
        caption->loadTexture({kRestartCaption, engine::ui::ImageSource::Kind::File});
    return true;
}

void PopExitView::BtnConfirm()
{
    // The window goes with its scene: a fly-out ending after the change would close a window the new
    // scene never opened.
    PublicPopWin::clearOpenWins();
    SoundMgr::getInstance()->playBgMusic(MusicMain);
    // Any kind other than quitting takes the restart branch. Without a menu scene or a board, the
    // current scene stays.
    if (exitKind == kQuitBattle) {
        if (engine::Scene* menu = MainView::scene(false, 0))
            engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, menu));
    } else if (BoardView* board = UIGlobal::boardView) {
        board->RefreshGame();
    }
}
