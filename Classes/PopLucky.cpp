#include "PopLucky.h"

#include "engine/base/Create.h"

PopLucky* PopLucky::create()
{
    auto* window = new PopLucky();
    return engine::finishCreate(window, window->initWith({"PopLucky", false, 2, true}));
}
