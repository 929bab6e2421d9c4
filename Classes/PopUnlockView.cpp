#include "PopUnlockView.h"

#include "PublicPopWin.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

PopUnlockView* PopUnlockView::create(DeblockType type, int index)
{
    auto* window = new PopUnlockView();
    window->type = type;
    window->index = index;
    return engine::finishCreate(window, window->initWith({"PopLockView", false, 2, true}));
}

void PopUnlockView::btBackCallBack()
{
    engine::RefPtr<PopUnlockView> self(this);
    if (callFunc)
        callFunc();
    // The notice closes once its call-back has run, unless that let every window go already.
    if (PublicPopWin::openWins.contains(this))
        closePopWin();
}
