#pragma once

#include "PopStandIn.h"

/// The lucky wheel.
/// For now a stand-in that opens, shows its title and closes.
class PopLucky : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopLucky* create();

    const char* className() const override { return "PopLucky"; }

protected:
    PopLucky() = default;
};
