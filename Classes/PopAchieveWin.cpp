#include "PopAchieveWin.h"

#include "engine/base/Create.h"

PopAchieveWin* PopAchieveWin::create()
{
    auto* window = new PopAchieveWin();
    return engine::finishCreate(window, window->initWith({"PopAchieveView", false, 2, true}));
}
