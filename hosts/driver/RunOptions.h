#pragma once

#include "Bot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace driver {

/// A file to write at a moment of the run.
struct TimedPath {
    /// Seconds since launch.
    double seconds = 0;
    std::string path;
};

/// What a run was asked to do, from the command line. The window and the headless runner take the
/// same options; --frames and --dt set the headless runner's fixed clock.
struct RunOptions {
    bool headless = false;
    /// Frames to run headless at least; unset: 600, or with --stage until the battle has ended.
    std::optional<int> frames;
    double dt = 1.0 / 60;
    /// The writable directory; empty means the user's data directory.
    std::string dataDir;
    /// The package root; empty means the package folder next to the program's folder.
    std::string packageDir;
    /// The battle to go to after launch; 0 for none.
    int scene = 0;
    int stage = 0;
    sim::BotKind bot = sim::BotKind::None;
    std::uint32_t seed = 1;
    std::string script;
    std::vector<TimedPath> screenshots;
    std::vector<TimedPath> uiDumps;
    std::string trace;
    /// The window prints its frames per second.
    bool fps = false;
};

/// Reads `ironhold [--headless] [--frames N] [--dt S] [--data-dir DIR] [--package DIR] [--stage S-N]
/// [--bot none|basic] [--seed N] [--script FILE] [--screenshot T:PATH]... [--ui-dump T:PATH]...
/// [--trace FILE] [--fps]`. False with `error` set on anything it does not understand.
bool parseArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error);

std::string usage();

} // namespace driver
