#include "PopExitView.h"

#include "engine/actions/ActionCreate.h"

PopExitView* PopExitView::create(int exitKind)
{
    auto* window = new PopExitView();
    window->exitKind = exitKind;
    return engine::detail::finishCreate(window, window->initWith({"PopExitView", false, 2, false}));
}
