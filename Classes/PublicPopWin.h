#pragma once

#include "PopBase.h"

#include "engine/base/Vector.h"

namespace engine {
class CallFunc;
}

class Fort;
enum PosType : int;
enum DeblockType : int;
struct SuccessResult;

/// The one way popups open: each show operation creates its window, lists it in openWins, announces it
/// ("OpenWinEvent", or "OpenNoGridWinEvent" for results and achievements, which keep the grid hidden),
/// stores the call-back and adds the window over its parent at z 99. Each returns false, having changed
/// nothing, when the window could not be made.
class PublicPopWin {
public:
    PublicPopWin() = delete;

    using CallBack = PopBase::CallBack;

    /// Local z of every window over its parent.
    static constexpr int kWindowZOrder = 99;

    /// The open windows, bottom first; the list holds them. Scene changes empty it first.
    static engine::Vector<PopBase*> openWins;

    static bool showSettingWin(CallBack callBack, bool inBattle);
    static bool showAboutWin(CallBack callBack);
    /// Kind 1 leaves the game, 2 quits the battle, 3 restarts it.
    static bool showExitView(int exitKind, CallBack callBack);
    /// Gain kind 1 is gold, 2 stars.
    static bool showGainView(int gainKind, int amount, CallBack callBack = {});
    static bool showSuccessWin(const SuccessResult& result, CallBack callBack);
    static bool showFailedWin(int sceneId, CallBack callBack = {});
    static bool showDeblockingView(DeblockType type, int index, CallBack callBack);
    static bool showAchieveWin(CallBack callBack);
    static bool showReachAchieveWin(int cupId, CallBack callBack = {});
    /// The offer of one more fort slot, opened with the current fort limit.
    static bool showBuyFortMax(int fortLimit, CallBack callBack);
    /// Level selection of a scene, over the main menu (or the running scene without one).
    static bool showSelectView(int sceneId, CallBack callBack);
    static bool showStartGameView(int sceneId, int stageId, CallBack callBack);
    static bool showLucky(CallBack callBack);
    static bool showAward(int prize, int gunId, int fortId, CallBack callBack);

    /// The panel of a built fort with its upgrade and sell actions, on the board over the fort. It is not
    /// a window: it is neither listed nor announced.
    static bool showUpgradeFortWin(int typeId, int level, Fort* fort, engine::CallFunc* upgradeAction,
                                   engine::CallFunc* sellAction, PosType posType);

    /// Plays the top window's close fly-out, as if its close button had been released; nothing when no
    /// window is open.
    static void closePopWin();
    /// Lets go of every open window (before a scene change).
    static void clearOpenWins() { openWins.clear(); }
    /// Lets go of every open window, starts the menu music and replaces the running scene with the main
    /// menu, without transition.
    static void backToMainMenu();
};
