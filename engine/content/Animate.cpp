/*
 * Plays the frames of an animation on a sprite as a timed action. Starting saves the sprite's
 * current frame and shows the first one, update() turns progress into a frame index, and stopping
 * can put the saved frame back. On a target that is not a Sprite, time still runs but nothing is
 * shown.
 */
#include "engine/content/Animate.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation)
        return nullptr;
    auto* animate = new Animate();
    return finishCreate(animate, animate->init(animation));
}

bool Animate::init(Animation* animation)
{
    _animation = animation;
    int loops = std::max(1, animation->getLoops());
    return initWithDuration(animation->getDuration() * float(loops));
}

RefPtr<Action> Animate::clone() const
{
    return RefPtr<Action>(Animate::create(_animation.get()));
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = _sprite ? _sprite->getSpriteFrame() : nullptr;
    // No frame has this index, so showFrame(0) takes effect even when an earlier run ended on
    // frame 0.
    _shown = SIZE_MAX;
    showFrame(0);
}

void Animate::stop()
{
    if (_sprite && _animation->getRestoreOriginalFrame() && _originalFrame)
        _sprite->setSpriteFrame(_originalFrame.get());
    _sprite = nullptr;
    _originalFrame = nullptr;
    ActionInterval::stop();
}

bool Animate::isDone() const
{
    return !_animation->isForever() && ActionInterval::isDone();
}

void Animate::step(float dt)
{
    if (!_animation->isForever()) {
        ActionInterval::step(dt);
        return;
    }
    // Endless playback wraps its own time: with a duration of 2, 1.9 elapsed and a step of 0.3, it
    // goes on from 0.2, which is progress 0.1.
    _elapsed = std::fmod(_elapsed + dt, _animation->getDuration());
    update(_elapsed / _animation->getDuration());
}

void Animate::update(float t)
{
    const std::size_t frames = _animation->getFrames().size();
    const std::size_t slots = frames * std::size_t(std::max(1, _animation->isForever() ? 1 : _animation->getLoops()));
    // A slot per frame per loop; the end of the last slot still shows the last frame.
    auto slot = std::size_t(std::clamp(t, 0.0f, 1.0f) * float(slots) + 1e-4f);
    // Four frames in two loops make 8 slots: t = 0.625 falls in slot 5, which shows frame 1. The
    // small addition keeps a product rounded just below a whole number from showing the previous
    // frame.
    showFrame(std::min(slot, slots - 1) % frames);
}

void Animate::showFrame(std::size_t index)
{
    if (!_sprite || index == _shown)
        return;
    _shown = index;
    _sprite->setSpriteFrame(_animation->getFrames().at(index));
}

} // namespace engine
