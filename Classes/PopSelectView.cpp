#include "PopSelectView.h"

#include "engine/actions/ActionCreate.h"

PopSelectView* PopSelectView::create(int sceneId)
{
    auto* window = new PopSelectView();
    window->sceneId = sceneId;
    return engine::detail::finishCreate(window, window->initWith({"PopSelectView", false, 2, true}));
}
