#pragma once

#include "StrengthenItem.h"

/// One row of the upgrade lists: a gun, fort or skill with its picture, price or star requirement,
/// level bar and equipped mark. Tapping the row opens its detail window; the upgrade button buys the
/// next level and the picture equips the item or takes it out of its slot.
class StrengthenList : public StrengthenItem {
public:
    static constexpr const char* kBackground = "strengthen/s_listbg.png";
    /// The effects play over the picture.
    static constexpr float kEffectX = 98, kEffectY = 85;

    /// Autoreleased; null without its background.
    static StrengthenList* create(int type, int level, int id);

    /// Buys the next level through the spending rules; false (nothing changed) when refused.
    bool buy();
    /// Takes the gun out of the slot it is in, or puts it into the first empty slot the profile takes;
    /// false when nothing changed (not a gun, locked, or every slot full).
    bool equipGuns();
    /// The same for forts.
    bool equipForts();

    /// Takes the item out of the slot; false when the profile keeps it (its last gun).
    bool takeOut(int slot);

    void buyBtnClick() override;
    void equipClick() override;

protected:
    StrengthenList() = default;

private:
    void addPicture();
    bool toggleEquipped();
};
