// Any text given to the runner's --script reader is refused with a line number or read into events
// that come sorted by time, finite and at 0 s or later, each from a line the text has; and a player
// hands every one of them on, in that order.
#include "Script.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Counts what a player hands on instead of touching an engine.
class CountingSink : public driver::InputSink {
public:
    void finger(driver::FingerPhase, engine::Vec2) override { ++count; }
    void key(engine::EventKeyboard::KeyCode) override { ++count; }
    std::size_t count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::istringstream in(text);
    std::vector<driver::ScriptEvent> events;
    std::string error;
    if (!driver::parseScript(in, events, error)) {
        if (error.rfind("line ", 0) != 0 || !events.empty())
            __builtin_trap();
        return 0;
    }
    double last = 0;
    for (const driver::ScriptEvent& event : events) {
        if (!std::isfinite(event.seconds) || event.seconds < last || event.line < 1 || event.line > lines)
            __builtin_trap();
        last = event.seconds;
    }
    CountingSink sink;
    driver::ScriptPlayer player(events, sink);
    player.play(last);
    if (!player.finished() || sink.count != events.size() || player.lastSeconds() != last)
        __builtin_trap();
    return 0;
}
