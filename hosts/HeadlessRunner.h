#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace host {

/// What a run was asked to do, from the command line.
struct RunOptions {
    bool headless = false;
    int frames = 600;
    double dt = 1.0 / 60;
    /// The writable directory; empty means the user's data directory.
    std::string dataDir;
    /// The package root; empty means the package folder next to the program's folder.
    std::string packageDir;
    /// Where to write a PNG of the running scene after the last frame; empty for none.
    std::string screenshot;
};

/// Reads `ironhold [--headless] [--frames N] [--dt S] [--data-dir DIR] [--package DIR] [--screenshot PATH]`.
/// False with `error` set on anything it does not understand.
bool parseArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error);

std::string usage();

/// Starts the game without a window and runs the director on a fixed clock; prints a summary to `out`.
/// Returns the process exit code.
int runHeadless(const RunOptions& options, const std::string& programPath, std::ostream& out, std::ostream& err);

} // namespace host
