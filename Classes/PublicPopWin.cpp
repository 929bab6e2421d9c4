#include "PublicPopWin.h"

#include "Fort.h"
#include "GameEvent.h"

#include "engine/base/Log.h"

bool PublicPopWin::showGainView(int gainKind, int amount, CallBack)
{
    engine::log("gain window %d %d not available", gainKind, amount);
    return false;
}

bool PublicPopWin::showFailedWin(int sceneId, CallBack)
{
    engine::log("failed window %d not available", sceneId);
    // The real window freezes the lost battle; without it the clock would go on to book a victory.
    GameEvent::dispatch(GameEvent::OpenNoGridWinEvent);
    return false;
}

bool PublicPopWin::showReachAchieveWin(int cupId, CallBack)
{
    engine::log("achievement window %d not available", cupId);
    return false;
}

bool PublicPopWin::showUpgradeFortWin(int typeId, int level, Fort*, engine::CallFunc*, engine::CallFunc*,
                                      PosType posType)
{
    engine::log("fort panel %d level %d at %d not available", typeId, level, static_cast<int>(posType));
    return false;
}
