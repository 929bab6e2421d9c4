#pragma once

#include "engine/base/Math.h"
#include "engine/platform/Application.h"

/// The game's answers to the host's life-cycle notifications.
class AppDelegate final : public engine::Application {
public:
    /// The picture the game is drawn for, in design points; the launch tells the engine.
    static constexpr engine::Size kDesignSize{640, 1136};

    /// Seeds the C library's generator, loads (or creates) the profile and saves it at once.
    AppDelegate();
    /// Saves the profile.
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, saves the profile before the process can be killed, pauses the music.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
