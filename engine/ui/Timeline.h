#pragma once

#include "engine/base/Math.h"
#include "engine/ui/ImageSource.h"

#include <vector>

namespace engine::ui {

/// The node properties a timeline can animate.
enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Frame };

/// One keyframe. Numbers live in `number` (scalars in x); `flag` and `image` serve the held properties.
struct Keyframe {
    int frame = 0;
    Vec2 number;
    bool flag = true;
    ImageSource image;
};

/// The keyframes of one property of one node, in strictly increasing frame order.
struct Track {
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;

    /// The value shown at `frame`: numbers interpolate linearly, visibility and images hold.
    /// Before the first keyframe the first value holds, after the last the last one. Needs a keyframe.
    Keyframe sample(int frame) const;
    int lastFrame() const { return keys.empty() ? 0 : keys.back().frame; }
};

/// True for the properties whose value changes smoothly between keyframes.
bool isInterpolated(TrackProperty property);

/// Which frame of a timeline is on screen: played at 60 frames per second from a start frame to an
/// end frame (both shown), once (it then holds the end frame) or looping (end is followed by start).
class TimelineClock {
public:
    static constexpr int kFramesPerSecond = 60;

    void play(int startFrame, int endFrame, bool loop);
    /// Shows one frame and stops there.
    void pauseAt(int frame);
    /// Moves time on by `dt` seconds; true when the frame on screen changed.
    bool advance(float dt);
    /// Holds the frame on screen without forgetting the range; resume goes on from there.
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }

    int currentFrame() const { return _frame; }
    int startFrame() const { return _start; }
    int endFrame() const { return _end; }
    bool isLooping() const { return _loop; }
    /// Advancing: started, not paused and (played once) not yet at the end.
    bool isPlaying() const { return _playing && !_paused; }

private:
    int _start = 0;
    int _end = 0;
    int _frame = 0;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    double _elapsed = 0.0;
};

} // namespace engine::ui
