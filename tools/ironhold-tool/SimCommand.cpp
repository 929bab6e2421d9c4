// `sim`: a headless battle of a shipped stage with a bot player, one JSON result line per battle.
#include "Command.h"

#include "Campaign.h"
#include "SimBattle.h"
#include "SimOptions.h"

#include "engine/platform/MissingAssets.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// run() prints this text after a bad argument list, and the registration below hands the same text
// to the tool's command listing. Its three forms match the three branches run() chooses between.
constexpr const char* kUsage =
    "sim STAGE [--seed N] [--profile FILE] [--bot none|basic] [--trace FILE] [--map FILE] [--max-seconds S] "
    "[--screenshot T:PATH]... [--package DIR] | sim --all [--seed N] [--profile FILE] [--max-seconds S] "
    "[--package DIR] | sim --campaign [--seed N] [--bot none|basic] [--tries K] [--until SCENE-STAGE] "
    "[--max-seconds S] [--package DIR]";

// Goes two folders up from the executable's real path: /opt/x/bin/ironhold-tool gives
// /opt/x/package.
std::string defaultPackageDir()
{
    // The error_code form reports a failed lookup instead of throwing. The relative "package"
    // returned then is resolved against the working directory in run().
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("package") : (exe.parent_path().parent_path() / "package").string();
}

/// Prints the battle's line, or its error, and keeps what it missed for the closing report; the run's exit
/// code.
int report(const sim::BattleRun& run)
{
    // Each battle carries its own list of missing assets. Recording them again here lets the one
    // report at the end of run() cover every battle.
    for (const engine::MissingAssets::Entry& entry : run.missingAssets)
        engine::MissingAssets::record(entry.kind, entry.name);
    // Adds the line break only when the message lacks one. back() needs a non-empty string, so the
    // outer test has to come first.
    if (!run.error.empty())
        std::fprintf(stderr, "sim: %s%s", run.error.c_str(), run.error.back() == '\n' ? "" : "\n");
    // An empty stage name means there is no result to print; an error has already gone to stderr
    // by then.
    if (!run.result.stage.empty())
        std::printf("%s\n", sim::resultLine(run.result).c_str());
    // Refs left alive turn a run that would have ended with 0 into exit code 1. A code that is
    // already non-zero is kept.
    if (run.result.liveRefs != 0) {
        std::fprintf(stderr, "sim: %lld live refs left after the battle of %s\n", run.result.liveRefs,
                     run.result.stage.c_str());
        return run.exitCode == 0 ? 1 : run.exitCode;
    }
    return run.exitCode;
}

// Plays each shipped stage once, then prints a summary line. The exit code is the highest that
// report() gave, so battles ending 0, 1, 0 make the whole run end with 1.
int runAll(const sim::SimOptions& options, const std::string& packageDir)
{
    const auto stages = sim::shippedStages(packageDir);
    if (stages.empty()) {
        std::fprintf(stderr, "sim: the package at %s ships no stage\n", packageDir.c_str());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    int exitCode = 0;
    int won = 0;
    int stars = 0;
    double battleSeconds = 0;
    double wallMs = 0;
    for (const auto& [scene, stage] : stages) {
        // A copy, so that the seed, profile and time limit carry over to each battle. The bot is
        // set to Basic whatever the options hold.
        sim::SimOptions one = options;
        one.all = false;
        one.scene = scene;
        one.stage = stage;
        one.bot = sim::BotKind::Basic;
        const sim::BattleRun run = sim::runBattle(one, packageDir);
        exitCode = std::max(exitCode, report(run));
        won += run.result.won ? 1 : 0;
        stars += run.result.stars;
        battleSeconds += run.result.battleSeconds;
        wallMs += run.result.wallMs;
    }
    // The battles' own wall time leaves out setting up and letting go of each one; this is the whole run.
    const double totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Battle seconds are rounded to a tenth and wall times to a thousandth: 1234.56789 ms is
    // printed as 1234.568. The ordered type keeps the keys in the order written here.
    nlohmann::ordered_json summary = {
        {"stages", stages.size()}, {"won", won}, {"stars", stars},
        {"battleSeconds", std::round(battleSeconds * 10) / 10}, {"wallMs", std::round(wallMs * 1000) / 1000},
        {"totalWallMs", std::round(totalMs * 1000) / 1000},
    };
    std::printf("%s\n", summary.dump().c_str());
    return exitCode;
}

int runCampaign(const sim::SimOptions& options, const std::string& packageDir)
{
    // Checked before the first battle, so that a wrong folder ends with one clear message and exit
    // code 2.
    if (!std::filesystem::is_directory(std::filesystem::path(packageDir) / "data")) {
        std::fprintf(stderr, "sim: no game package at %s (a folder with data/ in it)\n", packageDir.c_str());
        return 2;
    }
    // The callback gets the battles one by one and prints each line as it comes, instead of
    // holding them back for the end.
    const sim::CampaignRun run = sim::runCampaign(options, packageDir, [](const sim::CampaignBattle& battle) {
        for (const engine::MissingAssets::Entry& entry : battle.missingAssets)
            engine::MissingAssets::record(entry.kind, entry.name);
        std::printf("%s\n", sim::campaignLine(battle).c_str());
        // Output to a pipe or file is block-buffered, so without the flush a reader would see
        // nothing of a long campaign for a while.
        std::fflush(stdout);
    });
    // An error takes the place of the summary; the battle lines already printed stay. The exit
    // code comes from the run in both cases.
    if (!run.error.empty())
        std::fprintf(stderr, "sim: %s\n", run.error.c_str());
    else
        std::printf("%s\n", sim::summaryLine(run.summary).c_str());
    return run.exitCode;
}

int run(const std::vector<std::string>& args)
{
    std::string error;
    std::optional<sim::SimOptions> options = sim::parseSimArgs(args, error);
    if (!options) {
        std::fprintf(stderr, "sim: %s\nusage: ironhold-tool %s\n", error.c_str(), kUsage);
        return 2;
    }
    // Absolute, so that nothing depends on where the package root is joined to a name.
    std::error_code ec;
    const std::string packageDir =
        std::filesystem::absolute(options->packageDir.empty() ? defaultPackageDir() : options->packageDir, ec)
            .lexically_normal()
            .string();
    // The campaign flag is looked at first, then the flag for all stages; a single battle is what
    // remains.
    const int exitCode = options->campaign ? runCampaign(*options, packageDir)
                         : options->all    ? runAll(*options, packageDir)
                                           : report(sim::runBattle(*options, packageDir));
    // Goes to stderr, which keeps it out of the JSON lines on stdout.
    std::fprintf(stderr, "%s\n", engine::MissingAssets::report().c_str());
    std::fflush(stdout);
    return exitCode;
}

// Constructed before main() starts, which is how the command gets into the list main() searches.
const Command::Registration reg{"sim", kUsage, run};

} // namespace
