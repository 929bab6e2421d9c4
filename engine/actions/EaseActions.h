#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Runs an inner action with its progress reshaped by easing().
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner.get(); }
    /// Maps linear progress to eased progress.
    virtual float easing(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

/// Springs past the end and settles, like an elastic band; `period` sets how fast it wobbles.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);

    float easing(float t) const override;
    RefPtr<Action> clone() const override;
    float getPeriod() const { return _period; }

protected:
    float _period = 0.3f;
};

/// Starts slowly and speeds up sharply.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);

    float easing(float t) const override;
    RefPtr<Action> clone() const override;
};

/// Starts fast and slows down sharply.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);

    float easing(float t) const override;
    RefPtr<Action> clone() const override;
};

} // namespace engine
