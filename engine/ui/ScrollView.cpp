/*
 * Scrolls one inner layout by moving its y between the view height less the inner height, which
 * shows the top, and 0, which shows the bottom. Scrolling and resizing go through setInnerY, which
 * clamps to that range. While a finger drags, touch events move the content at once and add up the
 * distance, and update turns that distance into a velocity each frame. After release update spends
 * the velocity on coasting, until stopMotion clears it and unschedules the updates.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Create.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ScrollView* ScrollView::create()
{
    auto* view = new ScrollView();
    return finishCreate(view, view->init());
}

ScrollView::ScrollView()
{
    setClippingEnabled(true);
}

bool ScrollView::init()
{
    if (!Layout::init())
        return false;
    _inner = Layout::create();
    if (!_inner)
        return false;
    // `_inner` must be set before this call, because the addChild overrides recognise the
    // container by comparing against it.
    Layout::addChild(_inner.get());
    setTouchEnabled(true);
    return true;
}

void ScrollView::setInnerContainerSize(const Size& size)
{
    // The size is kept as asked, before fitting, so a later change of the view size is fitted from
    // the request and not from an enlarged result.
    _requestedInnerSize = size;
    fitInnerContainer();
}

void ScrollView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    // Until init has made the container there is nothing to fit.
    if (_inner)
        fitInnerContainer();
}

void ScrollView::fitInnerContainer()
{
    const Size view = getContentSize();
    const Size old = _inner->getContentSize();
    // Keep the top edge of the content where it is on screen.
    float top = _inner->getPositionY() + old.height;
    Size fitted(std::max(_requestedInnerSize.width, view.width), std::max(_requestedInnerSize.height, view.height));
    _inner->setContentSize(fitted);
    // A container without height has no top edge to keep, so its content starts at the top.
    // Otherwise, with y -300 and height 800 the top is at 500, and growing to 1000 gives y -500.
    bool fresh = old.height == 0;
    setInnerY(fresh ? view.height - fitted.height : top - fitted.height);
}

float ScrollView::minInnerY() const
{
    // fitInnerContainer makes the container at least as tall as the view, which keeps this at or
    // below 0, as the clamp in setInnerY requires.
    return getContentSize().height - _inner->getContentSize().height;
}

void ScrollView::setInnerY(float y)
{
    _inner->setPosition(Vec2(0, std::clamp(y, minInnerY(), 0.0f)));
}

void ScrollView::jumpToTop()
{
    stopMotion();
    setInnerY(minInnerY());
}

void ScrollView::jumpToBottom()
{
    stopMotion();
    setInnerY(0);
}

void ScrollView::jumpToPercentVertical(float percent)
{
    stopMotion();
    // With a view of 500 and a container of 1500 the lowest y is -1000, so 25 percent gives -750.
    setInnerY(minInnerY() * (1.0f - std::clamp(percent, 0.0f, 100.0f) / 100.0f));
}

float ScrollView::getScrolledPercentVertical() const
{
    float range = -minInnerY();
    // The inverse of jumpToPercentVertical: y -750 in a range of 1000 gives 25. The test also
    // avoids dividing by zero when the content just fits.
    return range > 0 ? (1.0f - _inner->getPositionY() / -range) * 100.0f : 0.0f;
}

// The base forwards between its overloads, so the inner container itself must pass through here.
void ScrollView::addChild(Node* child)
{
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void ScrollView::addChild(Node* child, int localZOrder)
{
    if (child == _inner.get())
        Layout::addChild(child, localZOrder);
    else
        _inner->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    if (child == _inner.get())
        Layout::addChild(child, localZOrder, tag);
    else
        _inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (child == _inner.get())
        Layout::addChild(child, localZOrder, name);
    else
        _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // Children sit one level down, so the parent decides who removes them; null and other nodes go
    // to the base class.
    if (child && child->getParent() == _inner.get())
        _inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren()
{
    // Only the content goes; the container stays, ready for new children.
    _inner->removeAllChildren();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    // Switched off (say, while the page view beside it turns): no scrolling at all.
    if (!isTouchEnabled()) {
        _dragging = false;
        stopMotion();
        return;
    }
    switch (type) {
    case TouchEventType::Began:
        _dragging = false;
        stopMotion();
        break;
    case TouchEventType::Moved: {
        // In the view's own space, so a scaled view scrolls under the finger.
        Vec2 travel = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
        // An exact diagonal counts as vertical here, while PageView wants strictly more sideways
        // travel, so for the same travel only one of them claims the drag.
        if (!_dragging && std::abs(travel.y) > kDragThreshold && std::abs(travel.y) >= std::abs(travel.x)) {
            _dragging = sender->claimDrag(this);
            if (_dragging)
                scheduleUpdate();
        }
        if (_dragging) {
            // Only the step since the last touch point is applied, so the content does not jump by
            // the threshold distance when the drag is claimed.
            float dy = convertToNodeSpace(touch->getLocation()).y - convertToNodeSpace(touch->getPreviousLocation()).y;
            _dragSinceFrame += dy;
            setInnerY(_inner->getPositionY() + dy);
        }
        break;
    }
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        // A fast enough release keeps both the velocity and the scheduled update, which the coast
        // needs; a slower one clears them.
        if (_dragging && std::abs(_velocity) >= kMinCoastSpeed)
            _coasting = true;
        else
            stopMotion();
        _dragging = false;
        break;
    }
}

void ScrollView::update(float dt)
{
    // Written this way round to reject NaN as well as zero and negative steps, since dt is a
    // divisor below.
    if (!(dt > 0))
        return;
    if (_dragging) {
        // Smoothed over a few frames, so one uneven frame does not fling the list.
        _velocity = 0.5f * _velocity + 0.5f * (_dragSinceFrame / dt);
        // Starting each frame from zero lets a resting finger bring the speed down by half per
        // frame: 400, 200, 100.
        _dragSinceFrame = 0;
        return;
    }
    if (!_coasting) {
        stopMotion();
        return;
    }
    float before = _inner->getPositionY();
    setInnerY(before + _velocity * dt);
    // Exponential decay makes the slowdown independent of frame rate: two steps of 0.01 s slow it
    // as much as one of 0.02 s.
    _velocity *= std::exp(-kCoastDecay * dt);
    // An unchanged y means the clamp held the content at an end. The other limit is 25 points per
    // second, well below the release minimum, so a coast that starts slowly still has room to
    // fade.
    bool stuck = _inner->getPositionY() == before;
    if (stuck || std::abs(_velocity) < kMinCoastSpeed / 4)
        stopMotion();
}

void ScrollView::stopMotion()
{
    _coasting = false;
    _velocity = 0;
    _dragSinceFrame = 0;
    unscheduleUpdate();
}

} // namespace engine::ui
