#pragma once

namespace driver {

/// Turns the real time a host measures between frames into whole steps of game time, so the game runs
/// the same fixed step whatever the display's rate. Game time never runs ahead of real time (times the
/// speed). After a stall it catches up a few steps per frame, and lets go of lag beyond a quarter of a
/// second, so a slow machine slows the game down instead of piling up work.
class FixedStepClock {
public:
    static constexpr double kDefaultStep = 1.0 / 60;
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr double kMaxLagSeconds = 0.25;

    explicit FixedStepClock(double step = kDefaultStep) : _step(step) {}

    /// `realSeconds` have passed since the last call; returns how many steps to run now.
    int advance(double realSeconds);

    double step() const { return _step; }
    /// Game time that has passed and is not yet run as a step.
    double lag() const { return _lag; }
    /// 1 normally, 2 for double speed: each real second brings that many seconds of game time.
    void setSpeed(int factor) { _speed = factor < 1 ? 1 : factor; }
    int speed() const { return _speed; }

private:
    double _step;
    double _lag = 0;
    int _speed = 1;
};

} // namespace driver
