#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Threads kept to draw every band of a frame but the first, frame after frame: starting a thread for
/// each frame cost about as much as the band it drew.
class BandWorkers {
public:
    static BandWorkers* getInstance();

    BandWorkers() = default;
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    /// Runs job(0) on the calling thread and job(1) ... job(count - 1) on the workers, all at once, and
    /// returns when every one has ended. One run at a time; callers from several threads take turns.
    void run(int count, const std::function<void(int)>& job);

private:
    void work(int band);

    std::mutex _runMutex;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    const std::function<void(int)>* _job = nullptr;
    int _count = 0;
    int _pending = 0;
    std::uint64_t _round = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace engine
