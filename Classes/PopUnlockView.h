#pragma once

#include "PopBase.h"

namespace engine::ui {
class Button;
class ImageView;
} // namespace engine::ui

/// What an unlock notice announces.
enum DeblockType : int {
    DeblockGun = 1,
    DeblockFort = 2,
    DeblockSkill = 3,
};

/// Which picture and texts a skill notice (DeblockSkill) shows.
enum UnlockSkill : int {
    /// Prop 4, the air strike: the newbie guide announces it in the first battle.
    UnlockAirStrike = 1,
    /// Prop 1, the shield, after scene 2 stage 2.
    UnlockShield = 2,
    /// The energy bar and its three skills, after scene 2 stage 1.
    UnlockSkills = 3,
};

/// Announces a gun, fort or skill the player has just gained and offers to equip it at once. After a
/// won battle one window walks through what came: a skill, then a new gun, then a new fort, each
/// "Equip now" equipping the item shown and moving on to the next. The back key leaves for the main
/// menu without running the opener's call-back.
///
/// Opened through PublicPopWin::showDeblockingView; the newbie guide opens the air-strike notice with
/// showDeblockingView(DeblockSkill, UnlockAirStrike, resume).
class PopUnlockView : public PopBase {
public:
    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopUnlockView* create(DeblockType type, int index);

    const char* className() const override { return "PopUnlockView"; }
    bool loadRes() override;
    /// The back key's fly-out has ended: every window goes and the main menu comes.
    void btBackCallBack() override;

    /// Draws the item of deblockType and index, and makes an announced gun or fort the player's.
    void refreshIcons();
    /// "Equip now": equips the item shown, then shows the next new item or closes.
    void equipNow();

    DeblockType deblockType = DeblockGun;
    /// Gun id, fort id or UnlockSkill.
    int index = 0;

protected:
    PopUnlockView() = default;
    bool init() override;
    void onEnter() override;

private:
    /// The window stays open and announces another item.
    void showNext(DeblockType type, int id);
    /// The next new gun, else fort, that the player has not been told of; false when there is none.
    bool showNextNew(bool gunsToo);
    /// Closes on the next frame and runs the opener's call-back now.
    void finish();

    engine::ui::ImageView* icon = nullptr;
    engine::ui::ImageView* name = nullptr;
    engine::ui::ImageView* text = nullptr;
    engine::ui::ImageView* title = nullptr;
    engine::ui::Button* confirm = nullptr;
    bool finishing = false;
};
