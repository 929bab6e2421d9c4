/*
 * Parses the command line, then tries a desktop window where the build has one, and falls back to
 * a headless run with the same options when it has none or no window opens.
 */
#include "HeadlessRunner.h"
#include "RunOptions.h"

#if defined(IRONHOLD_HAVE_DESKTOP)
#include "DesktopHost.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    driver::RunOptions options;
    std::string error;
    if (!driver::parseArguments(args, options, error)) {
        std::cerr << "ironhold: " << error << "\n" << driver::usage() << "\n";
        return 2;
    }
    if (!options.headless) {
#if defined(IRONHOLD_HAVE_DESKTOP)
        host::DesktopRun run = host::runDesktop(options, argv[0], std::cout, std::cerr);
        // The exit code counts only when noWindow is empty; otherwise control goes on to the
        // headless run.
        if (!run.noWindow)
            return run.exitCode;
        std::cout << "ironhold: no window (" << *run.noWindow << "); running headless\n";
#else
        std::cout << "ironhold: this build has no desktop window; running headless\n";
#endif
    }
    return host::runHeadless(options, argv[0], std::cout, std::cerr);
}
