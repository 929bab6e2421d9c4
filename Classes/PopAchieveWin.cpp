/*
 * Lists the player's cups as rows in a scroll view. init loads the layout, then loadRes groups the
 * cups by state, sizes the scroll area, adds the rows and jumps to the top before the window
 * opens.
 */
#include "PopAchieveWin.h"

#include "AchieveItem.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

PopAchieveWin* PopAchieveWin::create()
{
    auto* window = new PopAchieveWin();
    return engine::finishCreate(window, window->init());
}

bool PopAchieveWin::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopAchieveView", 2, 0);
    return loadRes() && openPOP(true);
}

bool PopAchieveWin::loadRes()
{
    auto* list = find<engine::ui::ScrollView>("scroll_lay");
    if (!list || !bindCloseWin("Btn_close"))
        return false;
    const std::vector<int> states = UserData::getInstance()->getCups();
    // Holds cup ids, which start at 1, while states is indexed from 0. Within a group the ids stay
    // ascending.
    std::vector<int> order;
    for (int group : {AchieveItem::kReached, AchieveItem::kLocked, AchieveItem::kClaimed})
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] == group)
                order.push_back(static_cast<int>(i + 1));

    // A list longer than the laid-out one grows downwards, so its last row still shows whole.
    const float needed = (kListHeight - kRowsTop) + kRowGap * static_cast<float>(order.size()) + kBottomMargin;
    // 50 cups need 75 + 5500 + 65 = 5640; 47 need only 5310, so the height stays 5400.
    const float height = std::max(kListHeight, needed);
    list->setInnerContainerSize({list->getContentSize().width, height});
    const float top = height - (kListHeight - kRowsTop);
    int n = 0;
    for (int cupId : order) {
        AchieveItem* row = AchieveItem::create(cupId, states[static_cast<std::size_t>(cupId - 1)]);
        if (!row)
            continue;
        // Counts only the rows that were made, so a cup without a row leaves no gap in the list.
        ++n;
        row->setPosition({kRowX, top - kRowGap * static_cast<float>(n)});
        list->addChild(row);
        rows.push_back(row);
    }
    list->jumpToTop();
    return true;
}
