#pragma once

#include "RunOptions.h"

#include "engine/platform/MissingAssets.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace driver {
class Session;
}

namespace host {

/// Where the game's files are: the writable folder and the package, as the options name them or by
/// default (the user's data directory; the package folder next to the program's folder).
struct Folders {
    std::string dataDir;
    std::string packageDir;
};

/// The package folder next to the program's folder.
std::string defaultPackageDir(const std::string& programPath);

/// Makes the writable folder and points the engine at both folders; false (with a line on `err`) when
/// the writable folder cannot be used.
bool setUpFolders(const driver::RunOptions& options, const std::string& programPath, Folders& folders,
                  std::ostream& err);

/// Plays along a headless run, as a program driving the game would: it may change the profile once the
/// game has launched and before the session goes to its stage, then give input before every frame.
class HeadlessPlayer {
public:
    virtual ~HeadlessPlayer() = default;
    /// The game has launched; the session has not started yet.
    virtual void launched() {}
    /// Before the frame that starts at `seconds`, after the session's own due input.
    virtual void beforeFrame(driver::Session& session, double seconds) = 0;
    /// Whether the run should go on past `seconds`, whatever the session still wants.
    virtual bool wantsMore(const driver::Session& session, double seconds) const = 0;
};

/// How a headless run ended: its exit code, the engine objects left alive once the process was reset,
/// and what the package lacked.
struct HeadlessOutcome {
    int exitCode = 0;
    long long leftAlive = 0;
    std::vector<engine::MissingAssets::Entry> missing;
};

/// runHeadless with a player, which may be null.
HeadlessOutcome playHeadless(const driver::RunOptions& options, const std::string& programPath,
                             HeadlessPlayer* player, std::ostream& out, std::ostream& err);

/// Starts the game without a window and runs the director on a fixed clock, driven by the test options;
/// prints a summary to `out`. Returns the process exit code: 0 the run went as asked, 1 the game could
/// not start, a requested file could not be written or engine objects were left alive after it, 2 bad
/// input.
int runHeadless(const driver::RunOptions& options, const std::string& programPath, std::ostream& out,
                std::ostream& err);

} // namespace host
