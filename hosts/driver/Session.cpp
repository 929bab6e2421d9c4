#include "Session.h"

#include "BattleSheets.h"
#include "SceneInfo.h"
#include "UiDump.h"

#include "BotPlayer.h"

#include "BoardView.h"
#include "Common.h"
#include "MapBoard.h"
#include "NewbieGuide.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace driver {

namespace {

constexpr int kDifficulty = 1;
constexpr double kBotStep = 0.1;
// A stage run without a frame count stops here even when its battle never ends.
constexpr double kLongestStageRun = 1800;

std::ofstream openTrace(const std::string& path)
{
    std::ofstream file;
    if (!path.empty())
        file.open(path, std::ios::trunc);
    return file;
}

void sortByTime(std::vector<TimedPath>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const TimedPath& a, const TimedPath& b) { return a.seconds < b.seconds; });
}

std::string mapFileName(int scene, int stage) { return "data/map_" + std::to_string(scene * 10 + stage) + ".dat"; }

} // namespace

Session::Session(const RunOptions& options)
    : _options(options),
      _traceFile(openTrace(options.trace)),
      _trace(_traceFile.is_open() ? &_traceFile : nullptr, [this] { return _seconds; }),
      _screenshots(options.screenshots),
      _uiDumps(options.uiDumps)
{
    sortByTime(_screenshots);
    sortByTime(_uiDumps);
    // Skill points in the pixels of a screenshot taken at that moment.
    _trace.setPixelMapper([](engine::Vec2 point) {
        const engine::Size frame = engine::Director::getInstance()->getFrameSize();
        return engine::designToFramebuffer(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)))
            .apply(point);
    });
}

Session::~Session()
{
    if (_listening)
        BattleTrace::setListener(_previousListener);
}

void Session::fail(int code, const std::string& message)
{
    _exitCode = std::max(_exitCode, code);
    _errors += message + "\n";
}

bool Session::start(std::string& error)
{
    if (!_options.trace.empty() && !_traceFile.is_open()) {
        _exitCode = 2;
        error = "cannot write the trace file " + _options.trace;
        return false;
    }
    std::vector<ScriptEvent> events;
    if (!_options.script.empty() && !loadScript(_options.script, events, error)) {
        _exitCode = 2;
        return false;
    }
    _script = std::make_unique<ScriptPlayer>(std::move(events), *_input);
    _previousListener = BattleTrace::setListener(&_trace);
    _listening = true;
    // The game seeds both generators from the clock at launch; a run is repeatable from its seed.
    seedRandom(_options.seed);
    ::srand48(static_cast<long>(_options.seed));
    _started = _options.scene == 0 || goToStage(error);
    return _started;
}

bool Session::goToStage(std::string& error)
{
    const std::string stage = std::to_string(_options.scene) + "-" + std::to_string(_options.stage);
    if (!engine::FileUtils::getInstance()->isFileExist(mapFileName(_options.scene, _options.stage))) {
        _exitCode = 2;
        error = "unknown stage " + stage + ": the package has no " + mapFileName(_options.scene, _options.stage);
        return false;
    }
    // What the loading screen and the start window would have done on the way. The newbie guide leads
    // a player who comes the player's way; a run that starts in the battle goes around it.
    sim::loadBattleSheets();
    NewbieGuide::getInstance()->setEnabled(false);
    engine::Scene* battle = BoardView::scene(_options.scene, _options.stage, kDifficulty);
    if (!battle) {
        _exitCode = 1;
        error = "the battle of stage " + stage + " could not be built";
        return false;
    }
    engine::Director::getInstance()->replaceScene(battle);
    return true;
}

void Session::setInputSink(InputSink& sink)
{
    _input = &sink;
    if (_script)
        _script->setSink(sink);
}

void Session::beforeFrame(double seconds)
{
    _seconds = seconds;
    takeDue(_screenshots, seconds, false);
    takeDue(_uiDumps, seconds, true);
    _script->play(seconds);
    letBotPlay(seconds);
}

void Session::afterFrame()
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == _scene)
        return;
    _scene = scene;
    _trace.onScene(screenName(scene));
    _trace.retainPopups(classCounts(scene));
}

bool Session::wantsMore(double seconds) const
{
    if (!_screenshots.empty() || !_uiDumps.empty() || !_script->finished())
        return true;
    return _options.scene != 0 && !_options.frames && !_trace.ended() && seconds < kLongestStageRun;
}

void Session::takeDue(std::vector<TimedPath>& pending, double seconds, bool dump)
{
    while (!pending.empty() && pending.front().seconds <= seconds + kTimeSlack) {
        const std::string path = pending.front().path;
        pending.erase(pending.begin());
        if (dump)
            writeUiDump(path);
        else if (!engine::saveScreenshot(path))
            fail(1, "could not write the screenshot " + path);
    }
}

nlohmann::ordered_json Session::uiDumpNow()
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    _trace.retainPopups(classCounts(scene));
    const engine::Size frame = director->getFrameSize();
    return uiDump(scene, static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)),
                  _trace.openPopups());
}

void Session::writeUiDump(const std::string& path)
{
    std::ofstream out(path, std::ios::trunc);
    out << uiDumpNow().dump(2) << '\n';
    if (!out.flush())
        fail(1, "could not write the UI dump " + path);
}

void Session::letBotPlay(double seconds)
{
    if (_options.bot == sim::BotKind::None)
        return;
    MapBoard* board = MapBoard::getInstance();
    if (!board || !board->isStarted()) {
        // The next battle's board may take this one's address once it is freed: only a board seen
        // gone or not yet started is known to be another battle's.
        _bot.reset();
        _botBoard = nullptr;
        return;
    }
    if (board != _botBoard) {
        _bot = std::make_unique<sim::BotPlayer>(_options.bot, *board);
        _botBoard = board;
        _nextBotSeconds = seconds;
    }
    // One look per 0.1 s of game time, as the simulator's bot plays.
    if (seconds + kTimeSlack < _nextBotSeconds)
        return;
    _bot->act(*board);
    _nextBotSeconds += kBotStep;
}

int Session::finish(std::string& error)
{
    // Asked for a moment the run did not reach: the screen as the run left it.
    if (_started) {
        takeDue(_screenshots, HUGE_VAL, false);
        takeDue(_uiDumps, HUGE_VAL, true);
    }
    if (_listening) {
        BattleTrace::setListener(_previousListener);
        _listening = false;
    }
    if (_traceFile.is_open() && !_traceFile.flush())
        fail(1, "could not write the trace file " + _options.trace);
    error = _errors;
    return _exitCode;
}

} // namespace driver
