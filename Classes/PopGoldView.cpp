/*
 * Shows the player's gold and stars and keeps them current. loadRes fills both labels once; after
 * onEnter, the DC_Gold and DC_Star events each refresh their own label from UserData.
 */
#include "PopGoldView.h"

#include "GameEvent.h"
#include "UserData.h"

#include "engine/base/Create.h"

#include <string>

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
    // Either label may be missing from the layout; the refresh methods then skip it.
    starLabel = getWidgetByNameUI("star_fnt");
    goldLabel = getWidgetByNameUI("gold_fnt");
    RefreshGoldNum();
    RefreshStarNum();
    return true;
}

void PopGoldView::onEnter()
{
    BaseUI::onEnter();
    // Keeps a second onEnter from adding the listeners again.
    if (listening)
        return;
    listening = true;
    listenForEvent(GameEvent::DC_Gold, [this] { RefreshGoldNum(); });
    listenForEvent(GameEvent::DC_Star, [this] { RefreshStarNum(); });
}

void PopGoldView::RefreshGoldNum()
{
    if (goldLabel)
        setLabelText(goldLabel, groupDigits(UserData::getInstance()->getGold()));
}

void PopGoldView::RefreshStarNum()
{
    if (starLabel)
        setLabelText(starLabel, std::to_string(UserData::getInstance()->getStars()));
}

std::string PopGoldView::groupDigits(int gold)
{
    std::string digits = std::to_string(gold < 0 ? 0 : gold);
    // Works from the right, so an insertion does not shift the places still to come: 1234567
    // becomes 1234:567, then 1:234:567. The index is signed because numbers under three digits
    // start below 0.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ':');
    return digits;
}
