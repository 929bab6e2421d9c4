// How much battle time the simulator gets through per second of wall time: stage 2-6, basic bot.
#include "SimBattle.h"
#include "SimOptions.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string packageDir()
{
    std::error_code ec;
    // The package lies beside the executable's folder: a program at /a/bin/x uses /a/package.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("package") : (exe.parent_path().parent_path() / "package").string();
}

void BM_SimStage26Basic(benchmark::State& state)
{
    sim::SimOptions options;
    options.scene = 2;
    options.stage = 6;
    options.bot = sim::BotKind::Basic;
    const std::string package = packageDir();
    double battleSeconds = 0;
    double wallMs = 0;
    for (auto _ : state) {
        const sim::BattleRun run = sim::runBattle(options, package);
        // A failed battle ends the benchmark before the counters are set, so no figure comes from
        // a partial total.
        if (run.exitCode != 0) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        battleSeconds += run.result.battleSeconds;
        wallMs += run.result.wallMs;
    }
    // The counter divides the total by the iterations: 180 s over three battles is shown as 60.
    state.counters["battleSeconds"] = benchmark::Counter(battleSeconds, benchmark::Counter::kAvgIterations);
    // A ratio of totals, so longer battles weigh more: 120 s fought in 400 ms gives 300.
    state.counters["battlePerWallSecond"] = wallMs > 0 ? battleSeconds / (wallMs / 1000) : 0;
}
BENCHMARK(BM_SimStage26Basic)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
