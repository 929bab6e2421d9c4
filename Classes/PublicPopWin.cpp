/*
 * Opens the game's popups and closes them from the top. The window operations each hand a creating
 * lambda, an event name and a parent to present, which lists, announces and attaches the window;
 * the fort panel goes directly onto the board instead. The list openWins is the shared state:
 * closePopWin takes its last entry as the top window, and backToMainMenu empties it before
 * replacing the scene.
 */
#include "PublicPopWin.h"

#include "BattleTrace.h"
#include "Fort.h"
#include "FortGunMove.h"
#include "GameEvent.h"
#include "MainView.h"
#include "MapBoard.h"
#include "PopAboutView.h"
#include "PopAchieveWin.h"
#include "PopAward.h"
#include "PopBuyFortMax.h"
#include "PopExitView.h"
#include "PopFailedWin.h"
#include "PopGainView.h"
#include "PopLucky.h"
#include "PopReachAchieveWin.h"
#include "PopSelectView.h"
#include "PopSetting.h"
#include "PopStartGameView.h"
#include "PopSuccessWin.h"
#include "PopUnlockView.h"
#include "SoundMgr.h"
#include "UIGlobal.h"

#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <utility>

engine::Vector<PopBase*> PublicPopWin::openWins;

namespace {

const engine::ProcessStatic restoreOpenWins("PublicPopWin::openWins", [] { PublicPopWin::openWins.clear(); });

engine::Node* runningScene()
{
    // If this gives null, present returns false before a window is made.
    return engine::Director::getInstance()->getRunningScene();
}

/// The five steps every show operation shares; `make` creates the window.
template <class Make>
bool present(Make make, const char* event, PopBase::CallBack callBack, engine::Node* parent,
             const char* name = nullptr)
{
    // Checked before make is called, because creating a window can have effects of its own, such
    // as unlocking the announced gun.
    if (!parent)
        return false;
    PopBase* window = make();
    if (!window)
        return false;
    // Level selection alone passes a name, "SelectView", by which it can be looked up among its
    // parent's children.
    if (name)
        window->setName(name);
    // The list takes hold of the autoreleased window before the event goes out. Listeners
    // therefore find it at the back of openWins, but not yet attached to its parent.
    PublicPopWin::openWins.pushBack(window);
    BattleTrace::popup(window->className(), true);
    GameEvent::dispatch(event);
    // Stored before addChild, so the call-back is in place by the time the window enters the
    // scene.
    window->setCallFunc(std::move(callBack));
    parent->addChild(window, PublicPopWin::kWindowZOrder);
    return true;
}

} // namespace

bool PublicPopWin::showSettingWin(CallBack callBack, bool inBattle)
{
    return present([=] { return PopSetting::create(inBattle); }, GameEvent::OpenWinEvent, std::move(callBack),
                   runningScene());
}

bool PublicPopWin::showAboutWin(CallBack callBack)
{
    return present([] { return PopAboutView::create(); }, GameEvent::OpenWinEvent, std::move(callBack),
                   runningScene());
}

bool PublicPopWin::showExitView(int exitKind, CallBack callBack)
{
    return present([=] { return PopExitView::create(exitKind); }, GameEvent::OpenWinEvent, std::move(callBack),
                   runningScene());
}

bool PublicPopWin::showGainView(int gainKind, int amount, CallBack callBack)
{
    return present([=] { return PopGainView::create(gainKind, amount); }, GameEvent::OpenWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showSuccessWin(const SuccessResult& result, CallBack callBack)
{
    // Capturing by reference works because present calls the lambda before this function returns;
    // if creation were ever put off, the result would have to be copied.
    return present([&] { return PopSuccessWin::create(result); }, GameEvent::OpenNoGridWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showFailedWin(int sceneId, CallBack callBack)
{
    return present([=] { return PopFailedWin::create(sceneId); }, GameEvent::OpenNoGridWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showDeblockingView(DeblockType type, int index, CallBack callBack)
{
    // PopUnlockView::create already records an announced gun or fort as unlocked, so the profile
    // changes before the window is listed or its event goes out.
    return present([=] { return PopUnlockView::create(type, index); }, GameEvent::OpenWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showAchieveWin(CallBack callBack)
{
    return present([] { return PopAchieveWin::create(); }, GameEvent::OpenWinEvent, std::move(callBack),
                   runningScene());
}

bool PublicPopWin::showReachAchieveWin(int cupId, CallBack callBack)
{
    return present([=] { return PopReachAchieveWin::create(cupId); }, GameEvent::OpenNoGridWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showBuyFortMax(int fortLimit, CallBack callBack)
{
    return present([=] { return PopBuyFortMax::create(fortLimit); }, GameEvent::OpenWinEvent, std::move(callBack),
                   runningScene());
}

bool PublicPopWin::showSelectView(int sceneId, CallBack callBack)
{
    // The main menu owns level selection; before it exists the window goes over whatever runs.
    engine::Node* parent = UIGlobal::mainView ? static_cast<engine::Node*>(UIGlobal::mainView) : runningScene();
    return present([=] { return PopSelectView::create(sceneId); }, GameEvent::OpenWinEvent, std::move(callBack),
                   parent, "SelectView");
}

bool PublicPopWin::showStartGameView(int sceneId, int stageId, CallBack callBack)
{
    return present([=] { return PopStartGameView::create(sceneId, stageId); }, GameEvent::OpenWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showLucky(CallBack callBack)
{
    return present([] { return PopLucky::create(); }, GameEvent::OpenWinEvent, std::move(callBack), runningScene());
}

bool PublicPopWin::showAward(int prize, int gunId, int fortId, CallBack callBack)
{
    return present([=] { return PopAward::create(prize, gunId, fortId); }, GameEvent::OpenWinEvent,
                   std::move(callBack), runningScene());
}

bool PublicPopWin::showUpgradeFortWin(int typeId, int level, Fort* fort, engine::CallFunc* upgradeAction,
                                      engine::CallFunc* sellAction, PosType posType)
{
    MapBoard* board = MapBoard::getInstance();
    // The fort's parent is required as well, since the fort's position is converted from that
    // parent's space below.
    if (!board || !fort || !fort->getParent())
        return false;
    FortGunMove* panel = FortGunMove::create(upgradeAction, sellAction, typeId, level, false, posType);
    if (!panel)
        return false;
    board->addChild(panel, kWindowZOrder);
    // The fort's position is local to its parent, while the panel is a child of the board, so it
    // goes through world space. With a parent at (100, 50) on the board, neither scaled nor
    // rotated, a fort at (20, 30) puts the panel at (120, 80).
    panel->setPosition(board->convertToNodeSpace(fort->getParent()->convertToWorldSpace(fort->getPosition())));
    return true;
}

void PublicPopWin::closePopWin()
{
    // back needs at least one entry, so an empty list ends here.
    if (openWins.empty())
        return;
    PopBase* top = openWins.back();
    // The window passes itself in place of the button that would have been released.
    top->close(top, PopBase::TouchType::Ended);
}

void PublicPopWin::backToMainMenu()
{
    // Emptied before the scene changes; otherwise the list would keep the old scene's windows
    // alive.
    clearOpenWins();
    SoundMgr::getInstance()->playBgMusic(MusicMain);
    // Without a menu scene the running one stays, with the list already empty and the menu music
    // started.
    if (engine::Scene* menu = MainView::scene(false, 0))
        engine::Director::getInstance()->replaceScene(menu);
}
