#pragma once

#include "PopStandIn.h"

/// The list of achievements and their awards.
/// For now a stand-in that opens, shows its title and closes.
class PopAchieveWin : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopAchieveWin* create();

    const char* className() const override { return "PopAchieveWin"; }

protected:
    PopAchieveWin() = default;
};
