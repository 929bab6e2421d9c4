/*
 * Turns frame times into progress. An interval adds up its steps and passes the elapsed share of
 * its duration to update, ending on exactly 1, while an instant passes 1 straight away. Starting
 * binds the target and resets progress, so it has to come before the first step. The endless
 * repeat drives an inner interval through the same calls.
 */
#include "engine/actions/Action.h"

#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps progress finite for zero-length intervals.
constexpr float kMinDuration = 1e-6f;
} // namespace

void Action::startWithTarget(Node* target)
{
    _target = target;
    _originalTarget = target;
}

void Action::stop()
{
    _target = nullptr;
}

bool ActionInterval::initWithDuration(float duration)
{
    _duration = std::max(duration, kMinDuration);
    _elapsed = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _elapsed = 0;
}

bool ActionInterval::isDone() const
{
    return _elapsed + kTimeSlack >= _duration;
}

void ActionInterval::step(float dt)
{
    _elapsed += dt;
    update(isDone() ? 1.0f : std::clamp(_elapsed / _duration, 0.0f, 1.0f));
}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float)
{
    _done = true;
    update(1);
}

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new RepeatForever();
    return finishCreate(repeat, repeat->init(action));
}

bool RepeatForever::init(ActionInterval* action)
{
    if (!action)
        return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    _inner->step(dt);
    // A stop during the inner step clears _target, and restarting would then bind the inner action
    // to null.
    if (!_inner->isDone() || !_target)
        return;
    // Carry the overshoot into the next round so the rhythm does not drift.
    float overshoot = _inner->getElapsed() - _inner->getDuration();
    _inner->startWithTarget(_target);
    // An inner action of 1 s at 0.95 s, given a 0.1 s frame, begins its next round 0.05 s in. An
    // end reached within the time slack gives a slightly negative overshoot, hence the floor at
    // zero.
    _inner->step(std::max(0.0f, overshoot));
}

RefPtr<Action> RepeatForever::clone() const
{
    RefPtr<Action> inner = _inner->clone();
    return RefPtr<Action>(create(static_cast<ActionInterval*>(inner.get())));
}

} // namespace engine
