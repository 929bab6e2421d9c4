/*
 * Fills a notice layout with the enemy picture and kill-count image of one cup, and closes it on a
 * touch release. The cup id is stored before init runs, because loadRes looks the cup up by it; a
 * missing widget or an unknown cup makes loadRes fail before the enemy picture is created.
 */
#include "PopReachAchieveWin.h"

#include "AchieveItem.h"
#include "Sys.h"
#include "SysCup.h"

#include "engine/base/Create.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

#include <string>

PopReachAchieveWin* PopReachAchieveWin::create(int cupId)
{
    auto* window = new PopReachAchieveWin();
    window->cupId = cupId;
    return engine::finishCreate(window, window->init());
}

bool PopReachAchieveWin::init()
{
    if (!Layer::init())
        return false;
    return initWidget("PopReachAchieveView", 1, 0) && loadRes();
}

bool PopReachAchieveWin::loadRes()
{
    using Frame = engine::ui::ImageSource;
    auto* background = find<engine::ui::Layout>("winbg");
    auto* count = find<engine::ui::ImageView>("enemy_num");
    const SysCup* cup = Sys::getInstance()->getCupById(cupId);
    if (!background || !count || !cup || !rootWidget)
        return false;
    background->setBackGroundImage({kBackground, Frame::Kind::Frame});
    engine::Node* enemy = AchieveItem::createEnemyPicture(cup->type);
    enemy->setPosition({kEnemyX, kEnemyY});
    background->addChild(enemy);
    // The count is a ready-made picture chosen by name, not text, so every kill count a cup uses
    // needs its own frame: 50 kills load "achnum_50.png".
    count->loadTexture({"achnum_" + std::to_string(cup->kills) + ".png", Frame::Kind::Frame});
    rootWidget->setTouchEnabled(true);
    rootWidget->addTouchEventListener([this](engine::Ref* sender, TouchType type) { closeThisWin(sender, type); });
    return true;
}

void PopReachAchieveWin::closeThisWin(engine::Ref*, TouchType type)
{
    if (type == TouchType::Ended)
        closePopWin();
}
