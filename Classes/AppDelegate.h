#pragma once

#include "engine/platform/Application.h"

/// The game's answers to the host's life-cycle notifications.
class AppDelegate final : public engine::Application {
public:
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
