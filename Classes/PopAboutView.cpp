#include "PopAboutView.h"

#include "engine/base/Create.h"

PopAboutView* PopAboutView::create()
{
    auto* window = new PopAboutView();
    return engine::finishCreate(window, window->initWith({"PopAboutView", false, 1, true}));
}
