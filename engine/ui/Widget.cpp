/*
 * Turns the touches from a one-by-one listener into highlight changes and callback events, and
 * offers each touch to the chain of widgets above so that one of them can take the drag. At each
 * stage of a claimed touch the chain hears first and the widget's own callback runs last. Taking
 * the drag leaves a mark that later stages read, which is how a touch lifted inside the rectangle
 * can still end as Canceled. The mark and the drag owner belong to one touch and are reset when
 * the next one begins.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace engine::ui {

Widget* Widget::create()
{
    auto* widget = new Widget();
    return finishCreate(widget, widget->init());
}

Widget::Widget()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// The dispatcher drops the listener together with the node.
Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(_touchListener.get());
        _touchListener.reset();
        // With the listener gone, no end of touch will arrive to clear the highlight.
        setHighlighted(false);
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!enabled)
        setHighlighted(false);
    onEnabledChanged();
}

void Widget::setBright(bool bright)
{
    if (bright == _bright)
        return;
    _bright = bright;
    onBrightChanged();
}

void Widget::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    // Testing in the widget's own space lets the plain rectangle serve for moved, scaled or
    // rotated widgets. For a size of 100 by 40, a local point (120, 10) misses.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

Widget* Widget::getParentWidget() const
{
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* widget = dynamic_cast<Widget*>(node))
            return widget;
    return nullptr;
}

bool Widget::claimDrag(Widget* scroller)
{
    // The owner may ask again and still gets true; only a different scroller is turned away.
    if (_dragOwner && _dragOwner != scroller)
        return false;
    _dragOwner = scroller;
    // A scroller that claims a touch on itself keeps its highlight and can still end with Ended;
    // only a claim by another widget cancels.
    if (scroller != this) {
        _touchCancelled = true;
        setHighlighted(false);
    }
    return true;
}

Color3B Widget::drawColor() const
{
    Color3B color = getDisplayedColor();
    // Whole-number halving: 255 becomes 127 and 1 becomes 0.
    if (!_bright) {
        color.r = static_cast<std::uint8_t>(color.r / 2);
        color.g = static_cast<std::uint8_t>(color.g / 2);
        color.b = static_cast<std::uint8_t>(color.b / 2);
    }
    return color;
}

void Widget::drawInnerNode(Node* node, Renderer& renderer, const AffineTransform& transform) const
{
    if (!node)
        return;
    // An inner node is not a child, so cascading does not reach it. Colour and opacity are
    // therefore set again at each draw, over whatever the node had before.
    node->setColor(drawColor());
    node->setOpacity(getDisplayedOpacity());
    node->visit(renderer, transform);
}

void Widget::pinInnerNode(Node* node)
{
    if (!node)
        return;
    node->setAnchorPoint(Vec2());
    node->setPosition(Vec2());
}

bool Widget::isShownInTree() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool Widget::isInsideClippingAncestors(const Vec2& worldPoint) const
{
    // The walk starts at the parent, because this widget's own rectangle is tested separately by
    // hitTest.
    for (Widget* parent = getParentWidget(); parent; parent = parent->getParentWidget())
        if (parent->isClippingEnabled() && !parent->hitTest(worldPoint))
            return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    Vec2 location = touch->getLocation();
    if (!_touchEnabled || !_enabled || !isShownInTree() || !hitTest(location) ||
        !isInsideClippingAncestors(location))
        return false;
    // Scrollers and the callback may drop the last reference to this widget, and its members are
    // still used afterwards. The other touch handlers hold it for the same reason.
    RefPtr<Widget> keepAlive(this);
    // Must be reset before the chain hears Began, since a scroller may claim the drag right there.
    _touchCancelled = false;
    _dragOwner = nullptr;
    _touchBeganPosition = _touchMovePosition = location;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, touch);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    RefPtr<Widget> keepAlive(this);
    _touchMovePosition = touch->getLocation();
    // The chain goes first: if a scroller claims the drag on this very move, the next line sees
    // the mark and does not light the widget up again.
    propagateTouchEvent(TouchEventType::Moved, touch);
    setHighlighted(!_touchCancelled && hitTest(_touchMovePosition));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::Ended, touch);
    // Read after the chain, which may still cancel the touch, and before the highlight is cleared
    // below. The highlight stands for the last move, so the lift position is not tested again.
    bool inside = !_touchCancelled && _highlighted;
    setHighlighted(false);
    fireTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::Canceled, touch);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch)
{
    // This widget is the first link of its own chain, so turning propagation off silences its own
    // interceptTouchEvent as well.
    if (!_propagateTouchEvents)
        return;
    // Snapshot the chain: a scroller's reaction may re-parent or remove widgets on the way.
    std::vector<RefPtr<Widget>> chain;
    // If the owner is no longer among the ancestors, moves go to the whole chain again. The owner
    // pointer is only compared here, not followed.
    bool ownerInChain = false;
    for (Widget* widget = this; widget; widget = widget->getParentWidget()) {
        chain.emplace_back(widget);
        ownerInChain = ownerInChain || widget == _dragOwner;
    }
    // Once a scroller has the drag, the moves are its alone; every scroller hears the end.
    for (const RefPtr<Widget>& widget : chain)
        if (type != TouchEventType::Moved || !ownerInChain || widget.get() == _dragOwner)
            widget->interceptTouchEvent(type, this, touch);
}

void Widget::fireTouchEvent(TouchEventType type)
{
    if (!_touchCallback)
        return;
    // The call-back may replace itself (rebinding the button), so run a copy.
    TouchCallback callback = _touchCallback;
    callback(this, type);
}

void Widget::setHighlighted(bool highlighted)
{
    // The hook runs on real changes only, so a finger moving about inside the widget does not
    // trigger it repeatedly.
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    onHighlightChanged();
}

Node* findNodeByName(Node* root, std::string_view name)
{
    if (!root)
        return nullptr;
    if (root->getName() == name)
        return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNodeByName(child, name))
            return found;
    return nullptr;
}

Widget* findWidgetByName(Node* root, std::string_view name)
{
    if (!root)
        return nullptr;
    // A plain node with the right name does not end the search; its children are still looked
    // through.
    if (auto* widget = dynamic_cast<Widget*>(root); widget && widget->getName() == name)
        return widget;
    for (Node* child : root->getChildren())
        if (Widget* found = findWidgetByName(child, name))
            return found;
    return nullptr;
}

} // namespace engine::ui
