/*
 * Changes node properties over time and combines actions into larger ones. The property actions
 * read the node's starting value in startWithTarget() and compute the value for progress t from it
 * in update(), so they need a start before the first update. Sequence, Spawn and Repeat drive
 * their children themselves: they turn their own progress into the child's, give it a final
 * update(1) and then stop it. After a child's update they check `_target`, because a call-back may
 * have stopped the whole group.
 */
#include "engine/actions/IntervalActions.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t)
{
    // Rounds, then clamps, because an easing can push t past 1: from 0 to 255, t = 0.5 gives 128,
    // and t = 1.35 gives 344, held at 255 instead of wrapping round.
    return static_cast<std::uint8_t>(std::clamp(std::lround(lerp(from, to, t)), 0L, 255L));
}

/// Total length of a list, skipping nulls.
float totalDuration(const std::vector<FiniteTimeAction*>& actions, bool parallel)
{
    // Lengths 1 and 2 give 2 in parallel and 3 in a row; an empty list gives 0.
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        if (action)
            total = parallel ? std::max(total, action->getDuration()) : total + action->getDuration();
    }
    return total;
}

// `list` holds plain pointers to clones owned by `keep`, so the caller must keep that vector until
// the new group has taken its own references.
template <class Item>
std::vector<FiniteTimeAction*> clonedList(const std::vector<Item>& items, std::vector<RefPtr<Action>>& keep)
{
    std::vector<FiniteTimeAction*> list;
    for (const Item& item : items) {
        keep.push_back(item.action->clone());
        list.push_back(static_cast<FiniteTimeAction*>(keep.back().get()));
    }
    return list;
}

} // namespace

// MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* action = new MoveBy();
    return finishCreate(action, action->init(duration, delta));
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a move later in a sequence sets off from where the
    // earlier one ended.
    _start = target->getPosition();
}

void MoveBy::update(float t)
{
    // Computed from the start and not added up frame by frame, so rounding does not pile up, but
    // position changes made by others during the run are overwritten.
    if (_target)
        _target->setPosition(_start + _delta * t);
}

RefPtr<Action> MoveBy::clone() const
{
    return RefPtr<Action>(create(_duration, _delta));
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* action = new MoveTo();
    return finishCreate(action, action->init(duration, position));
}

bool MoveTo::init(float duration, const Vec2& position)
{
    _end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Once the distance is known, the inherited update() does the rest. The base call has to come
    // first because it sets `_start`.
    _delta = _end - _start;
}

RefPtr<Action> MoveTo::clone() const
{
    // Copies the destination and not `_delta`, which belongs to one particular start.
    return RefPtr<Action>(create(_duration, _end));
}

// ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    return finishCreate(action, action->init(duration, scaleX, scaleY));
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    // The end values are absolute, so just the starting scale is read here.
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (_target)
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

RefPtr<Action> ScaleTo::clone() const
{
    return RefPtr<Action>(create(_duration, _endX, _endY));
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleBy();
    return finishCreate(action, action->init(duration, scaleX, scaleY));
}

bool ScaleBy::init(float duration, float factorX, float factorY)
{
    // Factors are kept apart from `_endX` and `_endY`, which are worked out anew at each start.
    _factorX = factorX;
    _factorY = factorY;
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // A node at scale 2 with factor 1.5 ends at 3. A second run would begin at 3 and end at 4.5.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

RefPtr<Action> ScaleBy::clone() const
{
    return RefPtr<Action>(create(_duration, _factorX, _factorY));
}

// RotateBy / RotateTo

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* action = new RotateBy();
    return finishCreate(action, action->init(duration, degrees));
}

bool RotateBy::init(float duration, float degrees)
{
    _delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t)
{
    // As with moves, the angle is derived from the start, so t = 1 lands on `_start + _delta`.
    if (_target)
        _target->setRotation(_start + _delta * t);
}

RefPtr<Action> RotateBy::clone() const
{
    return RefPtr<Action>(create(_duration, _delta));
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* action = new RotateTo();
    return finishCreate(action, action->init(duration, degrees));
}

bool RotateTo::init(float duration, float degrees)
{
    _end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    RotateBy::startWithTarget(target);
    // fmod keeps the sign and leaves less than a full turn; the branches then choose the shorter
    // way. From 350 to 10 the difference -340 becomes +20, so the node ends at 370, the same
    // heading as 10. Exactly half a turn keeps its direction.
    float turn = std::fmod(_end - _start, 360.0f);
    if (turn > 180)
        turn -= 360;
    else if (turn < -180)
        turn += 360;
    _delta = turn;
}

RefPtr<Action> RotateTo::clone() const
{
    return RefPtr<Action>(create(_duration, _end));
}

// Fades and tint

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    auto* action = new FadeTo();
    return finishCreate(action, action->init(duration, opacity));
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    _to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The fade begins at the node's current opacity, so FadeIn does not jump to 0 first, nor
    // FadeOut to 255.
    _from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target)
        _target->setOpacity(lerpByte(_from, _to, t));
}

RefPtr<Action> FadeTo::clone() const
{
    return RefPtr<Action>(create(_duration, _to));
}

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn();
    return finishCreate(action, action->init(duration, 255));
}

RefPtr<Action> FadeIn::clone() const
{
    // Overridden so that the copy is a FadeIn again and not a plain FadeTo.
    return RefPtr<Action>(create(_duration));
}

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut();
    return finishCreate(action, action->init(duration, 0));
}

RefPtr<Action> FadeOut::clone() const
{
    return RefPtr<Action>(create(_duration));
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return create(duration, Color3B{r, g, b});
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* action = new TintTo();
    return finishCreate(action, action->init(duration, color));
}

bool TintTo::init(float duration, const Color3B& color)
{
    _to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    // The three channels are blended and rounded separately.
    if (_target)
        _target->setColor({lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)});
}

RefPtr<Action> TintTo::clone() const
{
    return RefPtr<Action>(create(_duration, _to));
}

DelayTime* DelayTime::create(float duration)
{
    auto* action = new DelayTime();
    // The duration is all that matters here; update() is empty.
    return finishCreate(action, action->initWithDuration(duration));
}

RefPtr<Action> DelayTime::clone() const
{
    return RefPtr<Action>(create(_duration));
}

// Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* action = new Sequence();
    return finishCreate(action, action->init(actions));
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    _items.reserve(actions.size());
    float start = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action)
            continue;
        // `start` is the sum of the lengths before it: lengths 1, 0 and 2 start at 0, 1 and 1, for
        // a total of 3.
        _items.push_back({RefPtr<FiniteTimeAction>(action), start});
        start += action->getDuration();
    }
    return initWithDuration(totalDuration(actions, false));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Item& item : _items) {
        // Clears the marks of an earlier run so the sequence can be run again. Children are not
        // started here but in update(), when their turn comes.
        item.started = false;
        item.finished = false;
    }
}

void Sequence::stop()
{
    for (Item& item : _items) {
        // Children not yet begun have nothing to stop, and finished ones were stopped in update().
        if (item.started && !item.finished)
            item.action->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    Node* target = _target;
    // Progress becomes seconds on the sequence's own clock. One large step may finish several
    // children: with lengths 1, 0 and 2, t = 0.5 gives 1.5 s, so the first gets 1, the instant one
    // runs and the third gets 0.25.
    float now = t * _duration;
    for (Item& item : _items) {
        // Finished children stay finished, even if an easing makes t run backwards.
        if (item.finished)
            continue;
        // Starts never decrease along the list when lengths are not negative, so no later child
        // can be due either.
        if (now + kTimeSlack < item.start)
            return;
        if (!item.started) {
            item.started = true;
            item.action->startWithTarget(target);
        }
        float length = item.action->getDuration();
        bool ends = now + kTimeSlack >= item.start + length;
        // A child of length 0 always counts as ending once it is due, so the division is not
        // reached for it.
        item.action->update(ends ? 1.0f : (now - item.start) / length);
        // The item's call-back may have stopped this whole sequence.
        if (!_target)
            return;
        // The running child holds back those after it.
        if (!ends)
            return;
        // Set before stop(), so that a stop() of the sequence from in there does not stop this
        // child twice.
        item.finished = true;
        item.action->stop();
    }
}

RefPtr<Action> Sequence::clone() const
{
    std::vector<RefPtr<Action>> keep;
    // `keep` outlives the create() call, which takes the references.
    return RefPtr<Action>(create(clonedList(_items, keep)));
}

// Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* action = new Spawn();
    return finishCreate(action, action->init(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    _items.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        // Children have no start offset, as they all begin at 0.
        if (action)
            _items.push_back({RefPtr<FiniteTimeAction>(action)});
    }
    return initWithDuration(totalDuration(actions, true));
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Item& item : _items) {
        item.finished = false;
        // Unlike in a sequence, children start together here, so each reads the node as it is
        // before any of them updates.
        item.action->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (Item& item : _items) {
        // Children that reached their end were already stopped by update().
        if (!item.finished)
            item.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    float now = t * _duration;
    for (Item& item : _items) {
        if (item.finished)
            continue;
        float length = item.action->getDuration();
        bool ends = now + kTimeSlack >= length;
        // With lengths 1 and 4, t = 0.5 is 2 s: the first ends with 1 and the second gets 0.5.
        // Length 0 ends at once and avoids the division.
        item.action->update(ends ? 1.0f : now / length);
        // The group's stop() has by then stopped the remaining children, so the loop must not
        // touch them.
        if (!_target)
            return;
        if (ends) {
            item.finished = true;
            item.action->stop();
        }
    }
}

RefPtr<Action> Spawn::clone() const
{
    std::vector<RefPtr<Action>> keep;
    return RefPtr<Action>(create(clonedList(_items, keep)));
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* repeat = new Repeat();
    return finishCreate(repeat, repeat->init(action, times));
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action)
        return false;
    _inner = action;
    _times = times;
    // With `times` 0 the duration is 0 and the loop in update() never starts the inner action.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    // The inner action is started by the first update(), so a run stopped before that leaves it
    // alone.
    _innerRunning = false;
}

void Repeat::stop()
{
    if (_innerRunning)
        _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    Node* target = _target;
    // Progress is counted in rounds, not seconds, so an inner action of length 0 works too. With 3
    // times, t = 0.5 gives 1.5: round one gets its final 1, then round two starts and gets 0.5.
    float rounds = t * static_cast<float>(_times);
    while (_completed < _times) {
        if (!_innerRunning) {
            _inner->startWithTarget(target);
            _innerRunning = true;
        }
        // The slack is therefore a fraction of a round here, while Sequence and Spawn apply it to
        // seconds.
        bool ends = rounds + kTimeSlack >= static_cast<float>(_completed + 1);
        _inner->update(ends ? 1.0f : rounds - static_cast<float>(_completed));
        if (!_target || !ends)
            return;
        // Stopping and restarting between rounds makes the inner action read its start again, so a
        // repeated MoveBy carries on from where the last round left the node.
        _inner->stop();
        _innerRunning = false;
        ++_completed;
    }
}

RefPtr<Action> Repeat::clone() const
{
    RefPtr<Action> inner = _inner->clone();
    return RefPtr<Action>(create(static_cast<FiniteTimeAction*>(inner.get()), _times));
}

} // namespace engine
