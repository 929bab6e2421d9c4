/*
 * Serves wall-clock seconds from the system clock, or from a fixed value while one is set. One
 * mutex guards that value, so reads and changes may come from different threads.
 */
#include "engine/platform/Clock.h"

#include "engine/base/ProcessState.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>

namespace engine {

namespace {

std::mutex clockMutex;
std::optional<double> fixedTime;

const ProcessStatic fixedTimeRestore("Clock", [] {
    std::lock_guard lock(clockMutex);
    fixedTime.reset();
});

double systemNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

double Clock::now()
{
    std::lock_guard lock(clockMutex);
    return fixedTime ? *fixedTime : systemNow();
}

// Floors before the cast so that times before the epoch round down too: -0.5 gives -1, where the
// cast alone would give 0.
std::int64_t Clock::nowSeconds() { return static_cast<std::int64_t>(std::floor(now())); }

void Clock::setFixed(double seconds)
{
    std::lock_guard lock(clockMutex);
    fixedTime = seconds;
}

void Clock::advance(double seconds)
{
    std::lock_guard lock(clockMutex);
    if (fixedTime)
        *fixedTime += seconds;
}

bool Clock::isFixed()
{
    std::lock_guard lock(clockMutex);
    return fixedTime.has_value();
}

} // namespace engine
