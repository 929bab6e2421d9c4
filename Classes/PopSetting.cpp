#include "PopSetting.h"

#include "engine/actions/ActionCreate.h"

PopSetting* PopSetting::create(bool inBattle)
{
    auto* window = new PopSetting();
    window->inBattle = inBattle;
    return engine::detail::finishCreate(window, window->initWith({"PopSetting", false, 1, true}));
}
