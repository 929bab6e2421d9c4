/*
 * Opens a window from a Look and gives it one of two ways to close. A scene-file layout gets the
 * ordinary close button, while a window without a rootNode gets a listener that flies its panel up
 * and then calls btBackCallBack. The layout has to be loaded before loadRes, which picks between
 * the two by whether rootNode is set.
 */
#include "PopStandIn.h"

#include "LoadingScene.h"
#include "PublicPopWin.h"
#include "UIGlobal.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

bool PopStandIn::initWith(const Look& look)
{
    if (!Layer::init())
        return false;
    if (look.widgetTree) {
        if (!initWidget(look.layout, look.zOrder, 0))
            return false;
    } else {
        initWidgetUI(look.layout, look.zOrder, 0);
    }
    if (!loadRes())
        return false;
    if (!look.animated)
        return true;
    return look.widgetTree ? openPop(true) : openPOP(true);
}

bool PopStandIn::loadRes()
{
    auto* button = find<engine::ui::Widget>("Btn_close");
    if (!button || !panel())
        return false;
    if (rootNode)
        return bindCloseWin("Btn_close");
    // One listener serves the button and the whole window. Both close on release, but only the
    // button is scaled while pressed; for the root the scaling is skipped, or the entire window
    // would change size.
    auto straight = [this](engine::Ref* sender, TouchType type) {
        if (type == TouchType::Ended)
            flyOutStraight();
        else if (auto* widget = dynamic_cast<engine::Node*>(sender); widget && sender != rootWidget)
            widget->setScale(type == TouchType::Began ? kPressScale : 1.0f);
    };
    button->setTouchEnabled(true);
    button->addTouchEventListener(straight);
    // A release anywhere on the window closes it, as the result windows of this kind do.
    rootWidget->setTouchEnabled(true);
    rootWidget->addTouchEventListener(straight);
    return true;
}

void PopStandIn::flyOutStraight()
{
    engine::Node* window = panel();
    // The tag marks a flight under way, so a second release cannot start another one and end in
    // btBackCallBack twice.
    if (!window || window->getActionByTag(kFlyOutTag))
        return;
    // The callback keeps a reference of its own, so the window stays alive for as long as the
    // action does.
    engine::RefPtr<PopStandIn> self(this);
    engine::Action* leave = engine::Sequence::create(
        engine::MoveTo::create(kCloseSeconds, {getPosX(), winSize.height + kFlyOutRise}),
        engine::CallFunc::create([self] { self->btBackCallBack(); }));
    leave->setTag(kFlyOutTag);
    window->runAction(leave);
}

void PopStandIn::leaveForMenus(bool againGame)
{
    PublicPopWin::clearOpenWins();
    UIGlobal::againGame = againGame;
    if (engine::Scene* menus = LoadingScene::createScene())
        engine::Director::getInstance()->replaceScene(menus);
}
