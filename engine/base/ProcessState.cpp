/*
 * Keeps a locked registry of end callbacks for made objects and restore functions for statics, and
 * runs them at a reset. Objects end one by one from the newest; once none is left the statics are
 * restored, and the whole pass repeats if that made new objects. Callbacks run with the registry
 * unlocked, because they may register objects themselves.
 */
#include "engine/base/ProcessState.h"

#include "engine/base/AutoreleasePool.h"

#include <optional>
#include <utility>

namespace engine {

namespace {

struct MadeObject {
    std::string name;
    std::function<void()> end;
};

struct StaticState {
    const char* name;
    void (*restore)();
};

// Ending an object may make another (a destructor asking for a singleton); such rounds are short.
constexpr int kMaxRounds = 8;

struct Registry {
    std::mutex mutex;
    std::vector<MadeObject> made;
    std::vector<StaticState> statics;

    // The entry is moved out under the lock and run by the caller after it is freed; a callback
    // that registers an object would otherwise block on this mutex.
    std::optional<MadeObject> popNewest()
    {
        std::lock_guard lock(mutex);
        if (made.empty())
            return std::nullopt;
        MadeObject newest = std::move(made.back());
        made.pop_back();
        return newest;
    }

    // Returns a copy, so restoring can run unlocked. The entries stay registered and serve every
    // later reset.
    std::vector<StaticState> staticsNewestFirst()
    {
        std::lock_guard lock(mutex);
        return {statics.rbegin(), statics.rend()};
    }

    bool anyMade()
    {
        std::lock_guard lock(mutex);
        return !made.empty();
    }
};

// Never destroyed: statics register before main and objects may still be made while the process exits.
Registry& registry()
{
    // Built on first use, so a ProcessStatic in any source file can register whatever the order of
    // static initialisation.
    static Registry* const instance = new Registry();
    return *instance;
}

void drainPool() { AutoreleasePool::getInstance().clear(); }

} // namespace

void registerProcessObject(std::string name, std::function<void()> end)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.made.push_back({std::move(name), std::move(end)});
}

ProcessStatic::ProcessStatic(const char* name, void (*restore)())
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.statics.push_back({name, restore});
}

void resetProcess()
{
    Registry& r = registry();
    drainPool();
    for (int round = 0;; ++round) {
        ENGINE_ASSERT(round < kMaxRounds, "process-wide objects keep making each other while they end");
        // Popping afresh each time means that an object made by an end callback is ended next,
        // before the older ones.
        while (std::optional<MadeObject> object = r.popNewest()) {
            object->end();
            drainPool();
        }
        for (const StaticState& state : r.staticsNewestFirst()) {
            state.restore();
            drainPool();
        }
        if (!r.anyMade())
            return;
    }
}

std::vector<std::string> liveProcessObjects()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const MadeObject& object : r.made)
        names.push_back(object.name);
    return names;
}

} // namespace engine
