#pragma once

#include "PopBase.h"

/// The settings window: music and sound switches, the about window, and in battle quitting and
/// restarting through the exit window. The switches are kept in the profile.
class PopSetting : public PopBase {
public:
    /// Where a switch's knob rests.
    static constexpr float kSwitchOnX = 53;
    static constexpr float kSwitchOffX = 194;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopSetting* create(bool inBattle);

    const char* className() const override { return "PopSetting"; }
    bool loadRes() override;

    bool inBattle{};

protected:
    PopSetting() = default;
    bool init() override;

private:
    /// Moves both knobs to where the sound manager's switches stand.
    void refreshSwitches();
    /// Keeps the sound manager's switches in the profile and redraws them.
    void switchesChanged();

    engine::Node* musicSwitch = nullptr;
    engine::Node* soundSwitch = nullptr;
};
