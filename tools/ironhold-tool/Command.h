#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One subcommand of ironhold-tool. Each source file registers its own with a static `Command::Registration`.
struct Command {
    using Run = std::function<int(const std::vector<std::string>& args)>;

    std::string name;
    std::string usage;
    Run run;

    struct Registration {
        Registration(std::string name, std::string usage, Run run);
    };

    static const std::vector<Command>& all();
};
