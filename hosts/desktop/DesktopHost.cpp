#include "DesktopHost.h"

#include "FrameLimit.h"
#include "FrameStats.h"
#include "HeadlessRunner.h"
#include "WindowPlacement.h"

#include "GameLoop.h"
#include "Input.h"
#include "Session.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/RefPtr.h"
#include "engine/content/LabelTTF.h"
#include "engine/content/LayerColor.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace host {

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

constexpr const char* kTitle = "Ironhold";
constexpr int kFallbackRefreshRate = 60;
constexpr int kBackgroundWaitMs = 100;
constexpr float kMarkMargin = 16;
// Below the HUD's top bar, which holds the gold counter in that corner.
constexpr float kMarkTop = 96;
constexpr float kMarkPadding = 8;
constexpr float kMarkFontSize = 30;
constexpr const char* kMarkFont = "fonts/DejaVuSans-Bold.ttf";

double secondsBetween(Uint64 from, Uint64 to)
{
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The engine's key for an SDL key, if the game has one for it.
KeyCode gameKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_F1:
        return KeyCode::Menu;
    default:
        return KeyCode::None;
    }
}

/// What the window system's libraries keep for the whole process (D-Bus connections, display drivers
/// that SDL loads and unloads) is not a leak of ours: the leak checker overlooks what is allocated
/// while they work.
class SystemAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    SystemAllocations() { __lsan_disable(); }
    ~SystemAllocations() { __lsan_enable(); }
#else
    SystemAllocations() = default;
    ~SystemAllocations() = default;
#endif
    SystemAllocations(const SystemAllocations&) = delete;
    SystemAllocations& operator=(const SystemAllocations&) = delete;
};

/// The small "x2" on a dark plate shown at the top right, under the HUD's top bar, while the clock runs
/// at double speed.
engine::RefPtr<engine::Node> makeSpeedMark()
{
    engine::LabelTTF* label = engine::LabelTTF::create("x2", kMarkFont, kMarkFontSize);
    if (!label)
        return nullptr;
    const engine::Size text = label->getContentSize();
    engine::LayerColor* plate = engine::LayerColor::create({0, 0, 0, 150}, text.width + 2 * kMarkPadding,
                                                           text.height + 2 * kMarkPadding);
    if (!plate)
        return nullptr;
    label->setAnchorPoint({0, 0});
    label->setPosition(kMarkPadding, kMarkPadding);
    plate->addChild(label);
    return engine::RefPtr<engine::Node>(plate);
}

/// The SDL window, its renderer and the frame it shows, sized to the window's drawable.
class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow()
    {
        if (_texture)
            SDL_DestroyTexture(_texture);
        if (_renderer)
            SDL_DestroyRenderer(_renderer);
        if (_window)
            SDL_DestroyWindow(_window);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool open(const WindowPlacement& placement, std::string& error)
    {
        [[maybe_unused]] SystemAllocations system;
        const int x = placement.x.value_or(SDL_WINDOWPOS_CENTERED);
        const int y = placement.y.value_or(SDL_WINDOWPOS_CENTERED);
        _window = SDL_CreateWindow(kTitle, x, y, placement.width, placement.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(_window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
        // Presenting in step with the display; a software renderer where there is no accelerated one.
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer)
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) {
            error = SDL_GetError();
            return false;
        }
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
            _refreshRate = mode.refresh_rate;
        _speedMark = makeSpeedMark();
        return fitToDrawable();
    }

    /// Follows the drawable's size (a resize, another pixel density): the director's frame, the fit of
    /// the design area and the picture all take it. False when no texture of that size can be made.
    bool fitToDrawable()
    {
        int drawableWidth = 0;
        int drawableHeight = 0;
        if (SDL_GetRendererOutputSize(_renderer, &drawableWidth, &drawableHeight) != 0 || drawableWidth <= 0 ||
            drawableHeight <= 0)
            return true; // minimised: keep the last frame
        // A window stretched past what a texture or a sane amount of memory holds gets a smaller frame
        // of its shape, stretched over it.
        SDL_RendererInfo info{};
        int mostSide = 0; // no limit known
        if (SDL_GetRendererInfo(_renderer, &info) == 0)
            for (const int side : {info.max_texture_width, info.max_texture_height})
                if (side > 0)
                    mostSide = mostSide > 0 ? std::min(mostSide, side) : side;
        const auto [width, height] = frameFor(drawableWidth, drawableHeight, mostSide);
        if (_texture && width == _frame.width() && height == _frame.height())
            return true;
        if (_texture)
            SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!_texture) {
            engine::log("Window: no %d x %d picture: %s", width, height, SDL_GetError());
            return false;
        }
        _frame = engine::Image(width, height);
        engine::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        return true;
    }

    /// Draws the running scene (and the speed mark) into the frame; the seconds it took.
    double draw(bool doubleSpeed)
    {
        const Uint64 start = SDL_GetPerformanceCounter();
        engine::renderScene(engine::Director::getInstance()->getRunningScene(), _frame);
        if (doubleSpeed && _speedMark)
            drawSpeedMark();
        return secondsBetween(start, SDL_GetPerformanceCounter());
    }

    void present()
    {
        // The display driver sets itself up on the first picture.
        [[maybe_unused]] SystemAllocations system;
        SDL_UpdateTexture(_texture, nullptr, _frame.data(), _frame.width() * static_cast<int>(sizeof(engine::Pixel)));
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
    }

    engine::Size windowSize() const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(_window, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }
    engine::Size drawableSize() const
    {
        return {static_cast<float>(_frame.width()), static_cast<float>(_frame.height())};
    }

    WindowPlacement placement() const
    {
        WindowPlacement placement;
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(_window, &x, &y);
        placement.x = x;
        placement.y = y;
        SDL_GetWindowSize(_window, &placement.width, &placement.height);
        return placement;
    }

    Uint32 id() const { return SDL_GetWindowID(_window); }
    double frameInterval() const { return 1.0 / _refreshRate; }

private:
    void drawSpeedMark()
    {
        engine::Director* director = engine::Director::getInstance();
        const engine::Vec2 origin = director->getVisibleOrigin();
        const engine::Size visible = director->getVisibleSize();
        const engine::Size plate = _speedMark->getContentSize();
        _speedMark->setPosition(origin.x + visible.width - kMarkMargin - plate.width,
                                origin.y + visible.height - kMarkTop - plate.height);
        engine::Renderer renderer(_frame);
        renderer.render(_speedMark.get(), engine::designToFramebuffer(_frame.width(), _frame.height()));
    }

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    engine::Image _frame;
    engine::RefPtr<engine::Node> _speedMark;
    int _refreshRate = kFallbackRefreshRate;
};

/// Scripted input through the window's own event queue, in window units, so a script takes the path a
/// mouse and a keyboard take.
class WindowEventInput final : public driver::InputSink {
public:
    explicit WindowEventInput(const GameWindow& window) : _window(window) {}

    void finger(driver::FingerPhase phase, engine::Vec2 framePixel) override
    {
        const engine::Vec2 point = driver::frameToWindow(framePixel, _window.windowSize(), _window.drawableSize());
        SDL_Event event{};
        const int x = static_cast<int>(std::lround(point.x));
        const int y = static_cast<int>(std::lround(point.y));
        if (phase == driver::FingerPhase::Move) {
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = _window.id();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.type = phase == driver::FingerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = _window.id();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = phase == driver::FingerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    void key(KeyCode code) override
    {
        const SDL_Keycode key = code == KeyCode::Menu ? SDLK_F1 : SDLK_ESCAPE;
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = _window.id();
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            SDL_PushEvent(&event);
        }
    }

private:
    const GameWindow& _window;
};

/// SDL itself, for as long as the window runs.
class SdlVideo {
public:
    SdlVideo()
    {
        // Touches come as fingers; SDL's copies of them as mouse events would press twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        [[maybe_unused]] SystemAllocations system;
        _ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    ~SdlVideo()
    {
        [[maybe_unused]] SystemAllocations system;
        SDL_Quit();
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return _ok; }

private:
    bool _ok = false;
};

/// The window's frame loop and what its events mean to the game.
class DesktopGame {
public:
    DesktopGame(GameWindow& window, engine::Application& app, driver::GameLoop& loop, const driver::RunOptions& options,
                std::ostream& out)
        : _window(window), _app(app), _loop(loop), _options(options), _out(out)
    {
    }

    void run()
    {
        Uint64 last = SDL_GetPerformanceCounter();
        while (!_quit) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                handle(event);
            if (_quit)
                break;
            if (_background) {
                // Nothing runs while the game is away; time spent there is not made up for.
                SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
                last = SDL_GetPerformanceCounter();
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            _loop.advance(secondsBetween(last, now));
            last = now;
            if (!_window.fitToDrawable()) {
                _quit = true;
                break;
            }
            const double render = _window.draw(_loop.clock().speed() > 1);
            _window.present();
            pace(now);
            count(secondsBetween(_framePresented, SDL_GetPerformanceCounter()), render);
        }
        if (_options.fps)
            _out << _stats.summary() << "\n";
    }

private:
    void handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                mouseButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
                finger(driver::FingerPhase::Move, windowPoint(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touch(event.tfinger, event.type);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            break;
        default:
            break;
        }
    }

    void handleWindow(const SDL_WindowEvent& window)
    {
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _quit = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            toBackground(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            toBackground(false);
            break;
        default:
            break;
        }
    }

    void toBackground(bool away)
    {
        if (away == _background)
            return;
        _background = away;
        // A finger held down when the window went away is not coming back up here.
        if (away && (_mouseDown || _touchFinger)) {
            finger(driver::FingerPhase::Cancel, _lastFinger);
            _mouseDown = false;
            _touchFinger.reset();
        }
        if (away)
            _app.applicationDidEnterBackground();
        else
            _app.applicationWillEnterForeground();
    }

    engine::Vec2 windowPoint(float x, float y) const
    {
        return driver::windowToFrame({x, y}, _window.windowSize(), _window.drawableSize());
    }

    void finger(driver::FingerPhase phase, engine::Vec2 framePixel)
    {
        _lastFinger = framePixel;
        driver::fingerAt(phase, framePixel);
    }

    void mouseButton(bool down, int x, int y)
    {
        if (down == _mouseDown || _touchFinger)
            return;
        _mouseDown = down;
        finger(down ? driver::FingerPhase::Down : driver::FingerPhase::Up,
               windowPoint(static_cast<float>(x), static_cast<float>(y)));
    }

    /// The first finger on the screen is the game's finger; others are ignored until it lifts.
    void touch(const SDL_TouchFingerEvent& touch, Uint32 type)
    {
        const engine::Size drawable = _window.drawableSize();
        const engine::Vec2 pixel{touch.x * drawable.width, touch.y * drawable.height};
        if (type == SDL_FINGERDOWN) {
            if (_touchFinger || _mouseDown)
                return;
            _touchFinger = touch.fingerId;
            finger(driver::FingerPhase::Down, pixel);
            return;
        }
        if (!_touchFinger || *_touchFinger != touch.fingerId)
            return;
        if (type == SDL_FINGERUP)
            _touchFinger.reset();
        finger(type == SDL_FINGERUP ? driver::FingerPhase::Up : driver::FingerPhase::Move, pixel);
    }

    void key(const SDL_KeyboardEvent& key)
    {
        const bool pressed = key.type == SDL_KEYDOWN;
        if (key.repeat)
            return;
        if (key.keysym.sym == SDLK_f && pressed) {
            driver::FixedStepClock& clock = _loop.clock();
            clock.setSpeed(clock.speed() > 1 ? 1 : 2);
            return;
        }
        const KeyCode code = gameKey(key.keysym.sym);
        if (code == KeyCode::None)
            return;
        engine::Director* director = engine::Director::getInstance();
        if (pressed)
            director->handleKeyPressed(code);
        else
            director->handleKeyReleased(code);
    }

    /// Waits out the rest of the display's frame when presenting did not (no vertical sync here).
    void pace(Uint64 frameStart) const
    {
        const double left = _window.frameInterval() - secondsBetween(frameStart, SDL_GetPerformanceCounter());
        if (left > 0.001)
            SDL_Delay(static_cast<Uint32>(left * 1000));
    }

    void count(double frameSeconds, double renderSeconds)
    {
        _framePresented = SDL_GetPerformanceCounter();
        if (_stats.add(frameSeconds, renderSeconds) && _options.fps)
            _out << _stats.line() << "\n" << std::flush;
    }

    GameWindow& _window;
    engine::Application& _app;
    driver::GameLoop& _loop;
    const driver::RunOptions& _options;
    std::ostream& _out;
    FrameStats _stats;
    Uint64 _framePresented = SDL_GetPerformanceCounter();
    bool _quit = false;
    bool _background = false;
    bool _mouseDown = false;
    std::optional<SDL_FingerID> _touchFinger;
    engine::Vec2 _lastFinger;
};

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

/// Why there is no screen to open a window on, if there is none. SDL would otherwise fall back to a
/// driver that draws nowhere.
std::optional<std::string> missingDisplay()
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER"))
        return std::nullopt;
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

/// Keeps what the sound system's own libraries print straight to standard error (ALSA, PulseAudio,
/// a dozen lines when there is no device) off the terminal; our log lines still come through.
class QuietStandardError {
public:
    QuietStandardError() : _saved(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
        _previousSink = engine::setLogSink([this](std::string_view line) { _lines.emplace_back(line); });
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (_saved >= 0) {
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
        engine::setLogSink(std::move(_previousSink));
        for (const std::string& line : _lines)
            engine::log("%s", line.c_str());
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved;
    engine::LogSink _previousSink;
    std::vector<std::string> _lines;
};

void installAudio()
{
    std::unique_ptr<engine::AudioBackend> backend;
#if defined(ENGINE_HAVE_SDL_MIXER)
    // Without a device the backend says so in one line; the game plays on in silence.
    {
        [[maybe_unused]] SystemAllocations system;
        QuietStandardError quiet;
        backend = engine::createSdlAudioBackend();
    }
#else
    engine::log("Audio: this build has no SDL_mixer; the game plays silent");
#endif
    if (!backend)
        backend = std::make_unique<engine::SilentAudioBackend>();
    engine::AudioEngine::getInstance()->setBackend(std::move(backend));
}

} // namespace

DesktopRun runDesktop(const driver::RunOptions& options, const std::string& programPath, std::ostream& out,
                      std::ostream& err)
{
    DesktopRun run;
    if (std::optional<std::string> missing = missingDisplay()) {
        run.noWindow = missing;
        return run;
    }
    SdlVideo video;
    if (!video.ok()) {
        run.noWindow = SDL_GetError();
        return run;
    }
    Folders folders;
    if (!setUpFolders(options, programPath, folders, err)) {
        run.exitCode = 1;
        return run;
    }
    std::string error;
    {
        auto window = std::make_unique<GameWindow>();
        if (!window->open(WindowPlacement::load(folders.dataDir), error)) {
            window.reset();
            engine::resetProcess();
            run.noWindow = error;
            return run;
        }
        installAudio();
        std::unique_ptr<engine::Application> app = createGameApplication();
        if (!app || !app->applicationDidFinishLaunching()) {
            err << "ironhold: the game did not start\n";
            run.exitCode = 1;
        } else {
            driver::Session session(options);
            WindowEventInput scripted(*window);
            session.setInputSink(scripted);
            if (!session.start(error)) {
                err << "ironhold: " << error << "\n";
            } else {
                driver::GameLoop loop(session, driver::FixedStepClock::kDefaultStep);
                DesktopGame(*window, *app, loop, options, out).run();
                window->placement().save(folders.dataDir);
            }
            run.exitCode = session.finish(error);
            if (!error.empty())
                err << "ironhold: " << error;
        }
        // The game saves the profile as it goes away; then the window closes.
        app.reset();
        window.reset();
    }
    engine::resetProcess();
    return run;
}

} // namespace host
