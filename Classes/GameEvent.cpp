/*
 * Forwards named events to the dispatcher of the engine's Director, fetched anew on each call; the
 * optional payload travels as the event's data, and an empty one means no number was sent.
 */
#include "GameEvent.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <utility>

namespace {

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

void GameEvent::dispatch(std::string_view name, std::optional<int> data)
{
    dispatcher()->dispatchCustomEvent(name, data);
}

void GameEvent::addEventListener(std::string_view name, std::function<void(engine::EventCustom*)> callback)
{
    dispatcher()->addCustomEventListener(name, std::move(callback));
}

void GameEvent::removeEventListener(std::string_view name) { dispatcher()->removeCustomEventListeners(name); }
