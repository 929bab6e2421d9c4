// The game in a browser page. emscripten calls main() once the package is in memory under /package and
// the profile folder /user has been read back from the browser's storage (host.js); from then on the
// page's animation frames drive the game, and the page calls the functions below for its input.

#include "FrameStats.h"
#include "GameLoop.h"
#include "Input.h"
#include "RunOptions.h"
#include "Session.h"
#include "WebAudioBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Implemented in library.js.
extern "C" {
void ironhold_page_started(int designWidth, int designHeight);
void ironhold_page_failed(const char* message);
void ironhold_present(const void* pixels, int width, int height);
}

namespace {

constexpr const char* kPackageDir = "/package";
constexpr const char* kDataDir = "/user";
constexpr const char* kTracePath = "/ironhold-trace.jsonl";

struct Game {
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<driver::Session> session;
    std::unique_ptr<driver::GameLoop> loop;
    engine::Image framebuffer;
    host::FrameStats stats;
    double lastFrameStart = -1;
    bool background = false;
    bool printFps = false;
};

// Set once the game runs; it lives as long as the page.
Game* game = nullptr;

/// Draws the running scene onto the canvas; returns the seconds it took.
double present()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene)
        return 0;
    const double start = emscripten_get_now();
    const engine::Size frame = director->getFrameSize();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    if (game->framebuffer.width() != width || game->framebuffer.height() != height)
        game->framebuffer = engine::Image(width, height);
    engine::renderScene(scene, game->framebuffer);
    ironhold_present(game->framebuffer.data(), width, height);
    return (emscripten_get_now() - start) / 1000;
}

/// One animation frame: the fixed steps of game time the real time since the last one is worth, then
/// the picture.
void frame()
{
    const double now = emscripten_get_now() / 1000;
    const double elapsed = game->lastFrameStart < 0 ? 0 : now - game->lastFrameStart;
    game->lastFrameStart = now;
    game->loop->advance(elapsed);
    const double rendering = present();
    if (game->stats.add(elapsed, rendering) && game->printFps)
        std::printf("%s\n", game->stats.line().c_str());
}

void fail(const std::string& message)
{
    std::fprintf(stderr, "ironhold: %s\n", message.c_str());
    ironhold_page_failed(message.c_str());
}

} // namespace

extern "C" {

/// The canvas holds `width` x `height` pixels now; the game is fitted to it without borders.
EMSCRIPTEN_KEEPALIVE void ironhold_resize(int width, int height)
{
    engine::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

/// The finger (the mouse, or the first touch) at (x, y) of the canvas's `width` x `height` CSS pixels:
/// phase 0 down, 1 move, 2 up, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void ironhold_touch(int phase, float x, float y, float width, float height)
{
    constexpr driver::FingerPhase phases[] = {driver::FingerPhase::Down, driver::FingerPhase::Move,
                                              driver::FingerPhase::Up, driver::FingerPhase::Cancel};
    if (!game || phase < 0 || phase >= 4)
        return;
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    driver::fingerAt(phases[phase], driver::windowToFrame({x, y}, {width, height}, frame));
}

/// Escape and the browser's back button are the phone's back key.
EMSCRIPTEN_KEEPALIVE void ironhold_back()
{
    if (game)
        driver::pressKey(engine::EventKeyboard::KeyCode::Back);
}

/// The tab was hidden (the game saves and pauses, as on a phone going to the background) or shown again.
EMSCRIPTEN_KEEPALIVE void ironhold_visibility(int hidden)
{
    if (!game || game->background == (hidden != 0))
        return;
    game->background = hidden != 0;
    if (game->background) {
        game->app->applicationDidEnterBackground();
    } else {
        game->app->applicationWillEnterForeground();
        game->lastFrameStart = -1;
    }
}

/// What a finger could touch now, as the runner's --ui-dump writes it.
EMSCRIPTEN_KEEPALIVE const char* ironhold_ui_dump()
{
    static std::string text;
    text = game ? game->session->uiDumpNow().dump() : std::string("null");
    return text.c_str();
}

/// The file of the session's trace, complete up to now.
EMSCRIPTEN_KEEPALIVE const char* ironhold_trace_file()
{
    if (game)
        game->session->flushTrace();
    return kTracePath;
}

EMSCRIPTEN_KEEPALIVE double ironhold_frames()
{
    return static_cast<double>(engine::Director::getInstance()->getTotalFrames());
}

} // extern "C"

int main(int argc, char** argv)
{
    // The page turns its address's query into these: ?stage=1-1&bot=basic&seed=3.
    const std::vector<std::string> args(argv + 1, argv + argc);
    driver::RunOptions options;
    std::string error;
    if (!driver::parseArguments(args, options, error)) {
        fail("the address asks for something the game does not know: " + error);
        return 2;
    }
    // The page's own folders, and a trace the page can always read.
    options.dataDir = kDataDir;
    options.packageDir = kPackageDir;
    options.trace = kTracePath;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(options.dataDir);
    files->setPackageRoot(options.packageDir);
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<web::WebAudioBackend>());

    auto starting = std::make_unique<Game>();
    starting->printFps = options.fps;
    starting->app = createGameApplication();
    if (!starting->app || !starting->app->applicationDidFinishLaunching()) {
        fail("the game did not start");
        return 1;
    }
    starting->session = std::make_unique<driver::Session>(options);
    if (!starting->session->start(error)) {
        fail(error);
        return starting->session->exitCode();
    }
    starting->loop = std::make_unique<driver::GameLoop>(*starting->session, driver::FixedStepClock::kDefaultStep);
    game = starting.release();
    // The game named its design size at launch; the canvas holds no more pixels than that.
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    ironhold_page_started(static_cast<int>(std::lround(design.width)), static_cast<int>(std::lround(design.height)));
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
