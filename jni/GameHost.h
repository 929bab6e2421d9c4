#pragma once

#include "WindowSurface.h"

#include "FixedStepClock.h"

#include "engine/audio/AudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/PackageSource.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

class HostBridge;

namespace android_host {

/// Where the game finds its package, where it writes, and what plays its sound.
struct GameSetup {
    /// The package's files: the platform's assets, with full paths below `packageRoot`; or, when null,
    /// the folder `packageRoot`.
    std::unique_ptr<engine::PackageSource> package;
    std::string packageRoot;
    std::string writablePath;
    /// Null: nothing is heard (the engine's recording backend).
    std::unique_ptr<engine::AudioBackend> audio;
    /// Where the game's notifications go; null: only logged. Not owned.
    HostBridge* hostBridge = nullptr;
};

/// The game as the phone's activity drives it, apart from the platform's calls: start and stop, the
/// window's surface as it comes, changes and goes, one frame per display refresh, touches, keys and the
/// trips to the background. Every call comes from the game's one thread; calls before start() or after
/// stop() do nothing. The activity may be made again in the same process: stop() resets every
/// process-wide object, so the next start() launches the game as in a fresh process.
class GameHost {
public:
    /// Neither side of the frame is longer than the design's long side: the art is drawn for it, so more
    /// pixels would show no more and cost the renderer time; the system scales the buffer to the window.
    static constexpr int kFrameLongSide = 1136;

    GameHost() = default;
    /// Ends a running game without the process reset, which may not run while the process exits.
    ~GameHost() = default;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Launches the game; false (with a log line) when it did not start. A second start keeps the game.
    bool start(GameSetup setup);
    /// Ends the game, which saves the profile, and resets the process-wide objects.
    void stop();
    bool started() const { return _application != nullptr; }

    void surfaceCreated(std::unique_ptr<WindowSurface> surface);
    /// The surface's size in the view's pixels, where touches are counted.
    void surfaceChanged(int width, int height);
    /// The surface may not be touched once this returns.
    void surfaceDestroyed();
    bool hasSurface() const { return _surface != nullptr; }

    /// `realSeconds` have passed since the last frame: runs the fixed game steps they are worth, then
    /// shows the frame on the surface, if there is one. Returns the steps run.
    int frame(double realSeconds);

    enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };
    /// A finger at (x, y) of the view's pixels, origin top-left; false for an unknown phase.
    bool touch(int phase, int id, float x, float y);
    void key(int code, bool pressed);

    /// The app went to the background: the game saves and pauses its music; frames stand still.
    void pause();
    void resume();
    bool paused() const { return _paused; }

    /// The pixels of the last frame drawn.
    const engine::Image& framebuffer() const { return _framebuffer; }

private:
    void draw();

    std::unique_ptr<engine::Application> _application;
    driver::FixedStepClock _clock;
    std::unique_ptr<WindowSurface> _surface;
    engine::Image _framebuffer;
    int _viewWidth = 0;
    int _viewHeight = 0;
    bool _paused = false;
    bool _reportedLockFailure = false;
};

} // namespace android_host
