#include "PopFailedWin.h"

#include "engine/actions/ActionCreate.h"

PopFailedWin* PopFailedWin::create(int sceneId)
{
    auto* window = new PopFailedWin();
    window->sceneId = sceneId;
    return engine::detail::finishCreate(window, window->initWith({"PopFailedView", true, 1, true}));
}

void PopFailedWin::btBackCallBack()
{
    leaveForMenus(true);
    closePopWin();
}
