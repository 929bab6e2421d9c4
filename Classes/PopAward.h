#pragma once

#include "ChannelData.h"
#include "PopBase.h"

#include <cstdint>

/// The prize the lucky wheel gave. Confirming it queues the grant on the deferred channel; the window
/// closes and the wheel opens again when the "OrderSuccess" that follows the grant arrives.
///
/// The prize is granted exactly once, however the window goes: the back key takes it as the confirm
/// button does, and a window closed or taken off the stage before it was confirmed queues the grant.
class PopAward : public PopBase {
public:
    /// One deferred message that grants a prize.
    struct Grant {
        ChannelDataType type;
        std::intptr_t value;
    };

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopAward* create(int prize, int prizeGun, int prizeFort);

    const char* className() const override { return "PopAward"; }
    bool loadRes() override;
    /// The back key takes the prize.
    void btBackCallBack() override;

    /// The release of "btnConfirm": the grant, a save and "OrderSuccess" go on the channel, once.
    void confirm();
    bool isGranted() const { return granted; }

    /// The message that grants `prize` (1 .. 6; anything else grants prize 6).
    static Grant grantOf(int prize, int prizeGun, int prizeFort);
    /// Queues the grant and a save request; with `announce`, then an event request for "OrderSuccess".
    static void queueGrant(int prize, int prizeGun, int prizeFort, bool announce);

    int prize = 0;
    int prizeGun = 0;
    int prizeFort = 0;

protected:
    PopAward() = default;
    bool init() override;
    void onExit() override;

private:
    /// "OrderSuccess" or "OrderFailed" arrived: the window goes and the wheel comes back.
    void onOrderDone();
    bool showPrize();

    engine::ui::Widget* confirmButton = nullptr;
    bool granted = false;
};
