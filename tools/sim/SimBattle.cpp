#include "SimBattle.h"

#include "BattleSheets.h"
#include "BotPlayer.h"
#include "TempFolder.h"
#include "TraceWriter.h"

#include "AppDelegate.h"
#include "BattleTrace.h"
#include "BoardView.h"
#include "Common.h"
#include "MapBoard.h"
#include "NewbieGuide.h"
#include "PopBase.h"
#include "PopReachAchieveWin.h"
#include "PublicPopWin.h"
#include "Sys.h"
#include "SysMap.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 0.1f;
constexpr int kStepsPerSecond = 10;
// The HUD counts down five seconds before it starts the board; a second of slack.
constexpr int kCountdownSteps = 6 * kStepsPerSecond;
constexpr int kDifficulty = 1;

/// Listens to one battle and, however the run ends, lets go of everything it loaded (the listener with
/// it), so the next one starts as a fresh process would.
class RunScope {
public:
    explicit RunScope(BattleTrace::Listener* listener) { BattleTrace::setListener(listener); }
    ~RunScope() { engine::resetProcess(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

BattleRun failure(int code, std::string error)
{
    BattleRun run;
    run.exitCode = code;
    run.error = std::move(error);
    return run;
}

std::string mapFileName(int mapId) { return "data/map_" + std::to_string(mapId) + ".dat"; }

/// Puts the given map where the board looks first for the stage's map; an error text when it is not one.
std::string overlayMap(const std::string& file, int mapId, const fs::path& overlay)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof())
        return "cannot read the map file " + file;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!SysMap::createWithData(mapId, data, bytes.size()))
        return "the map file " + file + " is too short to hold a board";
    std::error_code ec;
    fs::create_directories(overlay / "data", ec);
    std::ofstream(overlay / mapFileName(mapId), std::ios::binary) << bytes;
    engine::FileUtils::getInstance()->addSearchPath(overlay.string(), true);
    return {};
}

constexpr int kShotWidth = static_cast<int>(AppDelegate::kDesignSize.width);
constexpr int kShotHeight = static_cast<int>(AppDelegate::kDesignSize.height);

bool saveBoardPicture(const std::string& path)
{
    engine::Image frame(kShotWidth, kShotHeight);
    engine::renderScene(engine::Director::getInstance()->getRunningScene(), frame);
    return frame.saveToPNG(path);
}

/// Where a design point is in the run's screenshots, which show the whole design frame.
engine::Vec2 screenshotPixel(engine::Vec2 design)
{
    return engine::designToFramebuffer(kShotWidth, kShotHeight).apply(design);
}

/// Writes the screenshots due at `seconds` of battle time; false when one could not be written.
bool takeDueScreenshots(std::vector<Screenshot>& pending, double seconds, std::string& error)
{
    bool ok = true;
    while (!pending.empty() && pending.front().seconds <= seconds + 1e-9) {
        if (!saveBoardPicture(pending.front().path)) {
            error += "could not write the screenshot " + pending.front().path + "\n";
            ok = false;
        }
        pending.erase(pending.begin());
    }
    return ok;
}

/// Steps the HUD's countdown; true once it has started the board.
bool runCountdown(engine::Director& director)
{
    for (int step = 0; step < kCountdownSteps; ++step) {
        if (MapBoard* board = MapBoard::getInstance(); !board || board->isStarted())
            break;
        director.tick(kStep);
    }
    const MapBoard* board = MapBoard::getInstance();
    return board && board->isStarted();
}

/// To `places` decimals; dividing last keeps the printed number short (52.663, not 52.663000000000004).
double roundTo(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

} // namespace

std::string resultLine(const BattleResult& result)
{
    nlohmann::ordered_json line = {
        {"stage", result.stage}, {"seed", result.seed},           {"won", result.won},
        {"stars", result.stars}, {"hp", result.hp},               {"maxHp", result.maxHp},
        {"kills", result.kills}, {"counted", result.counted},     {"goldEarned", result.goldEarned},
        {"waves", result.waves}, {"battleSeconds", result.battleSeconds}, {"wallMs", result.wallMs},
        {"skills", result.skills}, {"props", result.props},
    };
    return line.dump();
}

std::vector<std::pair<int, int>> shippedStages(const std::string& packageDir)
{
    std::vector<std::pair<int, int>> stages;
    for (int scene = 1; stagesOfScene(scene) > 0; ++scene)
        for (int stage = 1; stage <= stagesOfScene(scene); ++stage)
            if (fs::is_regular_file(fs::path(packageDir) / mapFileName(scene * 10 + stage)))
                stages.emplace_back(scene, stage);
    return stages;
}

namespace {

/// The run's profile lives in a temporary folder that goes when the run ends: its saves need not
/// outlast a power loss, and waiting for the disk took longer than the battle on a busy machine.
class ThrowawayWrites final : public engine::FileSyncCalls {
public:
    int syncFile(int) override { return 0; }
    void syncDirectory(const std::string&) override {}
};

/// The engine as the game's launch leaves it for a battle, on the package and a folder of the run's own.
void setUpEngine(const SimOptions& options, const std::string& packageDir, const fs::path& userDir)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    static ThrowawayWrites throwawayWrites;
    files->setSyncCalls(&throwawayWrites);
    files->setPackageRoot(packageDir);
    files->setWritablePath(userDir.string());
    files->addSearchPath("UI/");
    seedRandom(options.seed);
    ::srand48(static_cast<long>(options.seed));
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    const engine::Size design = AppDelegate::kDesignSize;
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
    director->setFramesDrawn(!options.screenshots.empty());
    loadBattleSheets();
    // The launch's menus have read the game's tables and the profile before any battle.
    Sys::getInstance();
    UserData::getInstance();
    // Nobody is there to tap the guide's steps away: the simulator plays the first stage without it.
    NewbieGuide::getInstance()->setEnabled(false);
}

/// A player taps the reached-cup notice away (it pauses the battle until then), whoever plays.
void dismissCupNotice()
{
    if (PublicPopWin::openWins.empty())
        return;
    PopBase* top = PublicPopWin::openWins.back();
    if (dynamic_cast<PopReachAchieveWin*>(top))
        top->closePopWin();
}

/// Plays the started battle in 0.1 s steps until it ends or the time runs out; the steps taken.
long long fight(const SimOptions& options, const TraceWriter& trace, BattleRun& run)
{
    engine::Director* director = engine::Director::getInstance();
    BotPlayer bot(options.bot, *MapBoard::getInstance(), options.savings);
    std::vector<Screenshot> pending = options.screenshots;
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });
    const auto maxSteps = static_cast<long long>(std::ceil(options.maxSeconds * kStepsPerSecond - 1e-6));
    long long steps = 0;
    bool picturesOk = true;
    MapBoard* board = nullptr;
    while (!trace.ended() && steps < maxSteps && (board = MapBoard::getInstance()) != nullptr) {
        picturesOk = takeDueScreenshots(pending, static_cast<double>(steps) / kStepsPerSecond, run.error) && picturesOk;
        dismissCupNotice();
        bot.act(*board);
        director->tick(kStep);
        ++steps;
    }
    // Asked for a moment after the end: the board as the battle left it.
    const double end = static_cast<double>(steps) / kStepsPerSecond;
    for (Screenshot& shot : pending)
        shot.seconds = end;
    picturesOk = takeDueScreenshots(pending, end, run.error) && picturesOk;
    if (!picturesOk)
        run.exitCode = 1;
    return steps;
}

void book(const SimOptions& options, const TraceWriter& trace, long long steps, BattleResult& result)
{
    result.stage = stageName(options.scene, options.stage);
    result.seed = options.seed;
    result.won = trace.won();
    result.stars = trace.stars();
    result.waves = trace.lastWave();
    result.battleSeconds = static_cast<double>(steps) / kStepsPerSecond;
    result.skills = trace.skills();
    result.props = trace.props();
    if (const MapBoard* board = MapBoard::getInstance()) {
        result.hp = board->hp;
        result.maxHp = board->maxHp;
        result.kills = board->killCount;
        result.counted = board->countedEnemies;
        result.goldEarned = board->goldEarned;
    }
}

/// The profile as the battle leaves it in memory, won or lost, as the game's next save would write it.
bool keepProfile(const fs::path& userDir, const std::string& path)
{
    if (!UserData::getInstance()->saveData())
        return false;
    std::error_code ec;
    fs::copy_file(userDir / UserData::kFileName, path, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

/// The battle itself, inside the run's scope.
BattleRun play(const SimOptions& options, const std::string& packageDir, const fs::path& tempDir,
               const TraceWriter& trace)
{
    const std::string stage = stageName(options.scene, options.stage);
    const int mapId = options.scene * 10 + options.stage;
    BattleRun run;
    setUpEngine(options, packageDir, tempDir / "user");
    if (!options.map.empty())
        if (std::string error = overlayMap(options.map, mapId, tempDir / "overlay"); !error.empty())
            return failure(2, error);
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Scene* scene = BoardView::scene(options.scene, options.stage, kDifficulty);
    if (!scene)
        return failure(1, "the battle of stage " + stage + " could not be built");
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->tick(0);
    if (!runCountdown(*director))
        return failure(1, "the battle of stage " + stage + " did not start after the HUD's countdown");
    const long long steps = fight(options, trace, run);
    book(options, trace, steps, run.result);
    if (!options.profileOut.empty() && !keepProfile(tempDir / "user", options.profileOut))
        return failure(1, "cannot write the profile to " + options.profileOut);
    run.result.wallMs =
        roundTo(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count(), 3);
    return run;
}

} // namespace

BattleRun runBattle(const SimOptions& options, const std::string& packageDir)
{
    const std::string stage = stageName(options.scene, options.stage);
    const int mapId = options.scene * 10 + options.stage;
    if (!fs::is_directory(fs::path(packageDir) / "data"))
        return failure(2, "no game package at " + packageDir + " (a folder with data/ in it)");
    if (options.map.empty() && !fs::is_regular_file(fs::path(packageDir) / mapFileName(mapId)))
        return failure(2, "unknown stage " + stage + ": the package has no " + mapFileName(mapId));
    TempFolder temp;
    if (temp.path().empty())
        return failure(1, "cannot make a temporary folder");
    const fs::path userDir = temp.path() / "user";
    std::error_code ec;
    fs::create_directories(userDir, ec);
    if (!options.profile.empty()) {
        fs::copy_file(options.profile, userDir / UserData::kFileName, ec);
        if (ec)
            return failure(2, "cannot read the profile " + options.profile + ": " + ec.message());
    }
    std::ofstream traceFile;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile)
            return failure(2, "cannot write the trace file " + options.trace);
    }

    const long long liveBefore = engine::Ref::liveCount();
    BattleRun run;
    TraceWriter trace(traceFile.is_open() ? &traceFile : nullptr);
    trace.setPixelMapper(screenshotPixel);
    {
        RunScope scope(&trace);
        run = play(options, packageDir, temp.path(), trace);
        run.missingAssets = engine::MissingAssets::entries();
    }
    if (traceFile.is_open()) {
        traceFile.flush();
        if (!traceFile) {
            run.exitCode = 1;
            run.error += "could not write the trace file " + options.trace + "\n";
        }
    }
    run.result.liveRefs = engine::Ref::liveCount() - liveBefore;
    return run;
}

} // namespace sim
