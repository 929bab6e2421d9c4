#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {
class EventCustom;
}

/// Immediate named events: every listener of the name runs before dispatch returns (main thread only).
class GameEvent {
public:
    GameEvent() = delete;

    static constexpr const char* DC_Gold = "DC_Gold";
    static constexpr const char* DC_Prop = "DC_Prop";
    static constexpr const char* DC_Lucky = "DC_Lucky";
    static constexpr const char* DC_Star = "DC_Star";
    static constexpr const char* Refresh_BottomView = "Refresh_BottomView";
    static constexpr const char* OpenWinEvent = "OpenWinEvent";
    static constexpr const char* OpenNoGridWinEvent = "OpenNoGridWinEvent";
    static constexpr const char* CloseWinEvent = "CloseWinEvent";
    static constexpr const char* onGuideDone = "onGuideDone";
    static constexpr const char* OrderSuccess = "OrderSuccess";
    static constexpr const char* OrderFailed = "OrderFailed";

    /// Sends the event with an integer payload, or with none.
    static void dispatch(std::string_view name, std::optional<int> data = std::nullopt);
    /// A listener that is tied to no node, so it lives until removeEventListener(name).
    static void addEventListener(std::string_view name, std::function<void(engine::EventCustom*)> callback);
    /// Removes every listener of the name, whoever added it.
    static void removeEventListener(std::string_view name);
};
