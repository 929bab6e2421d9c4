#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

/// Something that changes a node over time. Run it with Node::runAction; the action manager steps it
/// every frame until it is done or stopped. Actions are single-use while running: to run the same
/// action on two nodes, run a clone() on the second.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Binds the action to its node and resets its progress; called by the manager (and by composites).
    virtual void startWithTarget(Node* target);
    /// Unbinds the action; called when it is done or removed.
    virtual void stop();
    virtual bool isDone() const = 0;
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Applies progress `t` in [0, 1] (eases may overshoot).
    virtual void update(float t) = 0;
    /// A fresh, unstarted copy with the same settings.
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return _target; }
    /// The node the action was run on (composites pass their original target to children).
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

/// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0;
};

/// An action spread over its duration: step() turns elapsed time into progress and calls update(t).
/// Subclasses (tweens, frame animation) only implement update(t) and clone().
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;

    float getElapsed() const { return _elapsed; }

protected:
    /// Elapsed time is a sum of float frame times; the slack keeps a 1 s action at 0.1 s frames to 10
    /// frames, and composites judge their parts' ends with the same slack.
    static constexpr float kTimeSlack = 1e-6f;

    ActionInterval() = default;
    /// Durations are clamped to a tiny positive value so progress is always defined.
    bool initWithDuration(float duration);

    float _elapsed = 0;
};

/// An action that happens at once: the first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;

protected:
    ActionInstant() = default;

    bool _done = false;
};

/// Runs an inner action for ever, restarting it each time it ends (left-over time carries over).
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}
    RefPtr<Action> clone() const override;

    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    bool init(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

} // namespace engine
