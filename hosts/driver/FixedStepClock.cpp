#include "FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace driver {

namespace {
// Real clocks jitter; a frame a hair short of a step still counts as one.
constexpr double kJitter = 1e-6;
} // namespace

int FixedStepClock::advance(double realSeconds)
{
    // A clock that went backwards or a nonsense reading brings no game time.
    if (!std::isfinite(realSeconds) || realSeconds <= 0)
        return 0;
    _lag = std::min(_lag + realSeconds * _speed, kMaxLagSeconds * _speed);
    const int due = static_cast<int>(std::floor((_lag + kJitter) / _step));
    const int steps = std::min(due, kMaxStepsPerFrame * _speed);
    _lag = std::max(0.0, _lag - steps * _step);
    return steps;
}

} // namespace driver
