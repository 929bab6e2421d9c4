#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(std::function<void()> function);

    std::function<void()> _function;
};

/// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    RefPtr<Action> clone() const override;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    RefPtr<Action> clone() const override;
};

/// Takes the node out of its parent (with cleanup of its timers and actions unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool _cleanup = true;
};

} // namespace engine
