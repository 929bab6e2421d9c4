#pragma once

#include <functional>

namespace engine {
class CallFunc;
}

class Fort;
enum PosType : int;

/// Opens the game's popup windows. Only the battle-result and achievement openers exist so far; their
/// windows are not built yet, so each logs the request and reports that no window was shown.
class PublicPopWin {
public:
    PublicPopWin() = delete;

    using CallBack = std::function<void()>;

    /// Gain kind 1 is gold, 2 stars.
    static bool showGainView(int gainKind, int amount, CallBack callBack = {});
    static bool showFailedWin(int sceneId, CallBack callBack = {});
    static bool showReachAchieveWin(int cupId, CallBack callBack = {});
    /// The panel of a built fort with its upgrade and sell actions. The panel is not built yet: the
    /// request is logged, the actions are dropped unused, and false says that nothing opened.
    static bool showUpgradeFortWin(int typeId, int level, Fort* fort, engine::CallFunc* upgradeAction,
                                   engine::CallFunc* sellAction, PosType posType);
};
