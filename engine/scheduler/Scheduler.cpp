/*
 * Runs per-frame updates and keyed timers, grouped by a target address that also carries the pause
 * state. A tick first runs the functions queued for the main thread, then the updates by priority,
 * then the timers target by target. During a tick, removals only set flags and new entries are
 * stamped with the frame so that they wait for the next one; compact() erases the flagged ones
 * afterwards. Only the function queue is locked, so all other calls belong to the thread that
 * ticks.
 */
#include "engine/scheduler/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of floats; without a little slack a 0.1 s timer ticked at 0.1 s could slip a frame.
constexpr double kTimeSlack = 1e-6;

/// The runs a once-a-frame timer has left this frame after its call, due every `due` seconds: the same
/// sums as the runs that call, counted without a call. True when the last of its `repeat` runs came.
bool countRunsLeft(double due, unsigned repeat, double& elapsed, unsigned& runs)
{
    // With `due` 0.1 and 0.25 elapsed this counts two runs and leaves 0.05.
    while (elapsed + kTimeSlack >= due) {
        // The slack can accept a time a hair short of `due`; the clamp keeps the rest from going
        // negative.
        elapsed = due <= 0 ? 0 : std::max(0.0, elapsed - due);
        ++runs;
        // `repeat` counts the runs after the first: with 2, the third run makes `runs` 3 and is
        // the last.
        if (repeat != REPEAT_FOREVER && runs > repeat)
            return true;
        if (due <= 0)
            return false; // its call-back made it an every-frame timer: one run a frame
    }
    return false;
}
} // namespace

// `elapsed` carries the remainder from one run to the next, and `runs` includes those counted
// without a call. A `bornFrame` of 0 marks a timer made outside a tick, which may run in the next
// one.
struct Scheduler::Timer {
    std::string key;
    SchedulerCallback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = REPEAT_FOREVER;
    unsigned runs = 0;
    double elapsed = 0;
    bool delayPending = false;
    bool oncePerFrame = false;
    bool removed = false;
    std::uint64_t bornFrame = 0;
};

// `sequence` settles equal priorities in the order of scheduling.
struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    SchedulerCallback callback;
    int priority = 0;
    std::uint64_t sequence = 0;
    bool removed = false;
    std::uint64_t bornFrame = 0;
};

// Owns its timers, while `update` only points at an entry owned by the scheduler's update list. It
// must be cleared when that entry is flagged removed, or it would dangle after compact().
struct Scheduler::TargetEntry {
    const void* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::unique_ptr<Timer>> timers;
    UpdateEntry* update = nullptr;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::findTarget(const void* target) const
{
    auto it = _targetIndex.find(target);
    return it == _targetIndex.end() ? nullptr : it->second;
}

Scheduler::TargetEntry& Scheduler::targetFor(const void* target, bool paused)
{
    // A known target keeps its own pause state; the argument counts only for a new one.
    if (TargetEntry* entry = findTarget(target))
        return *entry;
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry* raw = entry.get();
    _targets.push_back(std::move(entry));
    // The index holds plain pointers. They stay valid while the list grows, because the entries
    // themselves are on the heap.
    _targetIndex.emplace(target, raw);
    return *raw;
}

Scheduler::Timer* Scheduler::findTimer(const TargetEntry& entry, std::string_view key) const
{
    for (const auto& timer : entry.timers) {
        // Skipping flagged timers lets a key be scheduled anew in the same tick that removed it.
        if (!timer->removed && timer->key == key)
            return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerCallback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, std::string_view key)
{
    if (TargetEntry* known = findTarget(target)) {
        if (Timer* existing = findTimer(*known, key)) {
            // The time already elapsed stays, so a shorter interval can be due at the next tick.
            existing->interval = std::max(0.0f, interval);
            return;
        }
    }
    // An empty call-back would end the program on its first run.
    if (!callback) {
        log("Scheduler: ignoring timer \"%.*s\" without a call-back", static_cast<int>(key.size()), key.data());
        return;
    }
    TargetEntry& entry = targetFor(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    // The delay replaces the interval for the first run only: delay 1 and interval 0.5 give runs
    // at 1, 1.5 and 2.
    timer->delayPending = delay > 0;
    timer->repeat = repeat;
    timer->bornFrame = _inUpdate ? _frame : 0;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::schedule(SchedulerCallback callback, const void* target, float interval, bool paused,
                         std::string_view key)
{
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::runOncePerFrame(std::string_view key, const void* target)
{
    if (TargetEntry* entry = findTarget(target))
        if (Timer* timer = findTimer(*entry, key))
            timer->oncePerFrame = true;
}

void Scheduler::unschedule(std::string_view key, const void* target)
{
    TargetEntry* entry = findTarget(target);
    if (!entry)
        return;
    if (Timer* timer = findTimer(*entry, key)) {
        // Only flagged, since this may be called from the timer's own call-back.
        timer->removed = true;
        _needsCompact = true;
    }
    if (!_inUpdate)
        compact();
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    TargetEntry* entry = findTarget(target);
    if (!entry)
        return;
    for (auto& timer : entry->timers)
        timer->removed = true;
    if (entry->update)
        entry->update->removed = true;
    entry->update = nullptr;
    entry->removed = true;
    // Out of the index at once, though the entry lives on until compact(). Scheduling the target
    // again in this tick makes a new entry with its own pause state.
    _targetIndex.erase(target);
    _needsCompact = true;
    if (!_inUpdate)
        compact();
}

void Scheduler::unscheduleAll()
{
    // The addresses are copied first, because outside a tick each removal compacts the list being
    // walked.
    std::vector<const void*> targets;
    for (const auto& entry : _targets) {
        if (!entry->removed)
            targets.push_back(entry->target);
    }
    for (const void* target : targets)
        unscheduleAllForTarget(target);
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const
{
    const TargetEntry* entry = findTarget(target);
    return entry && findTimer(*entry, key);
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, const void* target, int priority, bool paused)
{
    if (!callback) {
        log("Scheduler: ignoring an update without a call-back");
        return;
    }
    TargetEntry& entry = targetFor(target, paused);
    // A target has one update at most; scheduling again swaps the call-back and keeps its place
    // among equals.
    if (entry.update) {
        entry.update->callback = std::move(callback);
        if (entry.update->priority != priority) {
            entry.update->priority = priority;
            _updatesDirty = true;
        }
        return;
    }
    auto update = std::make_unique<UpdateEntry>();
    update->target = target;
    update->callback = std::move(callback);
    update->priority = priority;
    update->sequence = _nextSequence++;
    update->bornFrame = _inUpdate ? _frame : 0;
    entry.update = update.get();
    _updates.push_back(std::move(update));
    _updatesDirty = true;
}

void Scheduler::unscheduleUpdate(const void* target)
{
    TargetEntry* entry = findTarget(target);
    if (!entry || !entry->update)
        return;
    entry->update->removed = true;
    entry->update = nullptr;
    _needsCompact = true;
    if (!_inUpdate)
        compact();
}

void Scheduler::pauseTarget(const void* target)
{
    // An unknown target is not remembered as paused, so callers pass the state again when they
    // schedule.
    if (TargetEntry* entry = findTarget(target))
        entry->paused = true;
}

void Scheduler::resumeTarget(const void* target)
{
    if (TargetEntry* entry = findTarget(target))
        entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const TargetEntry* entry = findTarget(target);
    return entry && entry->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function)
{
    std::lock_guard lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(function));
}

std::size_t Scheduler::timerCount() const
{
    std::size_t count = 0;
    for (const auto& entry : _targets) {
        for (const auto& timer : entry->timers)
            count += timer->removed ? 0 : 1;
    }
    return count;
}

void Scheduler::runMainThreadFunctions()
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard lock(_mainThreadMutex);
        // Swapped out under the lock and run without it, so a function may queue another without
        // blocking itself; that one runs in the next tick.
        functions.swap(_mainThreadFunctions);
    }
    for (auto& function : functions)
        function();
}

void Scheduler::runUpdates(float dt)
{
    // Sorted only here, before the loop: a priority changed by a call-back takes effect next frame
    // and does not move entries under the index.
    if (_updatesDirty) {
        std::stable_sort(_updates.begin(), _updates.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
        });
        _updatesDirty = false;
    }
    // Index loop: call-backs may append entries, which wait for the next frame.
    for (std::size_t i = 0, count = _updates.size(); i < count; ++i) {
        UpdateEntry* update = _updates[i].get();
        if (update->removed || update->bornFrame == _frame)
            continue;
        // Looked up for each entry, as an earlier call-back may have paused the target.
        const TargetEntry* entry = findTarget(update->target);
        if (!entry || entry->paused)
            continue;
        // A copy, because the call-back may schedule the update again and so replace the stored
        // one while it runs.
        SchedulerCallback callback = update->callback;
        callback(dt);
    }
}

void Scheduler::runTimers(TargetEntry& entry, float dt)
{
    for (std::size_t i = 0, count = entry.timers.size(); i < count; ++i) {
        Timer* timer = entry.timers[i].get();
        if (timer->removed || timer->bornFrame == _frame)
            continue;
        // Timers of a paused target do not get here, so their time stands still.
        timer->elapsed += dt;
        bool called = false;
        // Catches up after a long frame: interval 0.1 and a step of 0.35 give three runs and leave
        // 0.05. The conditions are tested again each round, since the call-back may remove or
        // pause.
        while (!timer->removed && !entry.removed && !entry.paused) {
            double due = timer->delayPending ? timer->delay : timer->interval;
            if (timer->elapsed + kTimeSlack < due)
                break;
            // An every-frame timer runs at most once per frame (also right after its delay) and gets the
            // time since its last run.
            bool everyFrame = timer->interval <= 0;
            // A timer with an interval is told that interval, or its delay on the first run, not
            // the length of the frame.
            float passed = due <= 0 ? static_cast<float>(timer->elapsed) : static_cast<float>(due);
            timer->elapsed = due <= 0 ? 0 : std::max(0.0, timer->elapsed - due);
            timer->delayPending = false;
            ++timer->runs;
            bool last = timer->repeat != REPEAT_FOREVER && timer->runs > timer->repeat;
            // Flagged before the call, so the call-back can schedule the same key again and get a
            // new timer.
            if (last) {
                timer->removed = true;
                _needsCompact = true;
            }
            // Called in place: a timer, once made, is only marked removed during the update, and
            // scheduling its key again changes only its interval, so the call-back outlives its run.
            if (!called)
                timer->callback(passed);
            // Read after the call, so runOncePerFrame() works from inside the call-back too.
            called = timer->oncePerFrame;
            if (last || everyFrame)
                break;
            if (called) {
                // Instead of calling again, counts the other runs due: after a step of 0.35 at
                // interval 0.1 there is one call, two more runs are counted and 0.05 stays. The
                // interval is read afresh because the call-back may have changed it.
                if (!timer->removed && !entry.removed && !entry.paused &&
                    countRunsLeft(timer->interval, timer->repeat, timer->elapsed, timer->runs)) {
                    timer->removed = true;
                    _needsCompact = true;
                }
                break;
            }
        }
        // The call-back unscheduled the whole target, so its remaining timers are flagged as well.
        if (entry.removed)
            return;
    }
}

void Scheduler::update(float dt)
{
    ++_frame;
    // Set before the queued functions run, so what they schedule also waits for the next frame.
    _inUpdate = true;
    runMainThreadFunctions();
    runUpdates(dt);
    // The count is fixed first, so targets added by call-backs wait. The reference below survives
    // growth of the list, as the entries are on the heap.
    for (std::size_t i = 0, count = _targets.size(); i < count; ++i) {
        TargetEntry& entry = *_targets[i];
        if (!entry.removed && !entry.paused)
            runTimers(entry, dt);
    }
    _inUpdate = false;
    compact();
}

void Scheduler::compact()
{
    if (!_needsCompact || _inUpdate)
        return;
    _needsCompact = false;
    // A target that merely ran out of timers keeps its entry, and with it its pause state. Flagged
    // updates can go too, since their targets' pointers were cleared when they were flagged.
    for (auto& entry : _targets) {
        std::erase_if(entry->timers, [](const auto& timer) { return timer->removed; });
    }
    std::erase_if(_targets, [](const auto& entry) { return entry->removed; });
    std::erase_if(_updates, [](const auto& update) { return update->removed; });
}

} // namespace engine
