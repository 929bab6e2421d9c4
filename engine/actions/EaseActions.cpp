/*
 * Wraps an interval action and bends its progress: the wrapper takes over the inner action's
 * duration, and update() passes easing(t) on to it. The inner action is started, updated and
 * stopped by the wrapper, without being added to a manager itself.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Create.h"

#include <cmath>
#include <numbers>

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action)
{
    // A null action makes init fail; the other methods use `_inner` unchecked.
    if (!action)
        return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    _inner->update(easing(t));
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    auto* ease = new EaseElasticOut();
    // Zero or a negative period falls back to the default, as easing() divides by it.
    ease->_period = period > 0 ? period : 0.3f;
    return finishCreate(ease, ease->initWithAction(action));
}

float EaseElasticOut::easing(float t) const
{
    // The ends are pinned because the formula is still about 0.0005 off at t = 1 with the default
    // period.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // A decaying sine around the end value; the quarter-period shift makes it start at 0.
    float shift = _period / 4;
    // With period 0.3 the shift is 0.075; t = 0.15 gives 2^-1.5 * sin(pi / 2) + 1, about 1.35, so
    // the inner action gets progress beyond 1.
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / _period) + 1;
}

RefPtr<Action> EaseElasticOut::clone() const
{
    // The local reference owns the copy until the new wrapper holds it.
    RefPtr<Action> inner = _inner->clone();
    return RefPtr<Action>(create(static_cast<ActionInterval*>(inner.get()), _period));
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action)
{
    auto* ease = new EaseExponentialIn();
    return finishCreate(ease, ease->initWithAction(action));
}

float EaseExponentialIn::easing(float t) const
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // Halfway this gives 2^-5, about 0.03; at t = 0 it would be about 0.001, hence the exact ends
    // above.
    return std::pow(2.0f, 10 * (t - 1));
}

RefPtr<Action> EaseExponentialIn::clone() const
{
    RefPtr<Action> inner = _inner->clone();
    return RefPtr<Action>(create(static_cast<ActionInterval*>(inner.get())));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action)
{
    auto* ease = new EaseExponentialOut();
    return finishCreate(ease, ease->initWithAction(action));
}

float EaseExponentialOut::easing(float t) const
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // Halfway this is already about 0.97.
    return 1 - std::pow(2.0f, -10 * t);
}

RefPtr<Action> EaseExponentialOut::clone() const
{
    RefPtr<Action> inner = _inner->clone();
    return RefPtr<Action>(create(static_cast<ActionInterval*>(inner.get())));
}

} // namespace engine
