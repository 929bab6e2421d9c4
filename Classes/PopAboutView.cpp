#include "PopAboutView.h"

#include "engine/actions/ActionCreate.h"

PopAboutView* PopAboutView::create()
{
    auto* window = new PopAboutView();
    return engine::detail::finishCreate(window, window->initWith({"PopAboutView", false, 1, true}));
}
