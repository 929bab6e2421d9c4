#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class Touch;

/// The one place events go through. Order of listeners for one event: fixed priorities below 0 (lower
/// first), then scene-graph listeners with the node drawn on top first, then fixed priorities above 0;
/// equal priorities keep the order they were added in. Listeners may be added or removed from inside a
/// call-back: a removed one is not called again, an added one first hears the next event.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Ties the listener to `node`: it hears events while the node is running and not paused, and is
    /// removed when the node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// `priority` must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// A fixed-priority (1) listener for the named custom event.
    EventListenerCustom* addCustomEventListener(std::string_view eventName, std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(std::string_view eventName);
    void removeAllEventListeners();

    void dispatchCustomEvent(std::string_view eventName, std::optional<int> payload = std::nullopt);
    /// `sceneRoot` is walked to put scene-graph listeners in draw order; listeners of nodes outside it
    /// hear nothing.
    void dispatchTouchEvent(EventTouch::Phase phase, Touch* touch, Node* sceneRoot);
    void dispatchKeyEvent(EventKeyboard::KeyCode code, bool pressed, Node* sceneRoot);

    std::size_t listenerCount() const;
    /// Whether an enabled touch listener is tied to `node` (it hears touches while the node runs).
    bool hasTouchListener(const Node* node) const;

private:
    using ListenerList = std::vector<RefPtr<EventListener>>;

    void add(EventListener* listener, Node* node, int priority);
    /// Listeners of one kind in dispatch order, as a snapshot that stays valid while call-backs run.
    ListenerList ordered(EventListener::Kind kind, const Node* sceneRoot, std::string_view customName = {}) const;
    static bool canHear(const EventListener& listener, unsigned long long addedBefore);
    /// Hands `event` to each listener of the snapshot that can hear it until one stops it.
    template <class Listener, class Call>
    void deliver(const ListenerList& listeners, Event& event, Call call);
    void purgeRemoved();

    ListenerList _listeners;
    unsigned long long _nextSequence = 0;
    int _dispatchDepth = 0;
    /// Claimers of each touch id, in the order they claimed.
    std::map<int, ListenerList> _claims;
    /// Registered scene-graph listeners of each node that has any.
    std::unordered_map<const Node*, int> _nodeListenerCounts;
};

} // namespace engine
