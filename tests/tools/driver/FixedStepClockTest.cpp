/*
 * Checks how frame time becomes whole simulation steps of a sixtieth of a second. The clock tests
 * feed in frame lengths and count the steps that come back, with unspent time carried over as lag.
 * One test then drives a started session through the loop and compares the director's frame count
 * and the engine clock with those steps. The last test covers scaling between window units and
 * drawable pixels.
 */
#include "FixedStepClock.h"
#include "GameLoop.h"
#include "Input.h"
#include "Session.h"

#include "engine/base/ProcessState.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace driver {
namespace {

constexpr double kStep = 1.0 / 60;

/// Feeds `frames` frames of `frameSeconds` each; the steps they brought.
int run(FixedStepClock& clock, int frames, double frameSeconds)
{
    int steps = 0;
    for (int i = 0; i < frames; ++i)
        steps += clock.advance(frameSeconds);
    return steps;
}

TEST(FixedStepClockTest, RunsSixtyStepsASecondAtAnyDisplayRate)
{
    // Three seconds at each rate owe 180 steps: at 30 Hz a frame brings two, at 240 Hz a step
    // takes four frames. The 1e-9 below absorbs rounding in the sums.
    for (int rate : {30, 60, 75, 144, 240}) {
        SCOPED_TRACE(rate);
        FixedStepClock clock(kStep);
        double real = 0;
        int steps = 0;
        for (int frame = 0; frame < rate * 3; ++frame) {
            steps += clock.advance(1.0 / rate);
            real += 1.0 / rate;
            // Never ahead of real time, and never a whole step behind it.
            EXPECT_LE(steps * kStep, real + 1e-9);
            EXPECT_GT(steps * kStep, real - kStep - 1e-9);
        }
        EXPECT_EQ(steps, 180);
    }
}

TEST(FixedStepClockTest, CatchesUpAfterAStallWithoutSpiralling)
{
    FixedStepClock clock(kStep);
    // A short stall is made up for over the next frames, at most four steps a frame.
    EXPECT_EQ(clock.advance(0.1), FixedStepClock::kMaxStepsPerFrame);
    // 0.1 s is six steps, so two are still owed after the first four. They wait through this empty
    // frame and come with the next frame's own step: 2 + 1 = 3.
    EXPECT_EQ(clock.advance(0), 0) << "no time passed, nothing to run";
    EXPECT_EQ(clock.advance(kStep), 3);
    EXPECT_EQ(clock.advance(kStep), 1);
    EXPECT_NEAR(clock.lag(), 0, 1e-9);

    // A long one (the debugger, a suspended laptop) is let go beyond a quarter of a second.
    FixedStepClock stalled(kStep);
    // Five seconds are cut to 0.25 s, which is 15 steps; four run now and 11 stay owed.
    EXPECT_EQ(stalled.advance(5.0), FixedStepClock::kMaxStepsPerFrame);
    const int caughtUp = run(stalled, 30, 0);
    EXPECT_EQ(caughtUp, 0);
    // 11 owed and 10 new steps make 21, run as 4, 4, 4, 3 and then six single ones.
    const int next = run(stalled, 10, kStep);
    EXPECT_EQ(next, 15 - FixedStepClock::kMaxStepsPerFrame + 10) << "the quarter second, then the frames' own";
    EXPECT_LE(stalled.lag(), kStep);
}

TEST(FixedStepClockTest, DoubleSpeedRunsTwiceTheStepsAndBadReadingsRunNone)
{
    FixedStepClock clock(kStep);
    clock.setSpeed(2);
    EXPECT_EQ(run(clock, 60, kStep), 120);
    // The limit per frame grows with the speed, here to eight steps.
    EXPECT_EQ(clock.advance(1.0), 2 * FixedStepClock::kMaxStepsPerFrame);
    // Zero is not kept as a speed; the clock goes back to 1.
    clock.setSpeed(0);
    EXPECT_EQ(clock.speed(), 1);

    FixedStepClock bad(kStep);
    // A bad reading must leave no lag behind, or later frames would inherit it.
    EXPECT_EQ(bad.advance(-1), 0);
    EXPECT_EQ(bad.advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(bad.advance(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(bad.lag(), 0);
}

TEST(GameLoopTest, EachStepTicksTheDirectorAndMovesAFixedWallClock)
{
    engine::resetProcess();
    // A known start for the wall clock: 0.05 s is three steps, so it must end at 1000.05.
    engine::Clock::setFixed(1000);
    Session session(RunOptions{});
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    GameLoop loop(session, kStep);
    engine::Director* director = engine::Director::getInstance();
    const auto before = director->getTotalFrames();
    EXPECT_EQ(loop.advance(0.05), 3);
    EXPECT_EQ(director->getTotalFrames(), before + 3);
    EXPECT_EQ(loop.steps(), 3u);
    EXPECT_DOUBLE_EQ(loop.seconds(), 3 * kStep);
    EXPECT_NEAR(engine::Clock::now(), 1000 + 3 * kStep, 1e-9);
    EXPECT_EQ(session.finish(error), 0) << error;
    engine::resetProcess();
}

TEST(InputMappingTest, WindowUnitsBecomeDrawablePixelsOnDenseScreens)
{
    // A 540 x 960 window with twice as many pixels each way.
    const engine::Size window{540, 960};
    const engine::Size drawable{1080, 1920};
    const engine::Vec2 pixel = windowToFrame({10, 20.5f}, window, drawable);
    EXPECT_FLOAT_EQ(pixel.x, 20);
    EXPECT_FLOAT_EQ(pixel.y, 41);
    const engine::Vec2 back = frameToWindow(pixel, window, drawable);
    EXPECT_FLOAT_EQ(back.x, 10);
    EXPECT_FLOAT_EQ(back.y, 20.5f);
    // Scaling by a window of zero size would divide by zero.
    const engine::Vec2 same = windowToFrame({7, 9}, {0, 0}, drawable);
    EXPECT_FLOAT_EQ(same.x, 7) << "an empty window maps one to one";
}

} // namespace
} // namespace driver
