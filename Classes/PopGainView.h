#pragma once

#include "PopStandIn.h"

/// Gold (kind 1) or stars (kind 2) won in a battle.
/// For now a stand-in that opens, shows its title and closes.
class PopGainView : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopGainView* create(int gainKind, int amount);

    const char* className() const override { return "PopGainView"; }
    void btBackCallBack() override;

    int gainKind{};
    int amount{};

protected:
    PopGainView() = default;
};
