#include "PopGainView.h"

#include "engine/actions/ActionCreate.h"

PopGainView* PopGainView::create(int gainKind, int amount)
{
    auto* window = new PopGainView();
    window->gainKind = gainKind;
    window->amount = amount;
    return engine::detail::finishCreate(window, window->initWith({"PopGainView", false, 2, true}));
}

void PopGainView::btBackCallBack()
{
    // The battle is over: the results lead back to the menus, and no "CloseWinEvent" resumes the board.
    leaveForMenus(true);
}
