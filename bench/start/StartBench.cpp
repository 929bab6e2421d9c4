// Cold start: the game launched headless on the built package with no profile yet, until it has drawn
// its first frame and quit. The first frame is the loading screen's for now; once the loading screen
// hands over to the main menu, the frames to run grow to the menu's first usable one.
#include "../common/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void BM_ColdStartHeadless(benchmark::State& state)
{
    const fs::path bin = bench::binaryDir();
    const std::string package = (bin.parent_path() / "package").string();
    bench::ChildRun run;
    for (auto _ : state) {
        std::string dir = (fs::temp_directory_path() / "ironhold-start-XXXXXX").string();
        if (!::mkdtemp(dir.data())) {
            state.SkipWithError("cannot make a data folder");
            return;
        }
        run = bench::runProgram({(bin / "ironhold").string(), "--headless", "--frames", "1", "--package", package,
                                 "--data-dir", dir});
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (!run.ok) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(run.wallMs / 1000);
    }
    state.counters["peak_MiB"] = run.peakMiB;
}

} // namespace

BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
