#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One fire-and-forget call of a static void method of the host's bridge class.
struct HostCall {
    std::string method;
    /// JNI signature of the method, e.g. "(II)V"; its argument letters say how `args` are passed.
    std::string signature;
    std::vector<std::int64_t> args;
    /// Names the call in the one log line written when the host lacks the class or the method.
    std::string tag;
};

/// The application around the game. On a phone it is reached through JNI; the desktop and headless
/// hosts log the calls instead.
class HostBridge {
public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    virtual ~HostBridge() = default;

    virtual void callStatic(const HostCall& call) = 0;
};
