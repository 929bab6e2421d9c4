#pragma once

#include "PopStandIn.h"

/// The prize the lucky wheel gave.
/// For now a stand-in that opens, shows its title and closes.
class PopAward : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopAward* create(int prize, int gunId, int fortId);

    const char* className() const override { return "PopAward"; }

    int prize{};
    int gunId{};
    int fortId{};

protected:
    PopAward() = default;
};
