#include "PopUnlockView.h"

#include "engine/base/Create.h"

PopUnlockView* PopUnlockView::create(DeblockType type, int index)
{
    auto* window = new PopUnlockView();
    window->type = type;
    window->index = index;
    return engine::finishCreate(window, window->initWith({"PopLockView", false, 2, true}));
}

void PopUnlockView::btBackCallBack()
{
    if (callFunc) {
        callFunc();
        return;
    }
    closePopWin();
}
