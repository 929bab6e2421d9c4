#pragma once

#include <optional>
#include <string>

namespace host {

/// Where the window was and how big, in the window system's units, kept between runs in the writable
/// folder (not in the profile: it belongs to this machine, not to the player).
struct WindowPlacement {
    static constexpr const char* kFileName = "window.json";
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;
    static constexpr int kMaxSide = 16384;

    /// Unset: let the window system place it.
    std::optional<int> x;
    std::optional<int> y;
    int width = kDefaultWidth;
    int height = kDefaultHeight;

    /// The placement saved in `folder`; the default when there is none, and with a log line when the
    /// file is damaged or holds a size no window can have.
    static WindowPlacement load(const std::string& folder);
    /// False (with a log line) when the file cannot be written.
    bool save(const std::string& folder) const;
};

} // namespace host
