#include "PopReachAchieveWin.h"

#include "engine/actions/ActionCreate.h"

PopReachAchieveWin* PopReachAchieveWin::create(int cupId)
{
    auto* window = new PopReachAchieveWin();
    window->cupId = cupId;
    return engine::detail::finishCreate(window, window->initWith({"PopReachAchieveView", true, 1, false}));
}
