#pragma once

#include "FixedStepClock.h"

#include <cstdint>

namespace driver {

class Session;

/// The game's frame loop for any host: each step gives the session its due test input and files, ticks
/// the director one fixed step and lets the session watch the screens. A headless host calls step()
/// itself; a real-time host hands the real time between its frames to advance().
class GameLoop {
public:
    GameLoop(Session& session, double step) : _session(session), _clock(step) {}

    /// Runs the steps the real time is worth; returns how many ran.
    int advance(double realSeconds);
    /// One step of game time. The engine's wall clock moves with it while it is fixed (headless).
    void step();
    /// What the session is given at the start of the next step: the due files and input.
    void prepare();

    /// Game seconds since launch: the steps run so far.
    double seconds() const { return static_cast<double>(_steps) * _clock.step(); }
    std::uint64_t steps() const { return _steps; }
    FixedStepClock& clock() { return _clock; }

private:
    Session& _session;
    FixedStepClock _clock;
    std::uint64_t _steps = 0;
};

} // namespace driver
