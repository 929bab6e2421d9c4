/*
 * Spends the player's gold on props, guns, forts and abilities. orderByGold picks a buy function
 * by type; that function looks the item up in Sys, checks the request, settles the cost and hands
 * it to charge. charge takes the gold, applies the purchase and dispatches the outcome, so a
 * request refused earlier sends no event. The fort limit is bought as an ability, after its price
 * has been compared with the gold held.
 */
#include "Pay.h"

#include "GameEvent.h"
#include "Sys.h"
#include "UserData.h"

#include <climits>
#include <vector>

namespace {

constexpr int kMaxGunUpgradeFrom = 4;
constexpr int kFortLimitAbility = 5;
constexpr int kMaxFortLimitLevel = 76;
constexpr int kMaxFortLimitWithPrice = 79;
constexpr int kSlotsBeforeAbility = 4;
// The most props one order may buy: the host's prop grants carry the count in four digits.
constexpr int kMaxPropsPerOrder = 9999;

// An index outside the table gives no value, which the callers treat as a refusal rather than a
// price of 0.
std::optional<int> costAt(const std::vector<int>& costs, int index)
{
    if (index < 0 || index >= static_cast<int>(costs.size()))
        return std::nullopt;
    return costs[static_cast<std::size_t>(index)];
}

/// Charges the cost; on success applies the purchase. Either way the outcome is announced. A cost past
/// what gold can hold is one nobody can pay.
template <class Apply>
bool charge(long long cost, int reason, Apply apply)
{
    // The range is tested before the cast to int: 9999 props at 300000 each cost 2999700000, which
    // an int cannot hold.
    const bool payable = cost >= 0 && cost <= INT_MAX;
    if (!payable || !UserData::getInstance()->subGold(static_cast<int>(cost), reason)) {
        GameEvent::dispatch(GameEvent::OrderFailed, 0);
        return false;
    }
    // The purchase is applied before the event goes out, so a listener called by the dispatch runs
    // after the change.
    apply();
    GameEvent::dispatch(GameEvent::OrderSuccess, 0);
    return true;
}

bool buyProps(int id, int count)
{
    const SysProps* props = Sys::getInstance()->getPropById(id);
    if (!props || count < 1 || count > kMaxPropsPerOrder)
        return false;
    return charge(static_cast<long long>(count) * props->price, Pay::kReasonPropsOrGunUnlock,
                  [&] { UserData::getInstance()->addProps(id, count); });
}

bool buyGun(int id, int level)
{
    const SysGun* gun = Sys::getInstance()->getGunById(id);
    if (!gun)
        return false;
    UserData* user = UserData::getInstance();
    std::optional<int> cost;
    int reason = Pay::kReasonGunUpgrade;
    // Level 0 is an unlock, gated by stars and costing 0; it still goes through charge so that the
    // outcome is announced.
    if (level == 0) {
        if (user->getStars() < gun->unlockStar)
            return false;
        cost = 0;
        reason = Pay::kReasonPropsOrGunUnlock;
    } else if (level >= 1 && level <= kMaxGunUpgradeFrom) {
        // Levels 1 to 4 read the entry of the same index; any other level leaves cost empty and is
        // refused below.
        cost = costAt(gun->costs, level);
    }
    if (!cost)
        return false;
    return charge(*cost, reason, [&] { user->addGuns(id, false); });
}

bool buyFort(int id, int level)
{
    const SysFort* fort = Sys::getInstance()->getFortById(id);
    UserData* user = UserData::getInstance();
    if (!fort || level != 0 || user->getStars() < fort->unlockStar)
        return false;
    return charge(0, Pay::kReasonFortUnlock, [&] { user->addForts(id); });
}

bool buyAbility(int id, int level)
{
    const SysAbility* ability = Sys::getInstance()->getAbilityById(id);
    if (!ability || level == -1)
        return false;
    int index = 0;
    // Above level 5 only ability 5 can go on, up to level 76, and it reads the entry before its
    // level: level 10 reads costs[9].
    if (level > 5) {
        if (id != kFortLimitAbility || level > kMaxFortLimitLevel)
            return false;
        index = level - 1;
    } else {
        // Ability 5 is shifted by one here too: its level 1 reads costs[0], while another ability
        // at level 1 reads costs[1]. Its level 0 gives index -1, which costAt refuses.
        index = id == kFortLimitAbility ? level - 1 : level;
    }
    std::optional<int> cost = costAt(ability->costs, index);
    if (!cost)
        return false;
    return charge(*cost, Pay::kReasonAbilityUpgrade, [&] { UserData::getInstance()->addAbilitys(id, false); });
}

} // namespace

bool Pay::orderByGold(PopBuyType type, int id, int level)
{
    switch (type) {
    case PopBuyType::Props: return buyProps(id, level);
    case PopBuyType::Gun: return buyGun(id, level);
    case PopBuyType::Fort: return buyFort(id, level);
    case PopBuyType::Skill: return buyAbility(id, level);
    }
    return false;
}

std::optional<int> Pay::fortLimitPrice(int currentLimit)
{
    if (currentLimit > kMaxFortLimitWithPrice)
        return std::nullopt;
    const SysAbility* ability = Sys::getInstance()->getAbilityById(kFortLimitAbility);
    // This must stay the entry that buyAbility charges: limit 10 reads costs[5] here, and
    // buyFortLimit orders it as level 6, whose index is also 5.
    return ability ? costAt(ability->costs, currentLimit - 5) : std::nullopt;
}

bool Pay::buyFortLimit(int currentLimit)
{
    std::optional<int> price = fortLimitPrice(currentLimit);
    UserData* user = UserData::getInstance();
    // Too little gold ends here, before charge, so no OrderFailed event is sent in this case.
    if (!price || user->getGold() < *price)
        return false;
    if (!orderByGold(PopBuyType::Skill, kFortLimitAbility, currentLimit - kSlotsBeforeAbility))
        return false;
    return user->getAbilitysById(kFortLimitAbility) + kSlotsBeforeAbility >= currentLimit;
}
