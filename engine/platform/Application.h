#pragma once

#include <memory>

namespace engine {

/// What the host drives: the game's answer to the host's life-cycle notifications.
class Application {
public:
    virtual ~Application();

    /// The engine is ready; the game sets up and runs its first scene. False aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (e.g. the phone's home button).
    virtual void applicationDidEnterBackground() = 0;
    /// The app is back in the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine

/// Made by the game; the host calls it once at start-up.
std::unique_ptr<engine::Application> createGameApplication();
