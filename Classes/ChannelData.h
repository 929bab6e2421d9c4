#pragma once

#include <cstdint>
#include <string>

/// Kinds of deferred message; the numbers are fixed because the host and the prize window send them.
enum class ChannelDataType : int {
    SaveRequest = 0,
    GoldGrant = 1,
    PropGrant = 2,
    EventRequest = 5,
    UnlockGrant = 7,
    VersionName = 9,
    StarGrant = 11,
};

/// One message of the deferred channel.
struct ChannelData {
    ChannelDataType type = ChannelDataType::SaveRequest;
    std::intptr_t value = 0;
    std::string text;
};
