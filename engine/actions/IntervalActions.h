#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

/// Moves the node by `delta` over the duration.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, const Vec2& delta);

    Vec2 _delta;
    Vec2 _start;
};

/// Moves the node to `position` over the duration.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, const Vec2& position);

    Vec2 _end;
};

/// Scales the node to the given x and y scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, float scaleX, float scaleY);

    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

/// Multiplies the node's scale by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, float factorX, float factorY);

    float _factorX = 1, _factorY = 1;
};

/// Turns the node clockwise by `degrees`.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, float degrees);

    float _delta = 0;
    float _start = 0;
};

/// Turns the node to `degrees` the short way round (at most half a turn).
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, float degrees);

    float _end = 0;
};

/// Changes the node's opacity to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, std::uint8_t opacity);

    std::uint8_t _to = 255;
    std::uint8_t _from = 255;
};

/// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    RefPtr<Action> clone() const override;
};

/// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    RefPtr<Action> clone() const override;
};

/// Changes the node's colour to (r, g, b).
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    static TintTo* create(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(float duration, const Color3B& color);

    Color3B _to;
    Color3B _from;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float) override {}
    RefPtr<Action> clone() const override;
};

/// Runs actions one after another; instant actions run the moment their turn comes, so a call-back
/// between two moves runs exactly when the first move ends. Null entries are skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Sequence* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(const std::vector<FiniteTimeAction*>& actions);

    struct Item {
        RefPtr<FiniteTimeAction> action;
        float start = 0;
        bool started = false;
        bool finished = false;
    };
    std::vector<Item> _items;
};

/// Runs actions side by side; lasts as long as the longest. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Spawn* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(const std::vector<FiniteTimeAction*>& actions);

    struct Item {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    std::vector<Item> _items;
};

/// Runs an action `times` times in a row (0 times: it just takes no time).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

protected:
    bool init(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
    bool _innerRunning = false;
};

} // namespace engine
