#pragma once

#include "RunOptions.h"

#include <iosfwd>
#include <string>

namespace host {

/// Where the game's files are: the writable folder and the package, as the options name them or by
/// default (the user's data directory; the package folder next to the program's folder).
struct Folders {
    std::string dataDir;
    std::string packageDir;
};

/// Makes the writable folder and points the engine at both folders; false (with a line on `err`) when
/// the writable folder cannot be used.
bool setUpFolders(const driver::RunOptions& options, const std::string& programPath, Folders& folders,
                  std::ostream& err);

/// Starts the game without a window and runs the director on a fixed clock, driven by the test options;
/// prints a summary to `out`. Returns the process exit code: 0 the run went as asked, 1 the game could
/// not start, a requested file could not be written or engine objects were left alive after it, 2 bad
/// input.
int runHeadless(const driver::RunOptions& options, const std::string& programPath, std::ostream& out,
                std::ostream& err);

} // namespace host
