/*
 * Turns elapsed seconds into a frame number and a frame number into a property's value. play or
 * pauseAt sets the clock's range, advance moves it and tells whether the frame changed, and
 * Track::sample reads a track at a given frame.
 */
#include "engine/ui/Timeline.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

bool isInterpolated(TrackProperty property)
{
    return property != TrackProperty::Visible && property != TrackProperty::Frame;
}

Keyframe Track::sample(int frame) const
{
    // Finds the first key after the frame, so among keys on the same frame the last one counts.
    // The track needs at least one key, sorted by frame.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const Keyframe& key) { return f < key.frame; });
    if (next == keys.begin())
        return keys.front();
    const Keyframe& before = *(next - 1);
    if (next == keys.end() || !isInterpolated(property) || before.frame == frame)
        return before;
    Keyframe result = before;
    // The divisor is above zero, as `next` lies strictly after the frame. Keys 0 at frame 10 and
    // 100 at frame 20 give 50 at frame 15.
    float t = float(frame - before.frame) / float(next->frame - before.frame);
    result.frame = frame;
    result.number = before.number + (next->number - before.number) * t;
    if (property == TrackProperty::Opacity)
        result.number.x = std::round(result.number.x);
    return result;
}

void TimelineClock::play(int startFrame, int endFrame, bool loop)
{
    _start = startFrame;
    // An end before the start becomes a range of one frame, so the span in advance is at least 1.
    _end = std::max(startFrame, endFrame);
    _frame = startFrame;
    _loop = loop;
    _playing = true;
    _paused = false;
    _elapsed = 0.0;
}

void TimelineClock::pauseAt(int frame)
{
    _start = _end = _frame = frame;
    _loop = false;
    _playing = false;
    _paused = false;
    _elapsed = 0.0;
}

bool TimelineClock::advance(float dt)
{
    if (!isPlaying() || !(dt > 0.0f))
        return false;
    _elapsed += dt;
    // A hair of slack so that 60 ticks of 1/60 s land on frame 60, not 59.
    auto passed = static_cast<long long>(std::floor(_elapsed * kFramesPerSecond + 1e-6));
    long long span = static_cast<long long>(_end) - _start + 1;
    int previous = _frame;
    if (_loop) {
        // Keep the clock small so that hours of looping lose no precision.
        long long periods = passed / span;
        // Only whole loops are taken off: in the range 0 to 59, 130 passed frames drop two loops
        // and show frame 10.
        _elapsed -= double(periods * span) / kFramesPerSecond;
        _frame = _start + static_cast<int>(passed % span);
    } else if (passed >= span - 1) {
        // Playing stops on reaching the last frame, and a long step cannot run past it.
        _frame = _end;
        _playing = false;
    } else {
        _frame = _start + static_cast<int>(passed);
    }
    return _frame != previous;
}

} // namespace engine::ui
