#pragma once

#include "BaseUI.h"

#include <functional>

namespace engine {
class Sprite;
}

/// The equipment bar along the bottom of the main menu, the upgrade screen and the defeat window: the
/// three gun and three fort slots of the next battle, the back button and the ways to the upgrade screen.
/// Equipping happens on the upgrade screen, which tells the bar what went into or out of a slot.
class PopBottomView : public BaseUI {
public:
    static constexpr float kHeight = 125;
    static constexpr int kSlotCount = 3;
    /// Tags of the slot nodes among the bar's children: these times the slot number (1 .. 3).
    static constexpr int kGunIconTag = 11;
    static constexpr int kFortIconTag = 12;
    static constexpr int kGunSlotTag = 13;
    static constexpr int kFortSlotTag = 14;
    static constexpr float kSlotScale = 0.88f;
    static constexpr float kGunIconScale = 0.5f;
    static constexpr float kFortIconScale = 0.88f;

    /// Autoreleased; null when the layout is missing. `backCallFunc` may be empty. With `takesBackKey`
    /// the device back key runs the back action (or closes the top window); screens that send the key
    /// to UIGlobal::onPressReturn themselves leave it off.
    static PopBottomView* create(std::function<void()> backCallFunc, bool takesBackKey = false);

    bool init() override;
    bool loadRes() override;
    void onEnter() override;

    /// Puts the item into the first slot without an icon; 1, or 0 when every slot shows one.
    int EquipGunFun(int gunId);
    int EquipFortGunFun(int fortId);
    /// Takes the icon out of the slot, if it shows one.
    void RemoveGunCallBack(int slot);
    void RemoveFortGunCallBack(int slot);
    /// Creates the slot's icon or background when it has none.
    void EquipGunCallBack(int slot, int gunId);
    void EquipFortGunCallBack(int slot, int fortId);
    void EquipGunBgCallBack(int slot);
    void EquipFortGunBgCallBack(int slot);
    /// Shows the profile's slots again.
    void refreshView();

    /// The icon in a slot (1 .. 3), or null.
    engine::Sprite* gunIcon(int slot) const;
    engine::Sprite* fortIcon(int slot) const;
    /// Centre of a slot in the bar.
    engine::Vec2 slotPosition(bool fort, int slot) const;

    /// The back button and the back key: the click sound, then the owner's call-back.
    void backAction();

    std::function<void()> backCallFunc;

protected:
    PopBottomView() = default;

private:
    void listenForKeys();
    void listenForBackground();
    void bindUpgradeButton();
    bool equipFirstFree(bool fort, int id);
    void removeIcon(bool fort, int slot);
    engine::Sprite* slotNode(int tag) const;
    void addIcon(bool fort, int slot, int id);
    void addSlotBackground(bool fort, int slot);
    void showEquipEffect(bool fort, int slot);
    void listenToSlotNode(engine::Sprite* node, bool fort, int slot, bool icon);
    void slotTapped(bool fort, int slot, bool icon);

    bool takesBackKey = false;
    bool listening = false;
};
