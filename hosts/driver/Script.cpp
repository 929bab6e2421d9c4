/*
 * Reads a text script into a flat list of timed finger and key events and plays it against a
 * clock. parseScript cuts each line into words, parseLine turns them into one or more events, and
 * the whole list is then sorted by time. ScriptPlayer walks that list once, front to back, so it
 * depends on the sorting.
 */
#include "Script.h"

#include <algorithm>
#include "engine/base/NumberText.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace driver {

namespace {

constexpr double kDragStep = 1.0 / 60;
// A drag becomes a move every step; a longer one is a typo and would fill memory with moves.
constexpr double kMaxDragSeconds = 60;

using Words = std::vector<std::string>;

// Narrows the engine's parser to finite values; an infinite or NaN time or position would break
// the sorting and the drag arithmetic.
bool parseNumber(const std::string& text, double& value)
{
    return engine::parseNumber(text, value) && std::isfinite(value);
}

Words wordsOf(const std::string& line)
{
    // Without a '#', find returns npos and substr keeps the whole line. A line holding just a
    // comment gives no words, which parseScript skips.
    std::istringstream in(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// Reads words[first ...] as `count` numbers; false when a word is missing or not a number.
bool numbersOf(const Words& words, std::size_t first, std::size_t count, std::vector<double>& numbers)
{
    // The count must match exactly, so surplus words are refused as well: "1 tap 5 6 7" is an
    // error.
    if (words.size() != first + count)
        return false;
    numbers.clear();
    for (std::size_t i = first; i < words.size(); ++i) {
        double value = 0;
        if (!parseNumber(words[i], value))
            return false;
        numbers.push_back(value);
    }
    return true;
}

ScriptEvent finger(double seconds, FingerPhase phase, double x, double y, int line)
{
    ScriptEvent event;
    event.seconds = seconds;
    event.phase = phase;
    event.pixel = {static_cast<float>(x), static_cast<float>(y)};
    event.line = line;
    return event;
}

void addDrag(double seconds, const std::vector<double>& n, int line, std::vector<ScriptEvent>& events)
{
    const double duration = n[4];
    events.push_back(finger(seconds, FingerPhase::Down, n[0], n[1], line));
    // The slack keeps a rounding error from adding a step: 0.1 s is 6 steps even if the division
    // lands just above 6. A duration of 0 gives no steps, so the division by it below is not
    // reached and the drag is a down and an up.
    const auto steps = static_cast<int>(std::ceil(duration / kDragStep - kTimeSlack));
    for (int step = 1; step <= steps; ++step) {
        // The last step may reach past the end, so it is capped. For 0.04 s there are 3 steps at
        // parts 0.42, 0.83 and 1, the third being 1.25 before the cap.
        const double part = std::min(1.0, step * kDragStep / duration);
        events.push_back(finger(seconds + duration * part, FingerPhase::Move, n[0] + (n[2] - n[0]) * part,
                                n[1] + (n[3] - n[1]) * part, line));
    }
    events.push_back(finger(seconds + duration, FingerPhase::Up, n[2], n[3], line));
}

/// The events of one line that is not blank; an error text when it is not a script line.
std::string parseLine(const Words& words, int line, std::vector<ScriptEvent>& events)
{
    double seconds = 0;
    // words[0] exists because parseScript passes no blank line.
    if (!parseNumber(words[0], seconds) || seconds < 0)
        return "the time '" + words[0] + "' is not a number of seconds, 0 or more";
    if (words.size() < 2)
        return "a time wants an action after it: tap, down, move, up, drag or key";
    const std::string& verb = words[1];
    std::vector<double> n;
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        if (!numbersOf(words, 2, 2, n))
            return "'" + verb + "' wants X Y, two numbers of pixels";
        // A tap passes both this test and the one for "up", giving a down and an up with the same
        // time, in that order.
        if (verb == "tap" || verb == "down")
            events.push_back(finger(seconds, FingerPhase::Down, n[0], n[1], line));
        if (verb == "move")
            events.push_back(finger(seconds, FingerPhase::Move, n[0], n[1], line));
        if (verb == "tap" || verb == "up")
            events.push_back(finger(seconds, FingerPhase::Up, n[0], n[1], line));
        return {};
    }
    if (verb == "drag") {
        if (!numbersOf(words, 2, 5, n) || n[4] < 0 || n[4] > kMaxDragSeconds)
            return "'drag' wants X1 Y1 X2 Y2 D, pixels and a duration of 0 to 60 seconds";
        addDrag(seconds, n, line, events);
        return {};
    }
    if (verb == "key") {
        if (words.size() != 3 || (words[2] != "back" && words[2] != "menu"))
            return "'key' wants back or menu";
        ScriptEvent key;
        key.seconds = seconds;
        key.kind = ScriptEvent::Kind::Key;
        key.key = words[2] == "back" ? engine::EventKeyboard::KeyCode::Back : engine::EventKeyboard::KeyCode::Menu;
        key.line = line;
        events.push_back(key);
        return {};
    }
    return "unknown action '" + verb + "': tap, down, move, up, drag or key";
}

} // namespace

bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error)
{
    // Collected apart, so the caller's events stay untouched when a line is refused.
    std::vector<ScriptEvent> parsed;
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        const Words words = wordsOf(text);
        if (words.empty())
            continue;
        if (std::string problem = parseLine(words, number, parsed); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // The sort must be stable, or a tap's up could come before its down. It is needed even for a
    // script written in order: a drag from 1 s to 3 s has its up after a tap written below it for
    // 2 s.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.seconds < b.seconds; });
    events = std::move(parsed);
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    if (!parseScript(in, events, error)) {
        error = "script " + path + ", " + error;
        return false;
    }
    return true;
}

void ScriptPlayer::play(double seconds)
{
    // _next outlives the call, so an event is sent once, and a late call catches up on all that
    // was missed, in order. With the slack, an event at 1 s is due at 0.9999995 s.
    for (; _next < _events.size() && _events[_next].seconds <= seconds + kTimeSlack; ++_next) {
        const ScriptEvent& event = _events[_next];
        if (event.kind == ScriptEvent::Kind::Key)
            _sink->key(event.key);
        else
            _sink->finger(event.phase, event.pixel);
    }
}

} // namespace driver
