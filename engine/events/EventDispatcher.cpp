/*
 * Keeps the registered listeners in one list and delivers custom, key and touch events to them.
 * Each dispatch takes an ordered snapshot from ordered(), or for later touch phases a copy of the
 * claims, and asks canHear() before every call, so call-backs may add and remove listeners freely.
 * Removal clears a flag at once, while the list entry stays until purgeRemoved() runs outside any
 * dispatch. _claims remembers, by touch id, which listeners accepted a touch when it began; the
 * later phases go to those alone.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

/// Draw order of every node under `root`: children below zero, the node, then the rest.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order)
{
    const auto& children = node->getChildren().items();
    auto firstNonNegative = std::find_if(children.begin(), children.end(),
                                         [](const Node* child) { return child->getLocalZOrder() >= 0; });
    for (auto it = children.begin(); it != firstNonNegative; ++it)
        numberInDrawOrder(*it, order);
    order.emplace(node, order.size());
    for (auto it = firstNonNegative; it != children.end(); ++it)
        numberInDrawOrder(*it, order);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

void EventDispatcher::add(EventListener* listener, Node* node, int priority)
{
    if (!listener) {
        log("EventDispatcher: ignoring a null listener");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: a listener can be added only once");
        return;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = priority;
    // A fresh number at every registration, even for a listener added again; canHear() and the
    // tie-break in ordered() depend on it.
    listener->_sequence = _nextSequence++;
    // Lets removeEventListenersForTarget() answer at once for nodes without listeners, so the
    // count has to follow each registration and removal.
    if (node)
        ++_nodeListenerCounts[node];
    // Removed and added again within one dispatch: the old entry is still waiting to be purged.
    if (std::find(_listeners.begin(), _listeners.end(), RefPtr<EventListener>(listener)) == _listeners.end())
        _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // Node listeners are stored with priority 0, so a fixed listener must not share it: the sort
    // in ordered() would have no draw order to compare.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's; using 1");
        priority = 1;
    }
    add(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(std::string_view eventName,
                                                             std::function<void(EventCustom*)> callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->_registered)
        return;
    listener->_registered = false;
    if (listener->_node)
        if (auto it = _nodeListenerCounts.find(listener->_node); it != _nodeListenerCounts.end() && --it->second == 0)
            _nodeListenerCounts.erase(it);
    // A claim must not outlive the registration, or a listener added again would go on receiving a
    // touch it accepted earlier. Lists left empty stay for purgeRemoved(), as erasing map entries
    // here would upset the loop.
    for (auto& [id, claimers] : _claims)
        std::erase(claimers, RefPtr<EventListener>(listener));
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    // Nearly every node that goes has no listener: no walk along the list for those.
    if (!_nodeListenerCounts.contains(node))
        return;
    // Collected first because removeEventListener() may shrink _listeners during the walk. The
    // plain pointers hold: a purge drops unregistered entries, and those still to come are
    // registered.
    std::vector<EventListener*> matching;
    for (const auto& listener : _listeners) {
        if (listener->_registered && listener->_node == node)
            matching.push_back(listener.get());
    }
    for (EventListener* listener : matching)
        removeEventListener(listener);
}

void EventDispatcher::removeCustomEventListeners(std::string_view eventName)
{
    std::vector<EventListener*> matching;
    for (const auto& listener : _listeners) {
        if (listener->_registered && listener->getKind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->getEventName() == eventName)
            matching.push_back(listener.get());
    }
    for (EventListener* listener : matching)
        removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners()
{
    // Clearing the flag matters for listeners that are also held elsewhere: add() refuses one that
    // still counts as registered.
    for (const auto& listener : _listeners)
        listener->_registered = false;
    _nodeListenerCounts.clear();
    _claims.clear();
    purgeRemoved();
}

std::size_t EventDispatcher::listenerCount() const
{
    // Counts flags and not entries, since listeners removed during a dispatch are still in the
    // list.
    return static_cast<std::size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const auto& listener) { return listener->_registered; }));
}

bool EventDispatcher::hasTouchListener(const Node* node) const
{
    return std::any_of(_listeners.begin(), _listeners.end(), [node](const auto& listener) {
        return listener->_registered && listener->_enabled && listener->_node == node &&
               listener->getKind() == EventListener::Kind::TouchOneByOne;
    });
}

void EventDispatcher::purgeRemoved()
{
    // While dispatching, snapshots still point into the list; drop entries only once the last one ends.
    if (_dispatchDepth > 0)
        return;
    std::erase_if(_listeners, [](const auto& listener) { return !listener->_registered; });
    for (auto it = _claims.begin(); it != _claims.end();) {
        it = it->second.empty() ? _claims.erase(it) : std::next(it);
    }
}

// Asked right before each call and not once for the whole snapshot, because an earlier call-back
// may have removed or disabled the listener or paused its node. If _nextSequence was 7 when the
// dispatch began, a listener added by a call-back gets 7 and is skipped.
bool EventDispatcher::canHear(const EventListener& listener, unsigned long long addedBefore)
{
    // `addedBefore`: listeners (re-)added after the dispatch began wait for the next event.
    if (!listener._registered || !listener._enabled || listener._sequence >= addedBefore)
        return false;
    const Node* node = listener._node;
    return !node || (node->isRunning() && !node->isPaused());
}

// Builds the snapshot for one dispatch: filter by kind, name and scene, then sort. Without a scene
// root, input reaches fixed-priority listeners alone, because no node has a draw number.
EventDispatcher::ListenerList EventDispatcher::ordered(EventListener::Kind kind, const Node* sceneRoot,
                                                       std::string_view customName) const
{
    // Input goes only to nodes in the running scene (not, say, to the two scenes inside a transition).
    bool input = kind != EventListener::Kind::Custom;
    std::unordered_map<const Node*, std::size_t> drawOrder;
    if (input && sceneRoot)
        numberInDrawOrder(sceneRoot, drawOrder);
    ListenerList list;
    for (const auto& listener : _listeners) {
        if (!listener->_registered || listener->getKind() != kind)
            continue;
        if (kind == EventListener::Kind::Custom &&
            static_cast<const EventListenerCustom*>(listener.get())->getEventName() != customName)
            continue;
        if (input && listener->_node && !drawOrder.count(listener->_node))
            continue;
        list.push_back(listener);
    }
    auto rank = [&](const EventListener& listener) -> std::size_t {
        auto it = drawOrder.find(listener._node);
        return it == drawOrder.end() ? 0 : it->second;
    };
    // Fixed listeners with negative priority come first, then node listeners at 0, then positive
    // ones. Among nodes numbered 1 and 3 the one numbered 3 is asked first; listeners on the same
    // node go in order of registration. Custom events number no nodes, so all ranks are 0 and
    // registration order decides.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (a->_fixedPriority != b->_fixedPriority)
            return a->_fixedPriority < b->_fixedPriority;
        if (a->_node && b->_node) {
            std::size_t ra = rank(*a);
            std::size_t rb = rank(*b);
            if (ra != rb)
                return ra > rb; // drawn later is on top and asks first
        }
        return a->_sequence < b->_sequence;
    });
    return list;
}

// Listener must be the class that matches the kind the list was built for, as the cast below is
// unchecked.
template <class Listener, class Call>
void EventDispatcher::deliver(const ListenerList& listeners, Event& event, Call call)
{
    unsigned long long addedBefore = _nextSequence;
    // A depth and not a flag, because a call-back may dispatch another event; the list is purged
    // when the outermost dispatch ends.
    ++_dispatchDepth;
    for (const auto& listener : listeners) {
        if (!canHear(*listener, addedBefore))
            continue;
        event.setCurrentTarget(listener->_node);
        call(*static_cast<Listener*>(listener.get()));
        if (event.isStopped())
            break;
    }
    --_dispatchDepth;
    purgeRemoved();
}

void EventDispatcher::dispatchCustomEvent(std::string_view eventName, std::optional<int> payload)
{
    ListenerList listeners = ordered(EventListener::Kind::Custom, nullptr, eventName);
    if (listeners.empty())
        return;
    EventCustom event(eventName, payload);
    deliver<EventListenerCustom>(listeners, event, [&](EventListenerCustom& custom) {
        if (custom.onEvent) {
            // Called through a copy, so a call-back that replaces or clears onEvent does not
            // destroy the function object that is running.
            auto callback = custom.onEvent;
            callback(&event);
        }
    });
}

void EventDispatcher::dispatchKeyEvent(EventKeyboard::KeyCode code, bool pressed, Node* sceneRoot)
{
    ListenerList listeners = ordered(EventListener::Kind::Keyboard, sceneRoot);
    EventKeyboard event(code, pressed);
    deliver<EventListenerKeyboard>(listeners, event, [&](EventListenerKeyboard& keyboard) {
        auto callback = pressed ? keyboard.onKeyPressed : keyboard.onKeyReleased;
        if (callback)
            callback(code, &event);
    });
}

void EventDispatcher::dispatchTouchEvent(EventTouch::Phase phase, Touch* touch, Node* sceneRoot)
{
    if (!touch)
        return;
    // Holds the touch until the dispatch is over, even if a call-back lets go of the last other
    // reference.
    RefPtr<Touch> keep(touch);
    EventTouch event(phase, touch);
    unsigned long long addedBefore = _nextSequence;
    ++_dispatchDepth;
    if (phase == EventTouch::Phase::Began) {
        // A new touch may reuse an id, so claims left from an earlier one must not carry over.
        _claims.erase(touch->getId());
        for (const auto& listener : ordered(EventListener::Kind::TouchOneByOne, sceneRoot)) {
            auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener.get());
            // A listener without onTouchBegan cannot claim, and therefore hears none of the later
            // phases either.
            if (!canHear(*listener, addedBefore) || !oneByOne->onTouchBegan)
                continue;
            event.setCurrentTarget(listener->_node);
            auto callback = oneByOne->onTouchBegan;
            bool claimed = callback(touch, &event);
            // A listener that removed itself inside its call-back has already been taken out of
            // _claims; recording it now would bring the claim back.
            if (claimed && listener->_registered)
                _claims[touch->getId()].push_back(listener);
            // Swallowing takes effect for a listener that claimed the touch. One that returns
            // false lets it pass on to the listeners below, whatever its setting.
            if (event.isStopped() || (claimed && oneByOne->isSwallowTouches()))
                break;
        }
    } else {
        // A copy, because a call-back that removes a listener edits the list in _claims during the
        // loop.
        ListenerList claimers;
        if (auto it = _claims.find(touch->getId()); it != _claims.end())
            claimers = it->second;
        bool last = phase != EventTouch::Phase::Moved;
        // Erased before the call-backs run, so that claims made by a touch beginning inside one of
        // them under the same id are kept.
        if (last)
            _claims.erase(touch->getId());
        for (const auto& listener : claimers) {
            auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener.get());
            if (!canHear(*listener, addedBefore))
                continue;
            event.setCurrentTarget(listener->_node);
            auto callback = phase == EventTouch::Phase::Moved   ? oneByOne->onTouchMoved
                            : phase == EventTouch::Phase::Ended ? oneByOne->onTouchEnded
                                                                : oneByOne->onTouchCancelled;
            if (callback)
                callback(touch, &event);
            if (event.isStopped())
                break;
        }
    }
    --_dispatchDepth;
    purgeRemoved();
}

} // namespace engine
