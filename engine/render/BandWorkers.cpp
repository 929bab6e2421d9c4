/*
 * Runs a job over several bands on threads that sleep between runs. run() publishes the job under
 * `_mutex`, raises `_round`, draws band 0 itself and waits for `_pending` to reach zero. Each
 * worker keeps one fixed band.
 */
#include "engine/render/BandWorkers.h"

#include "engine/base/ProcessState.h"

namespace engine {

BandWorkers* BandWorkers::getInstance()
{
    static ProcessSlot<BandWorkers> instanceSlot("BandWorkers");
    return instanceSlot.get([] { return std::make_unique<BandWorkers>(); });
}

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

void BandWorkers::run(int count, const std::function<void(int)>& job)
{
    // A count of zero still runs job(0).
    if (count <= 1) {
        job(0);
        return;
    }
    std::lock_guard turn(_runMutex);
    // A count of 4 needs three workers, for bands 1 to 3.
    while (static_cast<int>(_threads.size()) < count - 1) {
        const int band = static_cast<int>(_threads.size()) + 1;
        _threads.emplace_back([this, band] { work(band); });
    }
    {
        std::lock_guard lock(_mutex);
        _job = &job;
        _count = count;
        _pending = count - 1;
        ++_round;
    }
    _wake.notify_all();
    job(0);
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _pending == 0; });
    _job = nullptr;
}

void BandWorkers::work(int band)
{
    // A worker added later may first see an old round; its band lies beyond that round's `_count`,
    // so it skips it.
    std::uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || _round != seen; });
        if (_stopping)
            return;
        seen = _round;
        // Idle bands are not counted in `_pending` and must not lower it.
        if (band >= _count)
            continue;
        const std::function<void(int)>& job = *_job;
        lock.unlock();
        job(band);
        lock.lock();
        if (--_pending == 0)
            _done.notify_one();
    }
}

} // namespace engine
