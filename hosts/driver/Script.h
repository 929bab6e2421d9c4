#pragma once

#include "Input.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace driver {

/// One timed input of a script: a finger at a frame pixel, or a key.
struct ScriptEvent {
    enum class Kind { Finger, Key };

    /// Seconds since launch.
    double seconds = 0;
    Kind kind = Kind::Finger;
    FingerPhase phase = FingerPhase::Down;
    engine::Vec2 pixel;
    engine::EventKeyboard::KeyCode key = engine::EventKeyboard::KeyCode::None;
    /// The script line it came from.
    int line = 0;

    bool operator==(const ScriptEvent&) const = default;
};

/// Timed input, one line each (docs/test-driver.md): "T tap X Y", "T down X Y", "T move X Y",
/// "T up X Y", "T drag X1 Y1 X2 Y2 D", "T key back", "T key menu"; '#' starts a comment. A tap is a down
/// and an up at T; a drag is a down at T, a move every 1/60 s for D seconds (at most 60) and an up at T + D.
/// The events come sorted by time, those of one moment in the order the script gives them. False, with
/// `error` naming the line, on the first line that is not one of these.
bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error);

/// The same for a file; false with `error` set when it cannot be read either.
bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

/// Plays a script as the clock passes its times, into the engine or a host's input path.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events, InputSink& sink = engineInput())
        : _events(std::move(events)), _sink(&sink)
    {
    }

    void setSink(InputSink& sink) { _sink = &sink; }
    /// Hands every event due by `seconds` to the sink.
    void play(double seconds);
    bool finished() const { return _next == _events.size(); }
    /// When the last event is due; 0 for an empty script.
    double lastSeconds() const { return _events.empty() ? 0 : _events.back().seconds; }

private:
    std::vector<ScriptEvent> _events;
    InputSink* _sink;
    std::size_t _next = 0;
};

/// The same slack for every "due by" test, so a time written in a script meets the frame clock's sum.
constexpr double kTimeSlack = 1e-6;

} // namespace driver
