/*
 * Checks that a fixed clock moves only through advance, and that without one the clock follows
 * system time.
 */
#include "engine/platform/Clock.h"

#include "engine/base/ProcessState.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using engine::Clock;

TEST(Clock, FixedTimeMovesOnlyWhenAdvanced)
{
    Clock::setFixed(1700000000.75);
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_DOUBLE_EQ(Clock::now(), 1700000000.75);
    // Whole seconds drop the fraction instead of rounding: .75 still gives ...000. Adding 0.5
    // makes ...001.25, which gives ...001.
    EXPECT_EQ(Clock::nowSeconds(), 1700000000);
    Clock::advance(0.5);
    EXPECT_EQ(Clock::nowSeconds(), 1700000001);
    EXPECT_DOUBLE_EQ(Clock::now(), 1700000001.25);
    engine::resetProcess();
    EXPECT_FALSE(Clock::isFixed());
}

TEST(Clock, SystemTimeIsUsedUntilFixed)
{
    engine::resetProcess();
    auto system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(Clock::now(), system, 5.0);
    Clock::advance(1000.0);
    EXPECT_NEAR(Clock::now(), system, 5.0) << "advancing the system clock is ignored";
}

} // namespace
