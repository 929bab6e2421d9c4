#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerCallback = std::function<void(float dt)>;

/// Repeat count meaning "until unscheduled".
constexpr unsigned REPEAT_FOREVER = UINT_MAX;

/// Runs timers and per-frame updates for targets (any object address; the scheduler does not own it).
///
/// Order within a frame is fixed: update callbacks by priority (lower first) then by when they were
/// added; then timers, target by target in the order the targets were first seen, and within a target in
/// the order the timers were scheduled. A timer whose interval is shorter than the frame runs as many
/// times as fit. Timers and targets may be unscheduled from inside any callback.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `callback` every `interval` seconds (0 = every frame) for `repeat` + 1 runs (or forever), the
    /// first after `delay` seconds when a delay is given, else after one interval. `paused` applies only
    /// when the target is new to the scheduler; otherwise the timer follows the target's state.
    /// Scheduling a key the target already has changes only that timer's interval.
    void schedule(SchedulerCallback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, std::string_view key);
    /// Forever, no delay.
    void schedule(SchedulerCallback callback, const void* target, float interval, bool paused, std::string_view key);

    /// The timer `key` of `target` is called at most once a frame, however many of its intervals the
    /// frame spans; the other runs are counted all the same. For a call-back whose runs within one frame
    /// all come to the same, as a check that only looks does.
    void runOncePerFrame(std::string_view key, const void* target);

    void unschedule(std::string_view key, const void* target);
    /// Timers and the update callback of the target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(std::string_view key, const void* target) const;

    /// Calls `callback(dt)` once per frame; a target has at most one update callback.
    void scheduleUpdate(SchedulerCallback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    /// Pausing a target the scheduler does not know yet has no effect: pass `paused` when scheduling.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Queues a function to run on the main thread at the start of the next update. Thread-safe.
    void performFunctionInMainThread(std::function<void()> function);

    /// One frame of `dt` seconds.
    void update(float dt);

    /// Number of live timers (not counting update callbacks); for tests and diagnostics.
    std::size_t timerCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;

    TargetEntry* findTarget(const void* target) const;
    TargetEntry& targetFor(const void* target, bool paused);
    Timer* findTimer(const TargetEntry& entry, std::string_view key) const;
    void runTimers(TargetEntry& entry, float dt);
    void runUpdates(float dt);
    void runMainThreadFunctions();
    void compact();

    std::vector<std::unique_ptr<TargetEntry>> _targets;
    std::unordered_map<const void*, TargetEntry*> _targetIndex;
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    bool _updatesDirty = false;
    bool _inUpdate = false;
    bool _needsCompact = false;
    std::uint64_t _frame = 0;
    std::uint64_t _nextSequence = 0;

    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
};

} // namespace engine
