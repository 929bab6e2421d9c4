#pragma once

#include "engine/base/Ref.h"

struct ChannelData;

/// Drains the deferred channel on the main thread; scheduled every 0.1 s for the life of the process.
class ChannelMsgDispatcher : public engine::Ref {
public:
    ChannelMsgDispatcher() = default;

    /// Handles every message that can be taken right now, oldest first.
    void loop(float dt);
    /// Handles one message by its kind; kinds without a meaning are dropped.
    static void handle(const ChannelData& message);
};
