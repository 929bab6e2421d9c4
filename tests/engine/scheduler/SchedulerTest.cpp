/*
 * Drives a Scheduler with hand-fed frame times and checks which call-backs run, in which frame and
 * in what order. No clock is involved: a test schedules lambdas, calls update(dt) once per frame
 * and compares what the lambdas recorded. A timer is identified by a target address plus a string
 * key, while a per-frame update needs only the target. A parameterised table covers interval,
 * repeat and delay arithmetic; the single tests cover changes made from inside call-backs,
 * pausing, ordering and work queued from another thread.
 */
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using engine::REPEAT_FOREVER;
using engine::Scheduler;

namespace {

// Only the addresses of these two matter, as identities for timers; their values are not read.
// They have to stay separate objects, because tests use them to tell one target's timers from the
// other's.
int kTarget = 0;
int kOtherTarget = 0;

struct TimingCase {
    const char* name;
    float interval;
    // Counts the runs after the first, so 2 gives three runs and 0 gives one. REPEAT_FOREVER
    // removes the limit.
    unsigned repeat;
    // A delay that is not zero takes the place of the first interval instead of adding to it. With
    // delay 3, interval 2 and frames of 0.1 the runs fall at 3, 5 and 7 seconds, which is frames
    // 30, 50 and 70.
    float delay;
    float dt;
    int ticks;
    std::vector<int> runTicks; // 1-based frames in which a run happens, once per run
};

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SchedulerTiming, RunsOnExactFrames)
{
    const TimingCase& c = GetParam();
    Scheduler scheduler;
    int frame = 0;
    std::vector<int> runs;
    // The lambda holds frame by reference, so it records the value the loop below has reached when
    // the timer fires. The loop therefore has to advance this same variable and not one of its
    // own.
    scheduler.schedule([&](float) { runs.push_back(frame); }, &kTarget, c.interval, c.repeat, c.delay, false, "t");
    for (frame = 1; frame <= c.ticks; ++frame)
        scheduler.update(c.dt);
    EXPECT_EQ(runs, c.runTicks);
}

// Time left over after a run carries into the next frame. With interval 0.04 and frames of 0.1,
// frame 1 runs at 0.04 and 0.08, and frame 2 runs at 0.12, 0.16 and 0.20, hence {1, 1, 2, 2, 2}.
// Neither 0.1f nor 1.0f / 60 is exact in binary, so the table also pins that rounding does not
// push a run into a neighbouring frame.
INSTANTIATE_TEST_SUITE_P(
    Rules, SchedulerTiming,
    ::testing::Values(
        TimingCase{"every_tenth_forever", 0.1f, REPEAT_FOREVER, 0, 0.1f, 5, {1, 2, 3, 4, 5}},
        TimingCase{"repeat_two_means_three_runs", 0.1f, 2, 0, 0.1f, 6, {1, 2, 3}},
        TimingCase{"repeat_zero_runs_once", 1.0f, 0, 0, 0.1f, 30, {10}},
        TimingCase{"delay_then_interval", 2.0f, REPEAT_FOREVER, 3.0f, 0.1f, 70, {30, 50, 70}},
        TimingCase{"once_after_delay", 0, 0, 2.5f, 0.1f, 40, {25}},
        TimingCase{"every_frame", 0, REPEAT_FOREVER, 0, 0.25f, 3, {1, 2, 3}},
        TimingCase{"every_frame_after_delay", 0, REPEAT_FOREVER, 0.3f, 0.1f, 5, {3, 4, 5}},
        TimingCase{"once_next_frame", 0, 0, 0, 0.1f, 3, {1}},
        TimingCase{"tenth_at_sixty_fps", 0.1f, REPEAT_FOREVER, 0, 1.0f / 60, 18, {6, 12, 18}},
        TimingCase{"shorter_than_frame_runs_as_often_as_fits", 0.04f, REPEAT_FOREVER, 0, 0.1f, 2, {1, 1, 2, 2, 2}},
        TimingCase{"catch_up_stops_at_repeat", 0.01f, 3, 0, 0.1f, 2, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame of 0.1 holds two runs of 0.04, and each call-back is told 0.04 rather than the 0.1 of
// the frame. A call-back that adds up its argument thus counts no time twice.
TEST(Scheduler, CatchUpRunsGetTheIntervalAsTheirTime)
{
    Scheduler scheduler;
    std::vector<float> times;
    scheduler.schedule([&](float dt) { times.push_back(dt); }, &kTarget, 0.04f, REPEAT_FOREVER, 0, false, "t");
    scheduler.update(0.1f);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_FLOAT_EQ(times[0], 0.04f);
    EXPECT_FLOAT_EQ(times[1], 0.04f);
}

TEST(Scheduler, ATimerRunOncePerFrameIsCalledInTheFramesItWouldRunInAndCountsEveryRun)
{
    Scheduler scheduler;
    int frame = 0;
    std::vector<int> every;
    std::vector<int> once;
    scheduler.schedule([&](float) { every.push_back(frame); }, &kTarget, 0.04f, REPEAT_FOREVER, 0, false, "every");
    scheduler.schedule([&](float) { once.push_back(frame); }, &kOtherTarget, 0.04f, REPEAT_FOREVER, 0, false, "once");
    // The mode is set on a timer that already exists, found by the same key and target, so this
    // call has to follow schedule.
    scheduler.runOncePerFrame("once", &kOtherTarget);
    std::vector<int> limited;
    // Repeat 3 allows four runs, due at 0.01 to 0.04, and the first frame of 0.1 covers them all.
    // The call-back is called once, yet all four runs count, which is why the timer is gone at the
    // end.
    scheduler.schedule([&](float) { limited.push_back(frame); }, &kOtherTarget, 0.01f, 3, 0, false, "limited");
    scheduler.runOncePerFrame("limited", &kOtherTarget);
    // The running totals are 0.1, 0.11, 0.12, 0.14, 0.24 and 0.27. Multiples of 0.04 are passed
    // twice in frame 1, once in frame 3 and three times in frame 5, so the plain timer records 1,
    // 1, 3, 5, 5, 5 and the limited one is called in 1, 3 and 5.
    for (const float dt : {0.1f, 0.01f, 0.01f, 0.02f, 0.1f, 0.03f}) {
        ++frame;
        scheduler.update(dt);
    }
    std::vector<int> framesWithRuns = every;
    // std::unique removes only neighbouring duplicates, which is enough here because the frame
    // numbers never go down.
    framesWithRuns.erase(std::unique(framesWithRuns.begin(), framesWithRuns.end()), framesWithRuns.end());
    EXPECT_LT(framesWithRuns.size(), every.size()) << "some frame runs the plain timer more than once";
    EXPECT_EQ(once, framesWithRuns);
    EXPECT_EQ(limited, std::vector<int>{1}) << "its four runs all fall in the first frame";
    EXPECT_FALSE(scheduler.isScheduled("limited", &kOtherTarget));
}

// Repeat 5 gives six runs in total. Frame 1 uses up two of them and frames 2 to 5 one each, so the
// timer ends after the fifth call and the last two frames stay silent.
TEST(Scheduler, AOncePerFrameTimerMadeEveryFrameByItsCallBackCountsOneMoreRun)
{
    Scheduler scheduler;
    int frame = 0;
    std::vector<int> calls;
    scheduler.schedule(
        [&](float) {
            calls.push_back(frame);
            // The key is still scheduled, so this changes the interval to 0 and nothing else; the
            // empty lambda is not put in place. The size check makes the change happen on the
            // first call only.
            if (calls.size() == 1)
                scheduler.schedule([](float) {}, &kTarget, 0, REPEAT_FOREVER, 0, false, "t");
        },
        &kTarget, 0.01f, 5, 0, false, "t");
    scheduler.runOncePerFrame("t", &kTarget);
    for (frame = 1; frame <= 7; ++frame)
        scheduler.update(0.1f);
    // Frame 1 calls it and counts a second run at its new interval of 0; then one run a frame.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(scheduler.isScheduled("t", &kTarget));
}

// Repeat 1 allows two runs. The first comes at 1.0 second, the second 0.2 seconds after the
// interval is changed, and then the timer removes itself although the second call asked for
// REPEAT_FOREVER.
TEST(Scheduler, SchedulingAnExistingKeyChangesOnlyTheInterval)
{
    Scheduler scheduler;
    std::vector<std::string> calls;
    scheduler.schedule([&](float) { calls.push_back("first"); }, &kTarget, 1.0f, 1, 0, false, "t");
    for (int i = 0; i < 10; ++i)
        scheduler.update(0.1f);
    ASSERT_EQ(calls.size(), 1u);
    // The new call-back, repeat and delay are ignored; the run count carries on.
    scheduler.schedule([&](float) { calls.push_back("second"); }, &kTarget, 0.2f, REPEAT_FOREVER, 5.0f, false, "t");
    for (int i = 0; i < 10; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
    EXPECT_FALSE(scheduler.isScheduled("t", &kTarget));
}

// Targets are ordered by their first timer. Timer c is scheduled after a but runs before it,
// because its target arrived first with b. With an interval of 0.05, b runs twice in each frame of
// 0.1, and both runs come before the next timer gets its turn.
TEST(Scheduler, OrderWithinAFrameIsTargetThenTimerInSchedulingOrder)
{
    Scheduler scheduler;
    std::string order;
    scheduler.schedule([&](float) { order += "b"; }, &kOtherTarget, 0.05f, false, "b");
    scheduler.schedule([&](float) { order += "a"; }, &kTarget, 0.1f, false, "a");
    scheduler.schedule([&](float) { order += "c"; }, &kOtherTarget, 0.1f, false, "c");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(order, "bbcabbca");
}

TEST(Scheduler, UpdatesRunByPriorityThenArrivalBeforeTimers)
{
    Scheduler scheduler;
    // Left uninitialised on purpose of use: the scheduler is given only the addresses.
    int targets[4];
    std::string order;
    scheduler.schedule([&](float) { order += "T"; }, &targets[0], 0, false, "timer");
    scheduler.scheduleUpdate([&](float) { order += "5"; }, &targets[1], 5, false);
    scheduler.scheduleUpdate([&](float) { order += "m"; }, &targets[2], -1, false);
    scheduler.scheduleUpdate([&](float) { order += "0"; }, &targets[3], 0, false);
    scheduler.scheduleUpdate([&](float) { order += "z"; }, &targets[0], 0, false);
    scheduler.update(0.1f);
    // The lower priority goes first, so -1 precedes 0 and 0 precedes 5. The two updates at
    // priority 0 keep the order in which they were scheduled, and the timer comes last although it
    // was scheduled first.
    EXPECT_EQ(order, "m0z5T");
}

// Ten runs of 0.01 would fit in the first frame. Removing the timer during the first run must also
// cancel the other nine, so runs stays at 1.
TEST(Scheduler, TimerMayUnscheduleItselfInsideItsCallback)
{
    Scheduler scheduler;
    int runs = 0;
    scheduler.schedule(
        [&](float) {
            ++runs;
            scheduler.unschedule("t", &kTarget);
        },
        &kTarget, 0.01f, REPEAT_FOREVER, 0, false, "t");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

// Both removals take effect within the same frame. In frame 1, a removes b before its turn, and x
// removes itself and y, which cuts off its own remaining catch-up runs too. Only a is left for
// frame 2, where it asks again for the removal of b, which is already gone.
TEST(Scheduler, CallbackMayUnscheduleAnotherTimerOrTheWholeTarget)
{
    Scheduler scheduler;
    std::string order;
    scheduler.schedule(
        [&](float) {
            order += "a";
            scheduler.unschedule("b", &kTarget);
        },
        &kTarget, 0.1f, false, "a");
    scheduler.schedule([&](float) { order += "b"; }, &kTarget, 0.1f, false, "b");
    scheduler.schedule(
        [&](float) {
            order += "x";
            scheduler.unscheduleAllForTarget(&kOtherTarget);
        },
        &kOtherTarget, 0.01f, false, "x");
    scheduler.schedule([&](float) { order += "y"; }, &kOtherTarget, 0.1f, false, "y");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(order, "axa");
}

// The new timer has interval 0 and would be due at once, and its target comes after the one being
// run. It must still wait, so it records frame 2 and not frame 1; repeat 0 then ends it.
TEST(Scheduler, TimerAddedInsideACallbackStartsNextFrame)
{
    Scheduler scheduler;
    std::vector<int> added;
    int frame = 0;
    scheduler.schedule(
        [&](float) {
            scheduler.schedule([&](float) { added.push_back(frame); }, &kOtherTarget, 0, 0, 0, false, "late");
        },
        &kTarget, 0, 0, 0, false, "first");
    for (frame = 1; frame <= 3; ++frame)
        scheduler.update(0.1f);
    EXPECT_EQ(added, std::vector<int>{2});
}

// Scheduling an existing key keeps the old call-back, but here the key is removed first, so the
// new call-back and its repeat of 0 apply. Frame 1 runs the old one, frame 2 the new one, and
// frames 3 and 4 show that neither is left.
TEST(Scheduler, UnschedulingThenSchedulingTheSameKeyInsideACallbackMakesAFreshTimer)
{
    Scheduler scheduler;
    std::vector<std::string> calls;
    scheduler.schedule(
        [&](float) {
            calls.push_back("old");
            scheduler.unschedule("t", &kTarget);
            scheduler.schedule([&](float) { calls.push_back("new"); }, &kTarget, 0.1f, 0, 0, false, "t");
        },
        &kTarget, 0.1f, false, "t");
    for (int i = 0; i < 4; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"old", "new"}));
}

TEST(Scheduler, PausedTargetsNeitherRunNorAccumulateTime)
{
    Scheduler scheduler;
    int runs = 0;
    // The paused flag makes the target start paused. Ten frames of 0.1 would otherwise be enough
    // for two runs at 0.5.
    scheduler.schedule([&](float) { ++runs; }, &kTarget, 0.5f, REPEAT_FOREVER, 0, true, "t");
    for (int i = 0; i < 10; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(&kTarget));
    scheduler.resumeTarget(&kTarget);
    // Four frames give 0.4 seconds, just short of the interval, and the fifth frame reaches it.
    // Any time counted during the pause would bring the run forward.
    for (int i = 0; i < 4; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(runs, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(runs, 1);
    scheduler.pauseTarget(&kTarget);
    for (int i = 0; i < 10; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(runs, 1);
}

// Of the four frames only the first and third count: the second is paused and the fourth comes
// after the update is removed.
TEST(Scheduler, PausingStopsUpdateCallbacksToo)
{
    Scheduler scheduler;
    int updates = 0;
    scheduler.scheduleUpdate([&](float) { ++updates; }, &kTarget, 0, false);
    scheduler.update(0.1f);
    scheduler.pauseTarget(&kTarget);
    scheduler.update(0.1f);
    scheduler.resumeTarget(&kTarget);
    scheduler.update(0.1f);
    scheduler.unscheduleUpdate(&kTarget);
    scheduler.update(0.1f);
    EXPECT_EQ(updates, 2);
}

TEST(Scheduler, FunctionsQueuedFromAnotherThreadRunAtTheNextUpdate)
{
    Scheduler scheduler;
    int ran = 0;
    std::thread worker([&] { scheduler.performFunctionInMainThread([&] { ++ran; }); });
    // Joining first means the function is surely queued before the check below, and that ran is
    // not touched by two threads at once. The zero then shows that queueing alone does not run it,
    // and the second update that it runs only once.
    worker.join();
    EXPECT_EQ(ran, 0);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(ran, 1);
}

TEST(Scheduler, AnEmptyCallbackIsRefusedWithALogLine)
{
    // Has to exist before the schedule calls, since they are what writes the line looked for
    // below.
    engine::LogCapture logs;
    Scheduler scheduler;
    scheduler.schedule(engine::SchedulerCallback(), &kTarget, 0.1f, false, "empty");
    scheduler.scheduleUpdate(engine::SchedulerCallback(), &kTarget, 0, false);
    scheduler.update(0.1f);
    EXPECT_FALSE(scheduler.isScheduled("empty", &kTarget));
    EXPECT_TRUE(logs.contains("without a call-back"));
}

} // namespace
