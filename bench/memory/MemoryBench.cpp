// Peak resident memory, each figure from a process of its own: a whole battle of stage 2-6 as the
// simulator plays it with its basic bot, and a menu with every one of the loading screen's 15 sheets
// loaded and drawn from.
#include "../common/ChildProcess.h"
#include "../common/TempFolder.h"

#include "BattleSheets.h"
#include "LoadingScene.h"

#include "engine/base/ProcessState.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string packageDir()
{
    return (bench::binaryDir().parent_path() / "package").string();
}

void report(benchmark::State& state, const bench::ChildRun& run)
{
    if (!run.ok)
        state.SkipWithError("the measured process failed");
    state.counters["peak_MiB"] = run.peakMiB;
}

void BM_PeakMemoryBattle26(benchmark::State& state)
{
    bench::ChildRun run;
    for (auto _ : state)
        run = bench::runProgram({(bench::binaryDir() / "ironhold-tool").string(), "sim", "2-6", "--bot", "basic",
                                 "--package", packageDir()});
    report(state, run);
}

void setUpLikeTheLaunch(const bench::TempFolder& profile)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setPackageRoot(packageDir());
    files->setWritablePath(profile.path());
    files->addSearchPath("UI/");
    engine::Director::getInstance()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::NoBorder);
    sim::loadBattleSheets();
}

/// What the shared sheets' pictures take decoded, from their sizes.
double decodedSheetsMiB(bool decode)
{
    double bytes = 0;
    for (const LoadingScene::Sheet& sheet : LoadingScene::sheets())
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(sheet.image)) {
            if (decode)
                static_cast<void>(texture->getImage());
            bytes += double(texture->getPixelsWide()) * texture->getPixelsHigh() * sizeof(engine::Pixel);
        }
    return bytes / (1024.0 * 1024.0);
}

/// Every shared sheet loaded and decoded, as a menu drawn from each of them would have it, and one frame
/// drawn.
int menuWithEverySheet()
{
    const bench::TempFolder profile;
    setUpLikeTheLaunch(profile);
    const bool decoded = decodedSheetsMiB(true) > 0;
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(LoadingScene::createScene());
    director->tick(0);
    engine::Image frame(640, 1136);
    engine::renderScene(director->getRunningScene(), frame);
    engine::resetProcess();
    return decoded ? 0 : 1;
}

void BM_PeakMemoryMenuWithAllSheets(benchmark::State& state)
{
    bench::ChildRun run;
    for (auto _ : state)
        run = bench::runForked(menuWithEverySheet);
    report(state, run);
    // Read from the pictures' headers here, nothing decoded: the share of the peak that is pictures.
    const bench::TempFolder profile;
    setUpLikeTheLaunch(profile);
    state.counters["decoded_pictures_MiB"] = decodedSheetsMiB(false);
    engine::resetProcess();
}

} // namespace

BENCHMARK(BM_PeakMemoryBattle26)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryMenuWithAllSheets)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
