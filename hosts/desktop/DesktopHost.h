#pragma once

#include "RunOptions.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace host {

/// How a window run ended.
struct DesktopRun {
    /// Why no window could be opened (no display): nothing was started, the caller may run headless.
    std::optional<std::string> noWindow;
    int exitCode = 0;
};

/// The game in an SDL window titled "Ironhold" (540 x 960 at first, then as the player left it),
/// resizable, fitted without borders at any size and pixel density; frames from the software renderer
/// at the display's rate on a fixed-step game clock; mouse and touch as the one finger, Escape,
/// Backspace and the back button as the back key, F1 the menu key, F double speed; the test options
/// as headless. Closing the window saves the profile and ends with 0.
DesktopRun runDesktop(const driver::RunOptions& options, const std::string& programPath, std::ostream& out,
                      std::ostream& err);

} // namespace host
