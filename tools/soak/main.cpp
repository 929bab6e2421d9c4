// ironhold-soak COUNT [--from SEED] [--package DIR]: plays COUNT battles of random shipped stages, bots,
// equipment and careless touches in one process, each from a fresh process state, and checks that every
// one ends, leaves no engine object alive, lacks no asset and leaves a trace that adds up.
#include "RandomPlayer.h"
#include "TraceAudit.h"

#include "HeadlessRunner.h"
#include "SimBattle.h"
#include "TempFolder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMostRestarts = 2;
constexpr int kFrameRates[] = {60, 30, 20, 10};

struct Arguments {
    long long count = 0;
    std::uint32_t from = 1;
    std::string packageDir;
    /// Where the traces of faulty battles are kept; empty for nowhere.
    std::string keepDir;
};

const char* const kUsage = "usage: ironhold-soak COUNT [--from SEED] [--package DIR] [--keep DIR]";

bool parse(int argc, char** argv, Arguments& arguments)
{
    if (argc < 2)
        return false;
    try {
        std::size_t used = 0;
        // stoll stops at the first character that is no digit, so the length check turns down
        // "12x". A COUNT of 0 is accepted: no battle is played and just the summary is printed.
        arguments.count = std::stoll(argv[1], &used);
        if (used != std::string(argv[1]).size() || arguments.count < 0)
            return false;
        // Flags come in pairs with their values, hence the step of two; a flag without a value is
        // refused, and of a repeated flag the last one counts.
        for (int i = 2; i < argc; i += 2) {
            const std::string flag = argv[i];
            if (i + 1 >= argc)
                return false;
            if (flag == "--from")
                arguments.from = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
            else if (flag == "--package")
                arguments.packageDir = argv[i + 1];
            else if (flag == "--keep")
                arguments.keepDir = argv[i + 1];
            else
                return false;
        }
    } catch (const std::exception&) {
        // stoll and stoul throw on text without a number and on numbers too large for their type.
        return false;
    }
    return true;
}

// Sums over the battles, filled by battle and printed by main in the last line. The widget names
// are a set, so a name touched in many battles counts once.
struct Tally {
    long long battles = 0;
    std::map<std::string, long long> outcomes;
    long long restarts = 0;
    long long inputs = 0;
    long long faulty = 0;
    std::set<std::string> widgets;
};

/// The last few lines of a run's errors, for the fault they explain, on one line.
std::string lastLines(const std::string& text, std::size_t count)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string joined;
    // With 5 lines and a count of 3 this starts at index 2. The comparison comes first because the
    // subtraction is unsigned and would wrap with fewer lines than asked for.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        joined += " " + lines[i];
    return joined;
}

// Failing to keep a trace prints a message and does not count as a fault of the battle. The result
// of create_directories is overwritten by that of the copy, which fails as well when the folder is
// not there.
void keep(const fs::path& file, const fs::path& as)
{
    std::error_code ec;
    fs::create_directories(as.parent_path(), ec);
    fs::copy_file(file, as, fs::copy_options::overwrite_existing, ec);
    if (ec)
        std::cerr << "ironhold-soak: cannot keep " << file.string() << " as " << as.string() << ": " << ec.message() << "\n";
}

/// One battle of `seed`: its line, with its faults.
nlohmann::ordered_json battle(std::uint32_t seed, const std::string& program, const Arguments& arguments,
                              const std::vector<std::pair<int, int>>& stages, Tally& tally)
{
    // A generator of its own, started from the same seed as the player's, so draws added here
    // leave the player's choices alone. The order of the four draws below decides what a seed
    // plays, and so does the stage list: the same seed picks another stage once the list changes.
    std::mt19937 choose(seed);
    // Needs at least one stage, or the upper bound would wrap; main checks this before the first
    // battle.
    const auto [scene, stage] = stages[std::uniform_int_distribution<std::size_t>(0, stages.size() - 1)(choose)];
    const bool bot = std::uniform_int_distribution<int>(0, 1)(choose) == 1;
    const int restarts = std::uniform_int_distribution<int>(0, kMostRestarts)(choose);
    // Phones drop frames: the battle runs at 60, 30, 20 or 10 frames a second.
    const double dt = 1.0 / kFrameRates[std::uniform_int_distribution<std::size_t>(0, std::size(kFrameRates) - 1)(choose)];

    sim::TempFolder folder;
    driver::RunOptions options;
    options.headless = true;
    options.frames = 1;
    options.dt = dt;
    options.dataDir = (folder.path() / "data").string();
    options.packageDir = arguments.packageDir;
    options.scene = scene;
    options.stage = stage;
    options.bot = bot ? sim::BotKind::Basic : sim::BotKind::None;
    options.seed = seed;
    options.trace = (folder.path() / "trace.jsonl").string();

    soak::RandomPlayer player(seed, scene, restarts);
    std::ostringstream out;
    std::ostringstream err;
    const auto start = std::chrono::steady_clock::now();
    const host::HeadlessOutcome run = host::playHeadless(options, program, &player, out, err);
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;

    std::vector<std::string> faults;
    // The last three lines of the error output go along, since that text is otherwise not printed.
    if (run.exitCode != 0)
        faults.push_back("exit code " + std::to_string(run.exitCode) + ":" + lastLines(err.str(), 3));
    if (run.leftAlive != 0)
        faults.push_back(std::to_string(run.leftAlive) + " engine objects left alive");
    for (const auto& missing : run.missing)
        faults.push_back("missing " + missing.kind + " " + missing.name);
    const soak::Outcome outcome = player.outcome();
    // Running means that the run stopped before the player saw any end, which counts like a stuck
    // battle. Won, Lost and Quit are no faults.
    if (outcome == soak::Outcome::Stuck || outcome == soak::Outcome::Running)
        faults.push_back("the battle did not end: " + player.error());
    if (outcome == soak::Outcome::Failed)
        faults.push_back("the battle could not be started again: " + player.error());
    std::ifstream trace(options.trace);
    for (std::string& fault : soak::auditTrace(trace))
        faults.push_back(std::move(fault));
    // The trace lies in folder, which is local to this function, so it is copied before the
    // return. The seed in the name ties the copy to its line in the output.
    if (!faults.empty() && !arguments.keepDir.empty())
        keep(options.trace, fs::path(arguments.keepDir) / ("seed-" + std::to_string(seed) + ".trace.jsonl"));

    ++tally.battles;
    ++tally.outcomes[soak::outcomeName(outcome)];
    tally.restarts += player.restartsDone();
    tally.inputs += player.inputs();
    tally.faulty += faults.empty() ? 0 : 1;
    for (const auto& [name, count] : player.touched())
        tally.widgets.insert(name);
    // Each inner pair starts with a string, so the list becomes a JSON object, and ordered_json
    // prints the keys in the order written here. The rate is rounded because 1 / dt need not come
    // back as a whole number; seconds keep three decimals, so 12.34567 becomes 12.346, and wallMs
    // keeps one.
    return {
        {"seed", seed},
        {"stage", std::to_string(scene) + "-" + std::to_string(stage)},
        {"bot", bot ? "basic" : "none"},
        {"fps", std::lround(1 / dt)},
        {"outcome", soak::outcomeName(outcome)},
        {"restarts", player.restartsDone()},
        {"botJoined", player.botJoined()},
        {"inputs", player.inputs()},
        {"seconds", std::round(player.seconds() * 1000) / 1000},
        {"wallMs", std::round(wall.count() * 10) / 10},
        {"faults", faults},
    };
}

} // namespace

// Prints one JSON line per battle and then a summary. Exits with 0 when no battle had a fault, 1
// when at least one had, and 2 for bad arguments or a package without stages.
int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::cerr << kUsage << "\n";
        return 2;
    }
    if (arguments.packageDir.empty())
        arguments.packageDir = host::defaultPackageDir(argv[0]);
    const std::vector<std::pair<int, int>> stages = sim::shippedStages(arguments.packageDir);
    if (stages.empty()) {
        std::cerr << "ironhold-soak: the package " << arguments.packageDir << " has no stage\n";
        return 2;
    }
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < arguments.count; ++i) {
        // From 7, three battles get the seeds 7, 8 and 9. The sum is cut to 32 bits, so after
        // 4294967295 comes 0.
        const auto seed = static_cast<std::uint32_t>(arguments.from + static_cast<std::uint32_t>(i));
        // endl flushes, so the lines of finished battles are out even if a later one brings the
        // process down.
        std::cout << battle(seed, argv[0], arguments, stages, tally).dump() << std::endl;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    nlohmann::ordered_json summary = {
        {"battles", tally.battles},   {"outcomes", tally.outcomes},         {"restarts", tally.restarts},
        {"inputs", tally.inputs},     {"widgets", tally.widgets.size()},    {"faulty", tally.faulty},
        {"wallS", std::round(wall.count() * 10) / 10},
    };
    std::cout << summary.dump() << std::endl;
    return tally.faulty == 0 ? 0 : 1;
}
