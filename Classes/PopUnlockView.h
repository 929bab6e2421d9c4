#pragma once

#include "PopStandIn.h"

/// What an unlock notice announces.
enum DeblockType : int {
    DeblockGun = 1,
    DeblockFort = 2,
    DeblockSkill = 3,
};

/// Announces a gun, fort or skill that was just unlocked.
/// For now a stand-in that opens, shows its title and closes.
class PopUnlockView : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopUnlockView* create(DeblockType type, int index);

    const char* className() const override { return "PopUnlockView"; }
    void btBackCallBack() override;

    DeblockType type{};
    int index{};

protected:
    PopUnlockView() = default;
};
