#pragma once

#include "PopBase.h"

namespace engine::ui {
class ImageView;
}

/// The lucky wheel. The prize is drawn from the game's random numbers when the window is built (and
/// again whenever the spin count changes); a spin, free the first time and for gold after that, turns
/// the wheel for 5 s onto the prize and hands it to the prize window.
///
/// Once a spin is paid its prize is owed: closing the wheel mid-spin (its close button, the back key)
/// skips the rest of the turn and opens the prize window at once, and a wheel taken off the stage by a
/// scene change mid-spin queues the grant itself.
class PopLucky : public PopBase {
public:
    static constexpr float kSpinSeconds = 5;
    /// Whole turns before the wheel settles on the prize.
    static constexpr int kSpinTurns = 32;
    /// Every paid spin needs more gold than this, whatever it costs.
    static constexpr int kPaidSpinFloor = 2500;
    /// The spin action on the wheel.
    static constexpr int kSpinTag = 0x1c4;

    static constexpr int kGunPrize = 1;
    static constexpr int kFortPrize = 4;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopLucky* create();

    const char* className() const override { return "PopLucky"; }
    bool loadRes() override;
    /// The close fly-outs end here: mid-spin the prize window opens at once instead of losing the prize.
    void btBackCallBack() override;

    /// The prize a draw of random(1, 255) gives: 1 for a draw of 1, ..., 6 for 22 and above.
    static int prizeForDraw(int draw);
    /// Degrees (clockwise) past whole turns at which the wheel shows `prize` under the pointer.
    static float prizeRotation(int prize);
    /// The price of the spin after `spinCount` spins: free, then 2500, 5000, 8000 and 10000 from then on.
    static int spinPrice(int spinCount);
    /// Whether a player with `gold` may take the spin after `spinCount` spins.
    static bool canPay(int spinCount, long long gold);

    /// What a release of the wheel does: pay and turn, or refuse and stay as it was.
    void spin();
    bool isSpinning() const { return spinning; }

    /// 1 .. 6, drawn when the window is built.
    int prize = 0;
    /// The gun offered as prize 1 and the fort offered as prize 4.
    int prizeGun = 0;
    int prizeFort = 0;
    /// Spins done so far, from the profile.
    int spinCount = 0;
    /// "btnStart": the spin button and the wheel that turns.
    engine::ui::Widget* wheel = nullptr;

protected:
    PopLucky() = default;
    bool init() override;
    void onExit() override;

private:
    /// Draws the prize, shows the price of the next spin and puts the prize gun and fort on the wheel.
    void drawPrize();
    void showPrizeItems();
    void setReady(bool ready);
    /// The wheel has come to rest (or was stopped): the prize window takes over and the wheel closes.
    void finishSpin();

    engine::Node* startMark = nullptr;
    engine::ui::ImageView* gunImage = nullptr;
    engine::ui::ImageView* fortImage = nullptr;
    bool spinning = false;
};
