/*
 * Gives windows their shared behaviour: placing the panel, dropping it in, button feedback and
 * closing. openPOP and openPop add the mask, then dropPanel moves the panel from the top edge of
 * the screen to getPos. A button bound by bindCloseWin sends its touches to flyOut, which moves
 * the panel out and then calls btBackCallBack, by default closePopWin. Subclasses change the
 * resting place or the ending by overriding those virtual methods.
 */
#include "PopBase.h"

#include "BattleTrace.h"
#include "GameEvent.h"
#include "PublicPopWin.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/content/LayerColor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

// rootNode takes precedence over rootWidget. The result is null when there is no root or the root
// has no children, so callers check it before use.
engine::Node* PopBase::panel() const
{
    engine::Node* root = rootNode ? rootNode : rootWidget;
    if (!root || root->getChildren().empty())
        return nullptr;
    return root->getChildren().front();
}

engine::Vec2 PopBase::getPos()
{
    return {getPosX(), getPosY()};
}

float PopBase::getPosX()
{
    const engine::Node* window = panel();
    const float w = window ? window->getContentSize().width : 0;
    return (winSize.width - w) * 0.5f;
}

float PopBase::getPosY()
{
    const engine::Node* window = panel();
    const float h = window ? window->getContentSize().height : 0;
    // This is the panel's bottom edge: on a screen 900 high, a panel 360 high rests at 500 - 180 =
    // 320, with its centre at 500.
    return winSize.height * 5 / 9 - h * 0.5f;
}

void PopBase::addMask(bool swallowTouches)
{
    mask = engine::LayerColor::create({0, 0, 0, 0}, winSize.width, winSize.height);
    mask->runAction(engine::FadeTo::create(kMaskSeconds, kMaskOpacity));
    if (swallowTouches) {
        // Every touch that no widget of the window takes ends here, so nothing below the window hears it.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mask);
    }
    addChild(mask, 0);
}

void PopBase::dropPanel(engine::Vec2 start)
{
    engine::Node* window = panel();
    // getPos returns the lower left corner, so the anchor has to be there for the panel to land
    // where intended.
    window->setAnchorPoint({0, 0});
    window->setPosition(start);
    auto* drop = engine::EaseElasticOut::create(engine::MoveTo::create(kOpenSeconds, getPos()), kOpenElasticPeriod);
    window->runAction(engine::Sequence::create(drop, engine::CallFunc::create([] {})));
}

bool PopBase::openPOP(bool withMask)
{
    if (withMask)
        addMask(true);
    if (!rootNode || !panel())
        return false;
    // With a screen 960 wide and a panel 600 wide, the drop starts at x 660 and ends at x 180,
    // hence the diagonal.
    dropPanel({winSize.width - panel()->getContentSize().width * 0.5f, winSize.height});
    return true;
}

bool PopBase::openPop(bool withMask)
{
    // The window's full-screen root layout takes the touches, so the mask needs no listener.
    if (withMask)
        addMask(false);
    if (!rootWidget || !panel())
        return false;
    dropPanel({getPosX(), winSize.height});
    return true;
}

void PopBase::btConfirmCallBack()
{
    closePopWin();
}

void PopBase::btBackCallBack()
{
    closePopWin();
}

void PopBase::closePopWin()
{
    // Removal from the parent may drop the last reference; self keeps the window alive for the
    // calls that follow.
    engine::RefPtr<PopBase> self(this);
    removeFromParent();
    PublicPopWin::openWins.eraseObject(this);
    BattleTrace::popup(className(), false);
    // Sent last, so a listener finds the window already off the scene and out of openWins.
    GameEvent::dispatch(GameEvent::CloseWinEvent);
}

namespace {

/// The button and everything on it grow or shrink together.
void scaleButton(engine::Node* button, float scale)
{
    // Scales are set outright, not multiplied, so repeated Moved events do not add up.
    for (engine::Node* child : button->getChildren())
        child->setScale(scale);
    button->setScale(scale);
}

bool touchIsOn(engine::Node* button)
{
    const auto* widget = dynamic_cast<engine::ui::Widget*>(button);
    // A sender that is no widget has no touch position to test, so it counts as touched.
    if (!widget)
        return true;
    // In the button's own space its box runs from (0, 0) to its content size, wherever the panel
    // stands.
    const engine::Vec2 local = button->convertToNodeSpace(widget->getTouchMovePosition());
    const engine::Size size = button->getContentSize();
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

} // namespace

void PopBase::flyOut(engine::Ref* sender, TouchType type, bool diagonal)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button)
        return;
    switch (type) {
    case TouchType::Began: scaleButton(button, kPressScale); return;
    case TouchType::Moved: scaleButton(button, touchIsOn(button) ? kPressScale : 1.0f); return;
    case TouchType::Canceled: scaleButton(button, 1.0f); return;
    case TouchType::Ended: break;
    }
    engine::Node* window = rootNode ? panel() : nullptr;
    if (!window)
        return;
    // The release resets the button even when a fly-out is already running and the check below
    // stops a second one.
    scaleButton(button, 1.0f);
    // One fly-out per window: a second release while it flies would close it twice.
    if (window->getActionByTag(kFlyOutTag))
        return;
    const float w = window->getContentSize().width;
    // For a panel 600 wide on a 960 screen, the diagonal way ends at x 660 and the straight one at
    // x 180, where the panel rests by default.
    const engine::Vec2 target{diagonal ? winSize.width - w * 0.5f : (winSize.width - w) * 0.5f,
                              winSize.height + kFlyOutRise};
    // The callback below holds this reference, so the window outlives the flight even if its other
    // owners let go.
    engine::RefPtr<PopBase> self(this);
    engine::Action* leave = engine::Sequence::create(engine::MoveTo::create(kCloseSeconds, target),
                                                     engine::CallFunc::create([self] { self->btBackCallBack(); }));
    // The check above looks for this tag; without it a second release would start another flight.
    leave->setTag(kFlyOutTag);
    window->runAction(leave);
}

void PopBase::close(engine::Ref* button, TouchType type)
{
    flyOut(button, type, true);
}

void PopBase::closeWin(engine::Ref* button, TouchType type)
{
    flyOut(button, type, false);
}

bool PopBase::bindCloseWin(std::string_view buttonName)
{
    auto* button = find<engine::ui::Widget>(buttonName);
    if (!button)
        return false;
    // Touch is switched on here, so the button works whether or not the layout enabled it.
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Ref* sender, TouchType type) { closeWin(sender, type); });
    return true;
}
