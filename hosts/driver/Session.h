#pragma once

#include "RunOptions.h"
#include "Script.h"
#include "TraceWriter.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

class MapBoard;

namespace engine {
class Scene;
}

namespace sim {
class BotPlayer;
}

namespace driver {

/// What the test options ask of a run of the game, for any host: the stage to go to, the seed, the
/// bot, the script's input, the screenshots, UI dumps and the trace. The host owns the clock and the
/// frames; before each frame it calls beforeFrame with the seconds since launch, after it afterFrame.
/// Screenshots and dumps show the frame as the clock reaches their time, before that moment's input.
class Session {
public:
    explicit Session(const RunOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Right after the game's launch: seeds the game, opens the trace, reads the script and goes to the
    /// stage. False with `error` set and `exitCode()` saying why: 2 for bad input (a script line, an
    /// unknown stage, a trace that cannot be written), 1 when the battle cannot be built.
    bool start(std::string& error);

    /// Where the script's input goes; the engine's dispatch unless a host routes it through its own.
    void setInputSink(InputSink& sink);

    void beforeFrame(double seconds);
    void afterFrame();

    /// Whether anything is still to come at or after `seconds`: a timed file, script input, or a
    /// battle of --stage that has not ended yet when no frame count was given.
    bool wantsMore(double seconds) const;

    /// Writes what is still due (when the run stops early) and closes the trace. Errors go to `error`;
    /// the result is the run's exit code so far.
    int finish(std::string& error);
    int exitCode() const { return _exitCode; }

    /// What a finger could touch now, as a --ui-dump file holds it (docs/test-driver.md).
    nlohmann::ordered_json uiDumpNow();
    /// Every trace line so far reaches the trace file.
    void flushTrace() { _traceFile.flush(); }
    /// What the run has seen so far: the battle's outcome, the open windows.
    const sim::TraceWriter& trace() const { return _trace; }

    /// Who plays the battles from now on.
    void setBot(sim::BotKind bot) { _options.bot = bot; }

    /// Builds the battle of the options' stage and runs it (again, after a quit); false with `error`
    /// set and `exitCode()` saying why.
    bool goToStage(std::string& error);

private:
    void takeDue(std::vector<TimedPath>& pending, double seconds, bool dump);
    void writeUiDump(const std::string& path);
    void letBotPlay(double seconds);
    void fail(int code, const std::string& message);

    RunOptions _options;
    double _seconds = 0;
    std::ofstream _traceFile;
    sim::TraceWriter _trace;
    BattleTrace::Listener* _previousListener = nullptr;
    bool _listening = false;
    bool _started = false;
    InputSink* _input = &engineInput();
    std::unique_ptr<ScriptPlayer> _script;
    std::vector<TimedPath> _screenshots;
    std::vector<TimedPath> _uiDumps;
    const engine::Scene* _scene = nullptr;
    const MapBoard* _botBoard = nullptr;
    std::unique_ptr<sim::BotPlayer> _bot;
    double _nextBotSeconds = 0;
    int _exitCode = 0;
    std::string _errors;
};

} // namespace driver
