#pragma once

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// The one owner of process-wide state. A singleton or cache registers how it ends at the moment it is
// made; a plain static registers how it goes back to its first value at static initialisation.
// resetProcess() ends the made objects newest first, then restores the statics, so the next use of any
// of them starts as in a fresh process. Nothing else resets process-wide state.

namespace engine {

/// Ends every process-wide object and restores every registered static. Objects made while it runs are
/// ended as well; the autorelease pool is drained after each step.
void resetProcess();

/// Names of the process-wide objects made since the last reset, oldest first.
std::vector<std::string> liveProcessObjects();

/// Registers the end of an object that was just made. Prefer ProcessSlot, which calls this itself.
void registerProcessObject(std::string name, std::function<void()> end);

/// Puts a static back to its first value at every reset. Define one beside the static it restores.
class ProcessStatic {
public:
    ProcessStatic(const char* name, void (*restore)());
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;
};

/// Holds one process-wide object, made on first use and ended by resetProcess(). Ref-derived objects
/// are released, others deleted. Safe to read from any thread.
template <class T>
class ProcessSlot {
public:
    using Holder = std::conditional_t<std::is_base_of_v<Ref, T>, RefPtr<T>, std::unique_ptr<T>>;

    constexpr explicit ProcessSlot(const char* name) : _name(name) {}
    ProcessSlot(const ProcessSlot&) = delete;
    ProcessSlot& operator=(const ProcessSlot&) = delete;

    /// The object; made by `make` (returning a Holder) if there is none. `windDown`, if given, runs at the
    /// reset while the object is still reachable, before it is dropped.
    template <class Make>
    T* get(Make&& make, void (*windDown)(T&) = nullptr)
    {
        if (T* object = existing())
            return object;
        ENGINE_ASSERT(_maker.load() != std::this_thread::get_id(), "a process-wide object asked for itself while being made");
        std::lock_guard lock(_making);
        if (T* object = existing())
            return object;
        Holder made = makeMarked(make);
        ENGINE_ASSERT(made, "a process-wide object could not be made");
        T* object = publish(std::move(made));
        registerProcessObject(_name, [this, windDown] { end(windDown); });
        return object;
    }

    /// The object if it has been made, without making it.
    T* existing() const { return _object.load(std::memory_order_acquire); }

private:
    template <class Make>
    Holder makeMarked(Make& make)
    {
        // Marked while it runs (even when it throws), so a maker that asks for its own object fails loudly
        // instead of waiting on itself.
        struct Mark {
            std::atomic<std::thread::id>& maker;
            explicit Mark(std::atomic<std::thread::id>& m) : maker(m) { maker.store(std::this_thread::get_id()); }
            ~Mark() { maker.store(std::thread::id()); }
        } mark(_maker);
        return make();
    }

    T* publish(Holder made)
    {
        T* object = made.get();
        if constexpr (std::is_base_of_v<Ref, T>)
            object->retain();
        else
            made.release();
        _object.store(object, std::memory_order_release);
        return object;
    }

    void end(void (*windDown)(T&))
    {
        T* object = existing();
        if (!object)
            return;
        if (windDown)
            windDown(*object);
        // Out of the slot first, so whatever the object lets go of cannot reach it again.
        _object.store(nullptr, std::memory_order_release);
        if constexpr (std::is_base_of_v<Ref, T>)
            object->release();
        else
            delete object;
    }

    const char* _name;
    std::atomic<T*> _object{nullptr};
    std::mutex _making;
    std::atomic<std::thread::id> _maker;
};

} // namespace engine
