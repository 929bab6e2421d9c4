#include "PopSuccessWin.h"

#include "engine/actions/ActionCreate.h"

PopSuccessWin* PopSuccessWin::create(const SuccessResult& result)
{
    auto* window = new PopSuccessWin();
    window->result = result;
    return engine::detail::finishCreate(window, window->initWith({"PopFinishView", false, 2, true}));
}

void PopSuccessWin::btBackCallBack()
{
    if (callFunc) {
        callFunc();
        return;
    }
    leaveForMenus(true);
}
