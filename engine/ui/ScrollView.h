#pragma once

#include "engine/ui/Layout.h"

namespace engine::ui {

/// A clipping window onto a taller inner container that the finger scrolls vertically. Children added
/// to the scroll view go into the inner container. The inner container is never shorter than the view;
/// when it is resized its top stays where it was on screen.
///
/// Touches that begin on widgets inside (rows, buttons) are offered to the scroll view too: once the
/// finger has moved a few points, mostly vertically, the scroll view takes the drag and the widget's
/// touch ends as cancelled.
///
/// Let go while moving, the content coasts on and slows down, as phone lists do; a new touch stops it.
class ScrollView : public Layout {
public:
    /// How far the finger travels before a drag becomes a scroll.
    static constexpr float kDragThreshold = 8.0f;
    /// Slowest release, in points per second, that still lets the content coast.
    static constexpr float kMinCoastSpeed = 100.0f;
    /// How fast coasting dies down: the speed falls by e every 1 / kCoastDecay seconds.
    static constexpr float kCoastDecay = 4.0f;

    static ScrollView* create();

    Layout* getInnerContainer() const { return _inner.get(); }
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const { return _inner->getContentSize(); }
    void setContentSize(const Size& size) override;

    /// Jumps stop any coasting.
    void jumpToTop();
    void jumpToBottom();
    /// 0 shows the top of the inner container, 100 its bottom.
    void jumpToPercentVertical(float percent);
    /// How far down the content is scrolled, 0 .. 100 (0 when nothing can scroll).
    float getScrolledPercentVertical() const;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    void update(float dt) override;
    bool isCoasting() const { return _coasting; }

protected:
    ScrollView();
    bool init() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    /// Lowest and highest y of the inner container.
    float minInnerY() const;
    void setInnerY(float y);
    void fitInnerContainer();

    void stopMotion();

    RefPtr<Layout> _inner;
    Size _requestedInnerSize;
    bool _dragging = false;
    bool _coasting = false;
    /// Points per second, measured frame by frame while dragging.
    float _velocity = 0;
    /// Distance dragged since the last frame.
    float _dragSinceFrame = 0;
};

} // namespace engine::ui
