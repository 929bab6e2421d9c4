#pragma once

#include "engine/base/Vector.h"
#include "engine/ui/Layout.h"

#include <functional>

namespace engine::ui {

/// Pages side by side, one shown at a time, turned by a horizontal swipe or by code. The view clips
/// to its rectangle; a page without a size of its own takes the view's size.
///
/// Turning glides for at most `kTurnTime` seconds; when the pages come to rest the view reports
/// `Turning`, also after a swipe too short to turn that slides back to the same page and after
/// scrollToPage of the page already shown.
class PageView : public Layout {
public:
    enum class EventType { Turning };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kTurnTime = 0.3f;
    /// How far the finger travels before a drag becomes a swipe.
    static constexpr float kDragThreshold = 8.0f;
    /// Share of the width a swipe must cover to turn the page.
    static constexpr float kTurnShare = 0.25f;

    static PageView* create();

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removeAllPages();
    const Vector<Widget*>& getPages() const { return _pages; }
    std::size_t getPageCount() const { return _pages.size(); }
    Widget* getPage(int index) const;

    /// Glides to the page; an index outside the pages is ignored.
    void scrollToPage(int index);
    /// Shows the page at once, without an event.
    void setCurrentPageIndex(int index);
    int getCurrentPageIndex() const { return _current; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void setContentSize(const Size& size) override;
    void update(float dt) override;

protected:
    PageView();
    bool init() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    void layoutPages();
    void fitPage(Widget* page) const;
    float maxOffset() const;
    void finishSwipe(float travel);

    Vector<Widget*> _pages;
    int _current = 0;
    /// How far the strip of pages is moved left, in points.
    float _offset = 0;
    float _target = 0;
    float _speed = 0;
    bool _scrolling = false;
    bool _swiping = false;
    float _swipeStartOffset = 0;
    EventCallback _eventCallback;
};

} // namespace engine::ui
