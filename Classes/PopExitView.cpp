#include "PopExitView.h"

#include "engine/base/Create.h"

PopExitView* PopExitView::create(int exitKind)
{
    auto* window = new PopExitView();
    window->exitKind = exitKind;
    return engine::finishCreate(window, window->initWith({"PopExitView", false, 2, false}));
}
