/*
 * Places pages as a horizontal strip and shifts that strip behind a clipping view. `_offset` is
 * the shift shown now and `_target` is where a glide ends; whatever changes them relies on
 * layoutPages to move the pages. A swipe moves the offset directly, and on release finishSwipe
 * picks a page and hands it to scrollToPage. That starts a glide which update carries on frame by
 * frame and closes with the event.
 */
#include "engine/ui/PageView.h"

#include "engine/base/Create.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

PageView* PageView::create()
{
    auto* view = new PageView();
    return finishCreate(view, view->init());
}

PageView::PageView()
{
    setClippingEnabled(true);
}

bool PageView::init()
{
    if (!Layout::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Widget* page)
{
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(Widget* page, int index)
{
    // A page already in the view is ignored, not moved to the new index.
    if (!page || _pages.contains(page))
        return;
    index = std::clamp(index, 0, static_cast<int>(_pages.size()));
    fitPage(page);
    _pages.insert(static_cast<std::size_t>(index), page);
    addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page)
{
    if (!page || !_pages.contains(page))
        return;
    // Keeps the page alive through both removals, as the list and the parent may hold the last
    // references.
    RefPtr<Widget> keep(page);
    _pages.eraseObject(page);
    removeChild(page);
    // The index stays within the pages left: with three pages and the last one current, removing
    // one gives index 1. For an empty view the inner max makes the upper bound 0, not -1.
    _current = std::clamp(_current, 0, std::max(0, static_cast<int>(_pages.size()) - 1));
    _offset = _target = _current * getContentSize().width;
    layoutPages();
}

void PageView::removeAllPages()
{
    for (Widget* page : _pages)
        removeChild(page);
    _pages.clear();
    _current = 0;
    _offset = _target = 0;
}

Widget* PageView::getPage(int index) const
{
    if (index < 0 || index >= static_cast<int>(_pages.size()))
        return nullptr;
    return _pages.at(static_cast<std::size_t>(index));
}

void PageView::fitPage(Widget* page) const
{
    if (page->getContentSize() == Size())
        page->setContentSize(getContentSize());
}

void PageView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    // Offsets are page index times width, so a new width needs a new offset. A glide under way
    // lands at once, and its next update finds no gap left and reports the end.
    _offset = _target = _current * size.width;
    layoutPages();
}

float PageView::maxOffset() const
{
    // Left edge of the last page: three pages 200 wide give 400. The max covers an empty view,
    // where the count less one is negative.
    return std::max(0.0f, (static_cast<float>(_pages.size()) - 1) * getContentSize().width);
}

void PageView::layoutPages()
{
    const float width = getContentSize().width;
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Widget* page = _pages.at(i);
        page->setAnchorPoint(Vec2());
        page->setPosition(Vec2(static_cast<float>(i) * width - _offset, 0));
    }
}

void PageView::scrollToPage(int index)
{
    if (index < 0 || index >= static_cast<int>(_pages.size()))
        return;
    _current = index;
    _target = index * getContentSize().width;
    // Speed follows from the distance, so near and far pages take the same time: 300 points in 0.3
    // s is 1000 points per second.
    _speed = std::abs(_target - _offset) / kTurnTime;
    _scrolling = true;
    scheduleUpdate();
}

void PageView::setCurrentPageIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(_pages.size()))
        return;
    _current = index;
    _offset = _target = index * getContentSize().width;
    if (_scrolling) {
        // Clearing the flag along with the update drops the running glide, so its event is not
        // sent.
        _scrolling = false;
        unscheduleUpdate();
    }
    layoutPages();
}

void PageView::update(float dt)
{
    if (!_scrolling)
        return;
    float step = _speed * dt;
    float gap = _target - _offset;
    // Snapping to the target once a step would reach it prevents overshoot. Zero speed means the
    // strip was already in place, and the glide ends here too.
    if (std::abs(gap) <= step || _speed == 0) {
        _offset = _target;
        _scrolling = false;
        unscheduleUpdate();
    } else {
        _offset += gap > 0 ? step : -step;
    }
    layoutPages();
    if (!_scrolling && _eventCallback) {
        // The callback may release the view or replace the listener, so both are held in locals
        // until it returns.
        RefPtr<PageView> keepAlive(this);
        EventCallback callback = _eventCallback;
        callback(this, EventType::Turning);
    }
}

void PageView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    if (!isTouchEnabled() || _pages.empty()) {
        _swiping = false;
        return;
    }
    Vec2 travel = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    switch (type) {
    case TouchEventType::Began:
        _swiping = false;
        break;
    case TouchEventType::Moved:
        // The drag is claimed last, after the finger has gone far enough and more sideways than up
        // or down. If the claim is refused, `_swiping` stays false and the next move tries again.
        if (!_swiping && std::abs(travel.x) > kDragThreshold && std::abs(travel.x) > std::abs(travel.y) &&
            sender->claimDrag(this)) {
            _swiping = true;
            _scrolling = false;
            unscheduleUpdate();
            // Taken from the offset now shown, so a glide caught halfway goes on from there.
            _swipeStartOffset = _offset;
        }
        if (_swiping) {
            // A finger moving left gives negative travel and so a larger offset; the clamp stops
            // the strip at the first and last page.
            _offset = std::clamp(_swipeStartOffset - travel.x, 0.0f, maxOffset());
            layoutPages();
        }
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        if (_swiping)
            finishSwipe(travel.x);
        _swiping = false;
        break;
    }
}

void PageView::finishSwipe(float travel)
{
    // With a width of 400 a swipe must pass 100 points: -120 goes to the next page, 120 to the
    // previous one, and 90 slides back. The glide is started in each case, since the drag has
    // moved the strip off its resting place.
    const float needed = getContentSize().width * kTurnShare;
    int page = _current;
    if (travel < -needed)
        page = std::min(_current + 1, static_cast<int>(_pages.size()) - 1);
    else if (travel > needed)
        page = std::max(_current - 1, 0);
    scrollToPage(page);
}

} // namespace engine::ui
