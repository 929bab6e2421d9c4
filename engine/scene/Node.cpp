/*
 * Keeps a tree of nodes in draw order and derives transforms, displayed colours and drawing from
 * it. Geometry setters mark the node's own transform dirty and bump one counter shared by all
 * nodes; a world transform is recomputed on demand when the count it remembers differs. Entering
 * and leaving the running scene travels down the tree, and the base hooks resume or pause the
 * node's timers and actions on the way. Those live in the director's scheduler and action manager,
 * which know the node by its address.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bumped by every change of any node's geometry or parent: a world transform computed at the same count
// is still right. Starts above the count fresh nodes remember.
std::uint64_t g_geometryGeneration = 1;

std::uint8_t scaleByte(std::uint8_t value, std::uint8_t by)
{
    // 255 stands for one and the division truncates: 128 by 128 gives 16384 / 255 = 64, while 255
    // leaves the other value as it is.
    return static_cast<std::uint8_t>(static_cast<unsigned>(value) * by / 255);
}

Scheduler& scheduler()
{
    return *Director::getInstance()->getScheduler();
}

ActionManager& actionManager()
{
    return *Director::getInstance()->getActionManager();
}

} // namespace

Node* Node::create()
{
    auto* node = new Node();
    return finishCreate(node, node->init());
}

Node::Node() = default;

Node::~Node()
{
    // A child held elsewhere outlives this node, and its plain parent pointer would dangle.
    for (Node* child : _children)
        child->_parent = nullptr;
    // The surviving children's world transforms included this node, so they must be computed
    // again.
    ++g_geometryGeneration;
    _children.clear();
    // Nodes may outlive the director (e.g. held by a test after a reset); then nothing refers to them.
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool Node::init()
{
    return true;
}

// Tree

void Node::addChild(Node* child)
{
    ENGINE_ASSERT(child, "addChild: child is null");
    // Uses the z the child was given while it had no parent.
    addChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder)
{
    ENGINE_ASSERT(child, "addChild: child is null");
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    ENGINE_ASSERT(child, "addChild: child is null");
    // Set before the insert, so that onEnter() of a child joining a running parent already sees
    // the tag.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, std::string_view name)
{
    ENGINE_ASSERT(child, "addChild: child is null");
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    ENGINE_ASSERT(child != this, "addChild: a node cannot be its own child");
    ENGINE_ASSERT(child->_parent == nullptr, "addChild: child already has a parent");
    placeChild(child, localZOrder);
    // The child's own transform does not depend on its parent, so only the world transforms go
    // stale and no dirty flag is needed.
    ++g_geometryGeneration;
    // The child is in the list and knows its parent by now. A parent that is not running leaves
    // this step to its own onEnter().
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::placeChild(Node* child, int localZOrder)
{
    // After every child of the same or lower z: the list itself keeps the order of arrival.
    child->_localZOrder = localZOrder;
    const auto& items = _children.items();
    // With children at z 0, 0 and 2, a new z 0 lands at index 2, before the 2. The search needs a
    // sorted list, which is why a z change of a placed child goes through reorderChild().
    auto at = std::upper_bound(items.begin(), items.end(), localZOrder,
                               [](int z, const Node* other) { return z < other->_localZOrder; });
    _children.insert(static_cast<std::size_t>(at - items.begin()), child);
    child->_parent = this;
}

void Node::reorderChild(Node* child, int z)
{
    // The list may hold the last reference, so the child is kept alive between the erase and the
    // insert. It neither exits nor enters, and no transform depends on z.
    RefPtr<Node> keep(child);
    _children.eraseObject(child);
    placeChild(child, z);
}

void Node::setLocalZOrder(int z)
{
    // Setting the same z again still moves the node behind its equals: A, B at z 0 become B, A.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

void Node::detachChild(Node* child, bool cleanup)
{
    // The steps below still need the child, even if a hook or the erase drops the last other
    // reference.
    RefPtr<Node> keep(child);
    // The exit hooks run while the child still has its parent and its place in the list, so
    // overrides can use both.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions stay registered, paused by onExit(), and go on when
    // the node enters again.
    if (cleanup)
        child->cleanup();
    child->_parent = nullptr;
    ++g_geometryGeneration;
    _children.eraseObject(child);
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Null and nodes of another parent are ignored, unlike in addChild(), which asserts.
    if (child && child->_parent == this && _children.contains(child))
        detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Taken from the back, where an erase shifts no other child. The list is read afresh each
    // round because exit hooks may change it.
    while (!_children.empty())
        detachChild(_children.back(), cleanup);
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent)
        _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const
{
    // Looks at direct children only; among equal tags the first in draw order wins.
    for (Node* child : _children) {
        if (child->_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const
{
    for (Node* child : _children) {
        if (child->_name == name)
            return child;
    }
    return nullptr;
}

// Geometry

void Node::setPosition(const Vec2& position)
{
    _position = position;
    geometryChanged();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
    geometryChanged();
}

Vec2 Node::getAnchorPointInPoints() const
{
    // A 100 by 40 node with anchor (0.5, 0.5) gives (50, 20).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
    geometryChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchor = ignore;
    geometryChanged();
}

void Node::setScale(float scale)
{
    _scaleX = scale;
    _scaleY = scale;
    geometryChanged();
}

void Node::setScale(float scaleX, float scaleY)
{
    // Goes through the virtual setters, so an override of either axis also sees this call.
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX)
{
    _scaleX = scaleX;
    geometryChanged();
}

void Node::setScaleY(float scaleY)
{
    _scaleY = scaleY;
    geometryChanged();
}

void Node::setRotation(float degrees)
{
    _rotation = degrees;
    geometryChanged();
}

AffineTransform Node::getNodeToParentTransform() const
{
    // Kept until the geometry changes: collision checks ask for world positions many times a tick.
    if (!_transformDirty)
        return _toParent;
    Vec2 pivot = getAnchorPointInPoints();
    // When the position places the origin, the anchor lands one pivot further on. Scale and
    // rotation still turn about the anchor.
    Vec2 placed = _ignoreAnchor ? _position + pivot : _position;
    float radians = degreesToRadians(_rotation);
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // Clockwise on a y-up screen: the x axis turns towards -y.
    AffineTransform t;
    t.a = cosine * _scaleX;
    t.b = -sine * _scaleX;
    t.c = sine * _scaleY;
    t.d = cosine * _scaleY;
    // Chosen so that the pivot maps exactly to `placed`. With pivot (50, 20), position (200, 100),
    // scale 1 and 90 degrees, a = 0, b = -1, c = 1, d = 0, so tx = 200 - 20 = 180 and ty = 100 +
    // 50 = 150; the pivot then maps to (20 + 180, -50 + 150) = (200, 100).
    t.tx = placed.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = placed.y - (t.b * pivot.x + t.d * pivot.y);
    _toParent = t;
    _transformDirty = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

void Node::geometryChanged()
{
    // The flag covers this node's own transform. The count covers the world transforms of its
    // descendants without walking them, at the price that other nodes' world transforms are
    // recomputed too when next asked for.
    _transformDirty = true;
    ++g_geometryGeneration;
}

void Node::refreshWorldTransform() const
{
    if (_worldGeneration == g_geometryGeneration)
        return;
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root, applying each ancestor after the result so far. Ancestors that did not
    // change answer from their cached transform.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform().after(t);
    _toWorld = t;
    _worldGeneration = g_geometryGeneration;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    refreshWorldTransform();
    return _toWorld;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    // The inverse has a count of its own because it is worked out only when asked for; the world
    // transform may be fresh while the inverse is stale.
    if (_inverseGeneration != g_geometryGeneration) {
        refreshWorldTransform();
        _fromWorld = _toWorld.inverted();
        _inverseGeneration = g_geometryGeneration;
    }
    return _fromWorld;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // With the anchor 50 points in, a point at x 70 from the origin becomes 20.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(Vec2(), _contentSize));
}

// Look

std::uint8_t Node::getDisplayedOpacity() const
{
    // Takes the parent's displayed value, not its own, so opacity multiplies up an unbroken chain
    // of cascading ancestors. The first parent without the flag ends the chain.
    if (_parent && _parent->_cascadeOpacity)
        return scaleByte(_opacity, _parent->getDisplayedOpacity());
    return _opacity;
}

Color3B Node::getDisplayedColor() const
{
    if (_parent && _parent->_cascadeColor) {
        Color3B by = _parent->getDisplayedColor();
        return {scaleByte(_color.r, by.r), scaleByte(_color.g, by.g), scaleByte(_color.b, by.b)};
    }
    return _color;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    // Returning here hides the whole subtree, since children are reached only through their
    // parent's visit.
    if (!_visible)
        return;
    // Built from the transform passed in rather than the cached world one, so the caller decides
    // what space the tree is drawn into.
    AffineTransform world = parentTransform.after(getNodeToParentTransform());
    visitChildren(renderer, world, true);
    draw(renderer, world);
    visitChildren(renderer, world, false);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& world, bool negative)
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        // Zero belongs to the second pass, so a child with the default z is drawn over its parent.
        if ((child->_localZOrder < 0) == negative)
            child->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Life cycle

void Node::onEnter()
{
    // Set before the children enter: a child added by one of their hooks is then entered by
    // insertChild(), as the snapshot below lacks it.
    _running = true;
    // A snapshot: children may add or remove siblings while entering.
    Vector<Node*> children = _children;
    for (Node* child : children) {
        // Skips children a sibling has removed meanwhile, and those already entered by being added
        // again.
        if (child->_parent == this && !child->_running)
            child->onEnter();
    }
    // Starts timers and actions handed over as paused before the node was running. It also clears
    // a pause() made before entering.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    pause();
    // Cleared before the children exit, so a child added by one of their hooks is not entered into
    // a tree that is leaving.
    _running = false;
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this && child->_running)
            child->onExit();
    }
}

void Node::cleanup()
{
    // Drops what onExit() only pauses, and works on a node that is not running too.
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children = _children;
    for (Node* child : children)
        child->cleanup();
}

// Actions

Action* Node::runAction(Action* action)
{
    ENGINE_ASSERT(action, "runAction: action is null");
    // An action given to a node outside the running scene waits until resume(), which onEnter()
    // calls.
    actionManager().addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAllActions()
{
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// Timers

void Node::schedule(SchedulerCallback callback, std::string_view key, float interval, unsigned repeat, float delay)
{
    // The scheduler uses the pause flag only when it does not know this target yet; afterwards
    // pause() and resume() keep it up to date.
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running || _paused, key);
}

void Node::scheduleOnce(SchedulerCallback callback, std::string_view key, float delay)
{
    // A repeat of 0 means one run, due once the delay has passed.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // The call-back holds a plain `this`, so the destructor has to unschedule the target.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running || _paused);
}

void Node::unscheduleUpdate()
{
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::unschedule(std::string_view key)
{
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(std::string_view key) const
{
    return scheduler().isScheduled(key, this);
}

void Node::pause()
{
    // Remembered here as well, so that timers and actions added while paused start out paused.
    _paused = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume()
{
    _paused = false;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

} // namespace engine
