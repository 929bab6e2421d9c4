#include "PopAchieveWin.h"

#include "engine/actions/ActionCreate.h"

PopAchieveWin* PopAchieveWin::create()
{
    auto* window = new PopAchieveWin();
    return engine::detail::finishCreate(window, window->initWith({"PopAchieveView", false, 2, true}));
}
