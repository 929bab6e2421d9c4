#include "PopGoldView.h"

#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/ui/TextAtlas.h"

#include <string>

namespace {

void show(engine::ui::TextAtlas* label, const std::string& text)
{
    if (label)
        label->setString(text);
}

} // namespace

PopGoldView* PopGoldView::create()
{
    auto* counter = new PopGoldView();
    return engine::finishCreate(counter, counter->init());
}

bool PopGoldView::init()
{
    if (!BaseUI::init())
        return false;
    initWidgetUI("PopGoldView", 0, 4);
    return rootNode && loadRes();
}

bool PopGoldView::loadRes()
{
    UserData* profile = UserData::getInstance();
    show(find<engine::ui::TextAtlas>("gold_fnt"), groupDigits(profile->getGold()));
    show(find<engine::ui::TextAtlas>("star_fnt"), std::to_string(profile->getStars()));
    return true;
}

std::string PopGoldView::groupDigits(int gold)
{
    std::string digits = std::to_string(gold < 0 ? 0 : gold);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ':');
    return digits;
}
