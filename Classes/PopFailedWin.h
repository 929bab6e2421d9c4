#pragma once

#include "PopBase.h"

/// The defeat window. Touched anywhere it leads back to the main menu with level selection open, to
/// try again; the equipment bar on it leads to the main menu alone.
class PopFailedWin : public PopBase {
public:
    static constexpr int kBarZOrder = 100;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopFailedWin* create(int sceneId);

    const char* className() const override { return "PopFailedWin"; }
    bool loadRes() override;
    /// The panel has flown out: back to the menus, level selection reopened.
    void btBackCallBack() override;

    /// A release anywhere on the window.
    void closeThisWin();
    /// The equipment bar's back action.
    void backBtnCallBack();

    int sceneId = 0;

protected:
    PopFailedWin() = default;
    bool init() override;

private:
    static void toMainMenu();
};
