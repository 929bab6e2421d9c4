#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Timeline.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

/// Plays the keyframes of a scene file on the nodes it loaded. The tracks hold their own nodes, so
/// the action can be run on any node that lives as long as the tree (the screen that shows it, or the
/// tree's root): running it only makes the frames advance.
///
/// It never finishes by itself: played once it holds the end frame until it is played again or
/// stopped.
class TimelineAction : public Action {
public:
    static TimelineAction* create();

    void addTrack(Node* target, Track track);
    std::size_t getTrackCount() const { return _tracks.size(); }
    /// Last frame of the whole timeline.
    void setDuration(int lastFrame) { _duration = lastFrame; }
    int getDuration() const { return _duration; }
    void addAnimation(std::string name, int from, int to);
    bool hasAnimation(std::string_view name) const;

    /// Shows `startFrame` now and plays on to `endFrame`, once or looping.
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    /// From `startFrame` to the end of the timeline.
    void gotoFrameAndPlay(int startFrame, bool loop);
    /// Shows one frame and holds it.
    void gotoFrameAndPause(int frame);
    /// Plays a named range; false (with a log line) when the file has no such animation.
    bool play(std::string_view animation, bool loop);
    /// Holds the frame on screen.
    void pause();
    /// Goes on from the frame on screen.
    void resume();

    int getCurrentFrame() const { return _clock.currentFrame(); }
    bool isPlaying() const { return _clock.isPlaying(); }
    /// Called whenever the frame on screen changes, after the nodes were updated.
    void setFrameCallback(std::function<void(int frame)> callback) { _frameCallback = std::move(callback); }

    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    struct BoundTrack {
        RefPtr<Node> target;
        Track track;
        /// The image last put on the node, so a held image is not looked up again every frame.
        ImageSource shown;
    };

    TimelineAction() = default;
    void applyFrame(int frame);
    static void apply(BoundTrack& bound, const Keyframe& value);

    std::vector<BoundTrack> _tracks;
    std::map<std::string, std::pair<int, int>, std::less<>> _animations;
    int _duration = 0;
    TimelineClock _clock;
    std::function<void(int frame)> _frameCallback;
};

} // namespace engine::ui
