/*
 * Puts the sampled values of keyframe tracks on the nodes those tracks hold. The clock decides
 * which frame is on screen; when a jump sets it or a step moves it, applyFrame samples each track
 * at that frame, writes the values to the nodes and then runs the frame callback. Playing without
 * an end frame reads the duration at that moment, so tracks added later do not lengthen a range
 * already playing.
 */
#include "engine/ui/TimelineAction.h"

#include "engine/base/Log.h"
#include "engine/ui/detail/NodeImage.h"

#include <algorithm>

namespace engine::ui {

TimelineAction* TimelineAction::create()
{
    auto* action = new TimelineAction();
    action->autorelease();
    return action;
}

void TimelineAction::addTrack(Node* target, Track track)
{
    // applyFrame samples each stored track without checking it, and sampling needs a keyframe, so
    // empty tracks must stop here.
    if (!target || track.keys.empty())
        return;
    // The duration only grows here: at 60, a track ending at 45 leaves it alone and one ending at
    // 90 makes it 90.
    _duration = std::max(_duration, track.lastFrame());
    _tracks.push_back({RefPtr<Node>(target), std::move(track), {}});
}

void TimelineAction::addAnimation(std::string name, int from, int to)
{
    // Adding a name a second time replaces its range.
    _animations[std::move(name)] = {from, to};
}

bool TimelineAction::hasAnimation(std::string_view name) const
{
    return _animations.find(name) != _animations.end();
}

void TimelineAction::gotoFrameAndPlay(int startFrame, int endFrame, bool loop)
{
    _clock.play(startFrame, endFrame, loop);
    applyFrame(_clock.currentFrame());
}

void TimelineAction::gotoFrameAndPlay(int startFrame, bool loop)
{
    gotoFrameAndPlay(startFrame, _duration, loop);
}

void TimelineAction::gotoFrameAndPause(int frame)
{
    _clock.pauseAt(frame);
    applyFrame(frame);
}

bool TimelineAction::play(std::string_view animation, bool loop)
{
    auto it = _animations.find(animation);
    if (it == _animations.end()) {
        // A string_view need not end in a null character, so the length goes along as the
        // precision.
        log("timeline: no animation \"%.*s\"", static_cast<int>(animation.size()), animation.data());
        return false;
    }
    gotoFrameAndPlay(it->second.first, it->second.second, loop);
    return true;
}

void TimelineAction::pause()
{
    _clock.setPaused(true);
}

void TimelineAction::resume()
{
    _clock.setPaused(false);
}

void TimelineAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Shows the current frame at once; step touches the nodes only when the frame changes.
    applyFrame(_clock.currentFrame());
}

void TimelineAction::step(float dt)
{
    if (_clock.advance(dt))
        applyFrame(_clock.currentFrame());
}

// The clock stays where it is, so getCurrentFrame does not follow t. Fractions are cut off: with a
// duration of 45, t = 0.5 shows frame 22.
void TimelineAction::update(float t)
{
    // Progress over the whole timeline, for composites that drive it by t.
    applyFrame(static_cast<int>(t * static_cast<float>(_duration)));
}

RefPtr<Action> TimelineAction::clone() const
{
    // The copy animates the same nodes as this action and starts from the same clock state,
    // including a pause.
    RefPtr<TimelineAction> copy = TimelineAction::create();
    copy->_tracks = _tracks;
    copy->_animations = _animations;
    copy->_duration = _duration;
    copy->_clock = _clock;
    copy->_frameCallback = _frameCallback;
    return copy;
}

void TimelineAction::applyFrame(int frame)
{
    for (BoundTrack& bound : _tracks)
        apply(bound, bound.track.sample(frame));
    if (_frameCallback)
        _frameCallback(frame);
}

void TimelineAction::apply(BoundTrack& bound, const Keyframe& value)
{
    Node* node = bound.target.get();
    switch (bound.track.property) {
    case TrackProperty::Position:
        node->setPosition(value.number);
        break;
    case TrackProperty::Scale:
        node->setScale(value.number.x, value.number.y);
        break;
    case TrackProperty::Rotation:
        node->setRotation(value.number.x);
        break;
    case TrackProperty::Opacity:
        // Interpolated opacity can be fractional and is cut, so 127.9 becomes 127.
        node->setOpacity(static_cast<std::uint8_t>(value.number.x));
        break;
    case TrackProperty::Visible:
        node->setVisible(value.flag);
        break;
    case TrackProperty::Frame:
        if (value.image != bound.shown) {
            bound.shown = value.image;
            setNodeImage(node, value.image);
        }
        break;
    }
}

} // namespace engine::ui
