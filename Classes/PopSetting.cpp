#include "PopSetting.h"

#include "engine/base/Create.h"

PopSetting* PopSetting::create(bool inBattle)
{
    auto* window = new PopSetting();
    window->inBattle = inBattle;
    return engine::finishCreate(window, window->initWith({"PopSetting", false, 1, true}));
}
