#pragma once

#include "PopStandIn.h"

/// The about window with the game's credits.
/// For now a stand-in that opens, shows its title and closes.
class PopAboutView : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopAboutView* create();

    const char* className() const override { return "PopAboutView"; }

protected:
    PopAboutView() = default;
};
