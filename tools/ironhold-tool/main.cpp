/*
 * Keeps the list of commands and runs the one named by the first argument. Registration objects
 * add their commands during static initialization; main() then looks the name up, passes on the
 * arguments after it and returns the command's exit code.
 */
#include "Command.h"

#include "engine/base/AutoreleasePool.h"

#include <cstdio>

namespace {

std::vector<Command>& registry()
{
    // Built on first use, because a registration in another source file may run before this file's
    // own globals exist.
    static std::vector<Command> commands;
    return commands;
}

int printUsage()
{
    std::fprintf(stderr, "usage: ironhold-tool COMMAND [ARGS]\n");
    for (const Command& command : Command::all())
        std::fprintf(stderr, "  %s\n", command.usage.c_str());
    return 2;
}

} // namespace

Command::Registration::Registration(std::string name, std::string usage, Run run)
{
    registry().push_back({std::move(name), std::move(usage), std::move(run)});
}

const std::vector<Command>& Command::all() { return registry(); }

int main(int argc, char** argv)
{
    if (argc < 2)
        return printUsage();
    std::string_view name = argv[1];
    for (const Command& command : Command::all()) {
        if (command.name == name) {
            int code = command.run(std::vector<std::string>(argv + 2, argv + argc));
            // Whatever a command left to the pool dies here, on its early exits too.
            engine::AutoreleasePool::getInstance().clear();
            return code;
        }
    }
    std::fprintf(stderr, "ironhold-tool: unknown command '%s'\n", argv[1]);
    return printUsage();
}
