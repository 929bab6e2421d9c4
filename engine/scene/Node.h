#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scheduler/Scheduler.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Action;
class Renderer;

/// A piece of the scene graph. Children are kept in draw order: local z first, then the order they were
/// added in (a later z change counts as a new arrival). The node's own space has its origin at the
/// bottom-left of its content; the position says where the anchor point sits in the parent, rotation is
/// clockwise in degrees, and scale and rotation turn about the anchor.
///
/// A node's timers, actions and touch listeners run only while it is part of the running scene and not
/// paused. Entering the running scene resumes it; leaving pauses it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    // Tree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, std::string_view name);
    /// With cleanup the child's (and its descendants') timers and actions are dropped as well.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// The first child with the tag, if any.
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    /// In draw order.
    const Vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(std::string_view name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    /// Normalised: (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    /// When set, the position places the node's origin instead of its anchor (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    /// The x scale (the uniform scale when both are equal).
    float getScale() const { return _scaleX; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, with node points measured from the anchor point instead of the origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space (the axis-aligned box when rotated).
    Rect getBoundingBox() const;

    // Look.
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    std::uint8_t getOpacity() const { return _opacity; }
    /// Own opacity times the displayed opacity of the parent when the parent cascades.
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    /// Skips invisible nodes; otherwise children with z < 0, then draw(), then the other children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws this node alone; `transform` maps its own space to the screen.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // Life cycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Drops the timers and actions of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Timers.
    /// Every `interval` seconds (0 = every frame), `repeat` + 1 times (REPEAT_FOREVER for ever), the first
    /// run after `delay` when given. Scheduling an existing key again changes only its interval.
    void schedule(SchedulerCallback callback, std::string_view key, float interval = 0,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(SchedulerCallback callback, std::string_view key, float delay);
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;

    /// Holds this node's own timers, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    /// Second construction step; false means the object is unusable (create() then returns null).
    virtual bool init();

protected:
    Node();
    ~Node() override;

    void insertChild(Node* child, int localZOrder);
    void visitChildren(Renderer& renderer, const AffineTransform& world, bool negative);

private:
    void placeChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void reorderChild(Node* child, int z);
    void geometryChanged();
    void refreshWorldTransform() const;

    Node* _parent = nullptr;
    Vector<Node*> _children;
    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchor = false;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    // Derived from the fields above and the ancestors', recomputed only after they change.
    mutable AffineTransform _toParent;
    mutable bool _transformDirty = true;
    mutable AffineTransform _toWorld;
    mutable AffineTransform _fromWorld;
    mutable std::uint64_t _worldGeneration = 0;
    mutable std::uint64_t _inverseGeneration = 0;

    bool _visible = true;
    std::uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
    bool _paused = false;
};

} // namespace engine
