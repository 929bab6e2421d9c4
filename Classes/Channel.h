#pragma once

#include "ChannelData.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

/// The thread-safe queue that carries messages from the host's thread (and from windows that want a
/// grant handled on the next tick) to the main thread.
class Channel {
public:
    Channel() = delete;

    /// Appends a message; may block briefly. Callable from any thread.
    static void send(ChannelDataType type, std::intptr_t value);
    static void send(ChannelDataType type, std::intptr_t value, std::string text);

    /// Takes the oldest message, or null when the list is empty or another thread holds the lock right
    /// now (never blocks; the message waits for the next tick).
    static std::unique_ptr<ChannelData> recv();

    static std::list<std::unique_ptr<ChannelData>> msgList;
    static std::mutex lock;
};
