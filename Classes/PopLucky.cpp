#include "PopLucky.h"

#include "engine/actions/ActionCreate.h"

PopLucky* PopLucky::create()
{
    auto* window = new PopLucky();
    return engine::detail::finishCreate(window, window->initWith({"PopLucky", false, 2, true}));
}
