/*
 * Runs the game without a window on a fixed clock and reports how the run ended. playHeadless sets
 * up the folders, launches the application, then lets a driver session and an optional player feed
 * a game loop until the frame count is reached and neither wants more. After that the session
 * finishes, the application is destroyed and the process is reset, in that order, so that the live
 * reference count can be compared with the one taken before launch. runHeadless is the same run
 * without a player, cut down to its exit code.
 */
#include "HeadlessRunner.h"

#include "GameLoop.h"
#include "SceneInfo.h"
#include "Session.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Ref.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultFrames = 600;

// A variable that is set but empty counts as unset. With only HOME=/home/player the result is
// /home/player/.local/share/ironhold; with neither variable it is a folder relative to the current
// directory.
std::string defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "ironhold").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/ironhold").string();
    return "ironhold-data";
}

std::string describe(const engine::Scene* scene)
{
    if (!scene)
        return "none";
    return driver::className(*scene) + " (tag " + std::to_string(scene->getTag()) + "), screen " +
           driver::screenName(scene);
}

} // namespace

std::string defaultPackageDir(const std::string& programPath)
{
    // The error code overloads report failure without throwing. If the link cannot be read, the
    // program path is resolved against the current directory instead.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(programPath, ec);
    // The first parent_path drops the program's name and the second its folder, so
    // /opt/game/bin/ironhold gives /opt/game/package.
    return (exe.parent_path().parent_path() / "package").lexically_normal().string();
}

bool setUpFolders(const driver::RunOptions& options, const std::string& programPath, Folders& folders,
                  std::ostream& err)
{
    folders.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(folders.dataDir, ec);
    // The folder itself decides, not the result of creating it, so one that already exists is
    // accepted. The error code only adds detail to the message.
    if (!fs::is_directory(folders.dataDir)) {
        err << "ironhold: cannot use data directory " << folders.dataDir << (ec ? ": " + ec.message() : "") << "\n";
        return false;
    }
    folders.packageDir = options.packageDir.empty() ? defaultPackageDir(programPath) : options.packageDir;
    // Unlike the data directory, a missing package folder only earns a warning, and the run goes
    // on.
    if (!fs::is_directory(folders.packageDir))
        err << "ironhold: package folder " << folders.packageDir << " not found; assets will be missing\n";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(folders.dataDir);
    files->setPackageRoot(folders.packageDir);
    return true;
}

/// Prints a line whenever another scene takes over, with the game time and the wall time since
/// launch: how long the way to a usable screen takes.
class SceneLog {
public:
    explicit SceneLog(std::ostream& out) : _out(out), _launch(std::chrono::steady_clock::now()) {}

    void afterFrame(const engine::Scene* running, double seconds)
    {
        // Scenes are told apart by address alone and the remembered one is never dereferenced, so
        // it may already be destroyed. As the first remembered value is null, nothing is printed
        // until a scene runs.
        if (running == _shown)
            return;
        _shown = running;
        const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - _launch;
        _out << "ironhold: scene " << driver::screenName(running) << " at " << seconds << " s ("
             << std::llround(wall.count()) << " ms wall)" << std::endl;
    }

private:
    std::ostream& _out;
    std::chrono::steady_clock::time_point _launch;
    const engine::Scene* _shown = nullptr;
};

int runHeadless(const driver::RunOptions& options, const std::string& programPath, std::ostream& out,
                std::ostream& err)
{
    return playHeadless(options, programPath, nullptr, out, err).exitCode;
}

HeadlessOutcome playHeadless(const driver::RunOptions& options, const std::string& programPath,
                             HeadlessPlayer* player, std::ostream& out, std::ostream& err)
{
    HeadlessOutcome outcome;
    SceneLog sceneLog(out);
    Folders folders;
    if (!setUpFolders(options, programPath, folders, err)) {
        outcome.exitCode = 1;
        return outcome;
    }
    // Game time is the fixed clock's: whole seconds at launch, moving with every frame, so the
    // one-press-per-second rules and timestamps replay the same way.
    engine::Clock::setFixed(std::floor(engine::Clock::now()));
    // Set before the game is created, so sounds it starts while launching already go to the silent
    // backend.
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());

    // Taken before the application exists, so that the difference after the reset shows what the
    // run left behind.
    const long long liveBefore = engine::Ref::liveCount();
    int exitCode = 0;
    std::string error;
    {
        std::unique_ptr<engine::Application> app = createGameApplication();
        if (!app || !app->applicationDidFinishLaunching()) {
            err << "ironhold: the game did not start\n";
            // Same order as at the end of a normal run: the application goes before the engine
            // state is reset.
            app.reset();
            engine::resetProcess();
            outcome.exitCode = 1;
            return outcome;
        }
        engine::Director* director = engine::Director::getInstance();
        // On a fixed clock background image loads finish in the frame after they were asked for.
        engine::TextureCache::getInstance()->setWaitForDecodes(true);

        if (player)
            player->launched();
        driver::Session session(options);
        if (!session.start(error)) {
            err << "ironhold: " << error << "\n";
            exitCode = session.exitCode();
        } else {
            const int frames = options.frames.value_or(kDefaultFrames);
            driver::GameLoop loop(session, options.dt);
            for (;;) {
                // Input comes before the exit test, and the test before the step. With 3 frames
                // asked for and nobody wanting more, the fourth pass prepares and calls the
                // player, then leaves without stepping.
                loop.prepare();
                if (player)
                    player->beforeFrame(session, loop.seconds());
                // The frame count is a minimum: the session or the player can each keep the run
                // going beyond it.
                if (loop.steps() >= static_cast<std::uint64_t>(frames) && !session.wantsMore(loop.seconds()) &&
                    !(player && player->wantsMore(session, loop.seconds())))
                    break;
                loop.step();
                sceneLog.afterFrame(director->getRunningScene(), loop.seconds());
            }
            const std::uint64_t frame = loop.steps();
            out << "ironhold: headless run of " << frame << " frames, " << loop.seconds() << " s simulated, "
                << director->getTotalFrames() << " frames ticked; running scene "
                << describe(director->getRunningScene()) << "\n";
        }
        // The session is finished even if it did not start, and the higher of the two exit codes
        // wins.
        exitCode = std::max(exitCode, session.finish(error));
        if (!error.empty())
            err << "ironhold: " << error;
        // The game saves the profile as it goes away.
        app.reset();
    }
    // What the package lacked is reported after the reset, which forgets it along with everything else.
    outcome.missing = engine::MissingAssets::entries();
    engine::resetProcess();
    // Application and session are both gone by now, so neither can hold references that would
    // count as left alive.
    outcome.leftAlive = engine::Ref::liveCount() - liveBefore;
    out << "ironhold: live refs " << outcome.leftAlive << " after the run\n";
    out << engine::MissingAssets::report(outcome.missing) << "\n";
    if (outcome.leftAlive != 0) {
        err << "ironhold: " << outcome.leftAlive << " engine objects were left alive after the run\n";
        // Raises a 0 to 1 but keeps a higher code from the session.
        exitCode = std::max(exitCode, 1);
    }
    outcome.exitCode = exitCode;
    return outcome;
}

} // namespace host
