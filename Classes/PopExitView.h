#pragma once

#include "PopStandIn.h"

/// Confirms leaving the game (kind 1), quitting the battle (2) or restarting it (3).
/// For now a stand-in that opens, shows its title and closes.
class PopExitView : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopExitView* create(int exitKind);

    const char* className() const override { return "PopExitView"; }

    int exitKind{};

protected:
    PopExitView() = default;
};
