#pragma once

#include "PopStandIn.h"

/// The settings window: music and sound switches, and in battle quitting and restarting.
/// For now a stand-in that opens, shows its title and closes.
class PopSetting : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopSetting* create(bool inBattle);

    const char* className() const override { return "PopSetting"; }

    bool inBattle{};

protected:
    PopSetting() = default;
};
