#include "PopReachAchieveWin.h"

#include "engine/base/Create.h"

PopReachAchieveWin* PopReachAchieveWin::create(int cupId)
{
    auto* window = new PopReachAchieveWin();
    window->cupId = cupId;
    return engine::finishCreate(window, window->initWith({"PopReachAchieveView", true, 1, false}));
}
