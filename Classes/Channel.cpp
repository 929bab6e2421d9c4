#include "Channel.h"

#include "engine/base/ProcessState.h"

#include <utility>

std::list<std::unique_ptr<ChannelData>> Channel::msgList;
std::mutex Channel::lock;

namespace {

// Messages are dropped outside the lock, as a sender may be waiting on it.
const engine::ProcessStatic restoreQueue("Channel", [] {
    std::list<std::unique_ptr<ChannelData>> dropped;
    std::lock_guard guard(Channel::lock);
    dropped.swap(Channel::msgList);
});

} // namespace

void Channel::send(ChannelDataType type, std::intptr_t value)
{
    send(type, value, std::string());
}

void Channel::send(ChannelDataType type, std::intptr_t value, std::string text)
{
    // Built outside the lock so the main thread's try-lock is contended as briefly as possible.
    auto message = std::make_unique<ChannelData>(ChannelData{type, value, std::move(text)});
    std::lock_guard guard(lock);
    msgList.push_back(std::move(message));
}

std::unique_ptr<ChannelData> Channel::recv()
{
    std::unique_lock guard(lock, std::try_to_lock);
    if (!guard.owns_lock() || msgList.empty())
        return nullptr;
    std::unique_ptr<ChannelData> message = std::move(msgList.front());
    msgList.pop_front();
    return message;
}
