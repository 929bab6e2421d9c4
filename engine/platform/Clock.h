#pragma once

#include <cstdint>

namespace engine {

/// Wall-clock time for what the game takes from the C library's `time` (e.g. seeding its generator).
/// Tests fix it so a run is repeatable; frame time never comes from here but from the director's tick.
class Clock {
public:
    /// Seconds since the epoch: the system clock, or the fixed time while one is set.
    static double now();
    /// Whole seconds, as `time` gives them.
    static std::int64_t nowSeconds();

    /// Freezes the clock at `seconds`; it then moves only through advance().
    static void setFixed(double seconds);
    /// Moves a fixed clock forward; ignored while the system clock is in use.
    static void advance(double seconds);
    static bool isFixed();
};

} // namespace engine
