#include "PopAward.h"

#include "engine/actions/ActionCreate.h"

PopAward* PopAward::create(int prize, int gunId, int fortId)
{
    auto* window = new PopAward();
    window->prize = prize;
    window->gunId = gunId;
    window->fortId = fortId;
    return engine::detail::finishCreate(window, window->initWith({"PopAward", false, 2, true}));
}
