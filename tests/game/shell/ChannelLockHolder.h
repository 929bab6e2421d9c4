#pragma once

#include "Channel.h"

#include <condition_variable>
#include <mutex>
#include <thread>

/// Holds the channel's lock on a thread of its own, as a host thread in the middle of a send would,
/// from construction until release() (or destruction).
class ChannelLockHolder {
public:
    ChannelLockHolder()
        : holder([this] {
              std::lock_guard channelGuard(Channel::lock);
              std::unique_lock lock(gate);
              held = true;
              changed.notify_all();
              changed.wait(lock, [this] { return mayRelease; });
          })
    {
        std::unique_lock lock(gate);
        changed.wait(lock, [this] { return held; });
    }
    ChannelLockHolder(const ChannelLockHolder&) = delete;
    ChannelLockHolder& operator=(const ChannelLockHolder&) = delete;
    ~ChannelLockHolder() { release(); }

    void release()
    {
        if (!holder.joinable())
            return;
        {
            std::lock_guard lock(gate);
            mayRelease = true;
        }
        changed.notify_all();
        holder.join();
    }

private:
    std::mutex gate;
    std::condition_variable changed;
    bool held = false;
    bool mayRelease = false;
    std::thread holder;
};
