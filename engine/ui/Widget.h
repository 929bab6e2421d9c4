#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string_view>

namespace engine {
class EventListenerTouchOneByOne;
class Event;
class Touch;
} // namespace engine

namespace engine::ui {

/// A node that can take touches. Each touch-enabled widget has its own one-by-one touch listener with
/// scene-graph priority, so the widget drawn on top asks first and, swallowing by default, keeps the
/// touch to itself.
///
/// A touch is claimed when it begins inside the widget's rectangle (its content size, in its own
/// space, and inside every clipping ancestor) while the widget is touch-enabled, enabled and shown.
/// The claim lasts until the touch ends, even if the finger leaves the rectangle on the way: moving
/// out drops the highlight, moving back in restores it. Lifting the finger inside reports `Ended`,
/// outside (or after a scrolling parent took the drag) `Canceled`, as players expect of buttons.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();

    /// Registers or drops the widget's touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    /// A disabled widget takes no touches; a button shows its disabled image.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    /// A widget that is not bright is drawn dimmed.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    /// Whether touches on this widget are offered to scrolling ancestors (on by default).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }

    /// Whether a point in world space lies on the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Clipping widgets hide the parts of their descendants outside their rectangle, touches included.
    virtual bool isClippingEnabled() const { return false; }
    /// True while a claimed touch is down inside the widget.
    bool isHighlighted() const { return _highlighted; }

    Vec2 getTouchBeganPosition() const { return _touchBeganPosition; }
    Vec2 getTouchMovePosition() const { return _touchMovePosition; }
    Vec2 getTouchEndPosition() const { return _touchEndPosition; }

    /// A scroll or page view (this widget or an ancestor) asks to take over the drag of the current
    /// touch. The first one to ask gets it; the widget then loses its highlight and the touch ends as
    /// `Canceled`, and only that scroller hears the rest of the drag. False when another one has it.
    bool claimDrag(Widget* scroller);

    /// The nearest ancestor that is a widget, or null.
    Widget* getParentWidget() const;

protected:
    Widget();
    ~Widget() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// A touch on `sender` (this widget or one inside it); scroll and page views take drags here.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    virtual void onHighlightChanged() {}
    virtual void onEnabledChanged() {}
    virtual void onBrightChanged() {}

    /// The displayed colour, darkened while the widget is not bright.
    Color3B drawColor() const;
    /// Draws a node the widget keeps outside its children (a label, a title) in the widget's space,
    /// with the widget's cascaded colour and opacity.
    void drawInnerNode(Node* node, Renderer& renderer, const AffineTransform& transform) const;
    /// Puts an inner node's bottom-left corner on the widget's origin, where drawInnerNode expects it.
    static void pinInnerNode(Node* node);

private:
    void setHighlighted(bool highlighted);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    void fireTouchEvent(TouchEventType type);
    bool isShownInTree() const;
    bool isInsideClippingAncestors(const Vec2& worldPoint) const;

    RefPtr<EventListenerTouchOneByOne> _touchListener;
    TouchCallback _touchCallback;
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _highlighted = false;
    bool _touchCancelled = false;
    /// The scroller that took the current drag (an ancestor or this widget), or null.
    Widget* _dragOwner = nullptr;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

/// Depth-first, pre-order search from `root` (itself included) for the first node named exactly `name`.
Node* findNodeByName(Node* root, std::string_view name);
/// The same search, passing over nodes of that name that are not widgets.
Widget* findWidgetByName(Node* root, std::string_view name);

} // namespace engine::ui
