#include "HeadlessRunner.h"
#include "RunOptions.h"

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
    if (!options.headless)
        std::cout << "ironhold: the desktop window is not built yet; running headless\n";
    return host::runHeadless(options, argv[0], std::cout, std::cerr);
}
