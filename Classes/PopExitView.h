#pragma once

#include "PopBase.h"

/// Confirms leaving the game (kind 1), quitting the battle (2) or restarting it (3).
class PopExitView : public PopBase {
public:
    static constexpr int kLeaveGame = 1;
    static constexpr int kQuitBattle = 2;
    static constexpr int kRestartBattle = 3;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kRestartCaption = "UI/PopExitView/font_img.png";

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopExitView* create(int exitKind);

    const char* className() const override { return "PopExitView"; }
    bool loadRes() override;

    /// Quitting or restarting: every window goes, the menu music starts, then the main menu comes (2)
    /// or the battle starts again (3).
    void BtnConfirm();

    int exitKind{};

protected:
    PopExitView() = default;
    bool init() override;
};
