#pragma once

#include "PopStandIn.h"

/// The notice of an achievement reached in battle.
/// For now a stand-in that opens, shows its title and closes.
class PopReachAchieveWin : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopReachAchieveWin* create(int cupId);

    const char* className() const override { return "PopReachAchieveWin"; }

    int cupId{};

protected:
    PopReachAchieveWin() = default;
};
