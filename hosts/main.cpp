#include "HeadlessRunner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    host::RunOptions options;
    std::string error;
    if (!host::parseArguments(args, options, error)) {
        std::cerr << "ironhold: " << error << "\n" << host::usage() << "\n";
        return 2;
    }
    if (!options.headless)
        std::cout << "ironhold: the desktop window is not built yet; running headless\n";
    return host::runHeadless(options, argv[0], std::cout, std::cerr);
}
