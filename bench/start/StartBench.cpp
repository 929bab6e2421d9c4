// Cold start: the game launched headless on the built package with no profile yet, the loading screen's
// start button pressed as soon as it can be, until the main menu is the running screen. The figure is
// the game's own: the wall time its headless runner logs when the main menu takes over.
#include "../common/ChildProcess.h"
#include "../common/TempFolder.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStartButton = "Btn_starGame";
// The first frame is drawn at 1/60 s; the button can be pressed from the next one.
constexpr double kPressAt = 0.02;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> launch(const fs::path& bin, const std::string& dataDir, std::vector<std::string> extra)
{
    std::vector<std::string> argv = {(bin / "ironhold").string(), "--headless", "--package",
                                     (bin.parent_path() / "package").string(), "--data-dir", dataDir};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

/// Where the start button is, from a dump of the loading screen, so that the press follows the layout.
std::optional<std::string> pressOnStartButton(const fs::path& bin, const std::string& folder)
{
    const std::string dump = folder + "/loading.json";
    bench::TempFolder data;
    if (!bench::runProgram(launch(bin, data.path(), {"--frames", "2", "--ui-dump", std::to_string(kPressAt) + ":" + dump})).ok)
        return std::nullopt;
    const nlohmann::json ui = nlohmann::json::parse(readFile(dump), nullptr, false);
    if (!ui.is_object())
        return std::nullopt;
    for (const nlohmann::json& widget : ui.value("widgets", nlohmann::json::array()))
        if (widget.value("name", "") == kStartButton) {
            const double x = widget["x"].get<double>() + widget["w"].get<double>() / 2;
            const double y = widget["y"].get<double>() + widget["h"].get<double>() / 2;
            const std::string script = folder + "/press.txt";
            std::ofstream(script) << kPressAt << " tap " << x << " " << y << "\n";
            return script;
        }
    return std::nullopt;
}

/// The wall time the runner logged when the main menu took over ("scene MainView at 0.55 s (162 ms
/// wall)"), in milliseconds.
std::optional<double> mainMenuAt(const std::string& log)
{
    const std::size_t line = log.find("scene MainView at ");
    const std::size_t open = line == std::string::npos ? line : log.find('(', line);
    if (open == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double ms = std::strtod(log.c_str() + open + 1, &end);
    if (end == log.c_str() + open + 1 || std::string_view(end).substr(0, 8) != " ms wall")
        return std::nullopt;
    return ms;
}

void BM_ColdStartToMainMenu(benchmark::State& state)
{
    const fs::path bin = bench::binaryDir();
    bench::TempFolder work;
    const std::optional<std::string> script = pressOnStartButton(bin, work.path());
    if (!script) {
        state.SkipWithError("no start button on the loading screen");
        return;
    }
    bench::ChildRun run;
    double processMs = 0;
    for (auto _ : state) {
        bench::TempFolder data;
        const std::string log = work.path() + "/run.txt";
        run = bench::runProgram(launch(bin, data.path(), {"--frames", "60", "--script", *script}), log);
        const std::optional<double> menu = mainMenuAt(readFile(log));
        if (!run.ok || !menu) {
            state.SkipWithError("the main menu never came");
            return;
        }
        state.SetIterationTime(*menu / 1000);
        processMs = run.wallMs;
    }
    state.counters["process_ms"] = processMs;
    state.counters["peak_MiB"] = run.peakMiB;
}

} // namespace

BENCHMARK(BM_ColdStartToMainMenu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
