#include "PopAward.h"

#include "engine/base/Create.h"

PopAward* PopAward::create(int prize, int gunId, int fortId)
{
    auto* window = new PopAward();
    window->prize = prize;
    window->gunId = gunId;
    window->fortId = fortId;
    return engine::finishCreate(window, window->initWith({"PopAward", false, 2, true}));
}
