#pragma once

#include "PopStandIn.h"

/// The defeat window; touched anywhere it leads back to the menus.
/// For now a stand-in that opens, shows its title and closes.
class PopFailedWin : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopFailedWin* create(int sceneId);

    const char* className() const override { return "PopFailedWin"; }
    void btBackCallBack() override;

    int sceneId{};

protected:
    PopFailedWin() = default;
};
