#pragma once

#include <optional>

/// What a purchase buys; the numbers are the ones the windows pass.
enum class PopBuyType : int {
    Props = 3,
    Gun = 4,
    Fort = 5,
    Skill = 6,
};

/// The one rule through which gold earned in play is spent.
class Pay {
public:
    Pay() = delete;

    /// Spending reasons reported to the host with each deduction.
    static constexpr int kReasonPropsOrGunUnlock = 1;
    static constexpr int kReasonFortUnlock = 2;
    static constexpr int kReasonGunUpgrade = 5;
    static constexpr int kReasonAbilityUpgrade = 7;
    static constexpr int kReasonFortInBattle = 8;
    static constexpr int kReasonBattleProp = 9;

    /// Buys `level` props (1 .. 9999), the next level of a gun or ability, or a fort unlock. True when
    /// bought. Announces "OrderSuccess" or "OrderFailed" (too little gold); unknown ids, counts and levels
    /// out of range and missing stars return false without an event.
    static bool orderByGold(PopBuyType type, int id, int level);

    /// Price of one more fort slot for the fort-limit window, or none when the limit is above 79 (or the
    /// data has no price for it).
    static std::optional<int> fortLimitPrice(int currentLimit);
    /// The fort-limit window's confirm: buys one slot when the player can pay. True when the slot was
    /// bought and the new limit reaches `currentLimit`, i.e. the build that hit the limit may go on.
    static bool buyFortLimit(int currentLimit);
};
