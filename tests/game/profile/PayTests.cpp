/*
 * Places orders through Pay against stored profiles and checks what comes out: the return value,
 * the gold left, the order events and the calls to the host. The table tests restart the process
 * and store a new profile for each case, so no case sees the gold or levels of the one before. The
 * other tests check that gold stops at the limits of int and that a paid order changes the
 * profile.
 */
#include "Pay.h"

#include "ProfileFixture.h"

#include <climits>

namespace profile_test {
namespace {

using PayTest = ProfileTest;

// One order and everything it should cause. A refused order must leave the gold as it was and make
// no host call.
struct OrderCase {
    const char* what;
    int gold;
    int buyStars;
    PopBuyType type;
    int id;
    // For Props this is the number bought. For Gun and Skill it is the level the upgrade starts
    // from, and 0 unlocks a gun or a fort.
    int level;
    bool bought;
    int goldLeft;
    std::vector<HeardEvent> events;      // besides DC_Gold, which the profile sends on every deduction
    std::vector<std::string> hostCalls;  // payGold(amount, left, reason)
};

// Keeps only the order's outcome, in the order heard, so the tables need not list the gold events.
std::vector<HeardEvent> orderEvents(const std::vector<HeardEvent>& heard)
{
    std::vector<HeardEvent> out;
    for (const HeardEvent& e : heard)
        if (e.name == "OrderSuccess" || e.name == "OrderFailed")
            out.push_back(e);
    return out;
}

const HeardEvent kSuccess{"OrderSuccess", 0};
const HeardEvent kFailed{"OrderFailed", 0};

TEST_F(PayTest, OrderByGoldChargesAppliesAndAnnounces)
{
    // OrderFailed is sent only when the order has a price and the gold falls short; a bad id,
    // count or level, or too few stars, is refused without an event. 300000 * 8000 is 2400000000,
    // above INT_MAX, while 9999 * 8000 = 79992000 still fits. Unlocks cost stars, yet still report
    // a payGold of 0. A gun unlock reports reason 1, as props do, and a gun upgrade 5. Skill 2 at
    // level 1 pays entry 1, but ability 5 at level 1 pays entry 0, so its level 76 pays entry 75.
    const OrderCase cases[] = {
        {"3 props cost three prices", 30000, 0, PopBuyType::Props, 2, 3, true, 7500, {kSuccess}, {"payGold(22500,7500,1)"}},
        {"props, price equals gold", 5000, 0, PopBuyType::Props, 1, 1, true, 0, {kSuccess}, {"payGold(5000,0,1)"}},
        {"props, too little gold", 4999, 0, PopBuyType::Props, 1, 1, false, 4999, {kFailed}, {}},
        {"prop without record", 99999, 0, PopBuyType::Props, 5, 1, false, 99999, {}, {}},
        {"300000 props x 8000 would wrap", 100, 0, PopBuyType::Props, 4, 300000, false, 100, {}, {}},
        {"a negative count", 100, 0, PopBuyType::Props, 4, -5, false, 100, {}, {}},
        {"no props at all", 100, 0, PopBuyType::Props, 4, 0, false, 100, {}, {}},
        {"9999 props, the most one order takes", 79992000, 0, PopBuyType::Props, 4, 9999, true, 0, {kSuccess},
         {"payGold(79992000,0,1)"}},
        {"10000 props refused", 80000000, 0, PopBuyType::Props, 4, 10000, false, 80000000, {}, {}},
        {"locked gun with the stars", 10, 10, PopBuyType::Gun, 2, 0, true, 10, {kSuccess}, {"payGold(0,10,1)"}},
        {"locked gun without the stars", 9999, 9, PopBuyType::Gun, 2, 0, false, 9999, {}, {}},
        {"gun level 1 pays cost2", 1000, 0, PopBuyType::Gun, 1, 1, true, 1000 - gunCost(1, 2), {kSuccess}, {"payGold(120,880,5)"}},
        {"gun level 4 pays cost5", 1000, 0, PopBuyType::Gun, 3, 4, true, 1000 - gunCost(3, 5), {kSuccess}, {"payGold(350,650,5)"}},
        {"gun level 4, too little gold", 349, 0, PopBuyType::Gun, 3, 4, false, 349, {kFailed}, {}},
        {"gun level 5 refused", 9999, 0, PopBuyType::Gun, 1, 5, false, 9999, {}, {}},
        {"gun level -1 refused", 9999, 0, PopBuyType::Gun, 1, -1, false, 9999, {}, {}},
        {"gun without record", 9999, 99, PopBuyType::Gun, 7, 0, false, 9999, {}, {}},
        {"fort unlock with stars", 0, 5, PopBuyType::Fort, 2, 0, true, 0, {kSuccess}, {"payGold(0,0,2)"}},
        {"fort unlock without stars", 0, 4, PopBuyType::Fort, 2, 0, false, 0, {}, {}},
        {"fort with a level refused", 0, 99, PopBuyType::Fort, 2, 1, false, 0, {}, {}},
        {"fort without record", 0, 99, PopBuyType::Fort, kNoSuchFort, 0, false, 0, {}, {}},
        {"skill level 1 pays its entry 1", 5000, 0, PopBuyType::Skill, 2, 1, true, 5000 - skillCost(2, 2), {kSuccess}, {"payGold(2200,2800,7)"}},
        {"skill level 5 has no entry", 99999, 0, PopBuyType::Skill, 2, 5, false, 99999, {}, {}},
        {"skill, too little gold", 100, 0, PopBuyType::Skill, 1, 1, false, 100, {kFailed}, {}},
        {"skill level -1 refused", 99999, 0, PopBuyType::Skill, 1, -1, false, 99999, {}, {}},
        {"skill level 6 of a skill refused", 99999, 0, PopBuyType::Skill, 1, 6, false, 99999, {}, {}},
        {"fort limit level 1 pays entry 0", 5000, 0, PopBuyType::Skill, 5, 1, true, 0, {kSuccess}, {"payGold(5000,0,7)"}},
        {"fort limit level 6 pays entry 5", 100000, 0, PopBuyType::Skill, 5, 6, true, 0, {kSuccess}, {"payGold(100000,0,7)"}},
        {"fort limit level 76 pays entry 75", 100000, 0, PopBuyType::Skill, 5, 76, true, 0, {kSuccess}, {"payGold(100000,0,7)"}},
        {"fort limit level 77 refused", 999999, 0, PopBuyType::Skill, 5, 77, false, 999999, {}, {}},
        {"ability without record", 99999, 0, PopBuyType::Skill, 6, 1, false, 99999, {}, {}},
        {"unknown type", 99999, 0, static_cast<PopBuyType>(7), 1, 1, false, 99999, {}, {}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        restartProcess();
        storeProfile({{"gold", c.gold}, {"buyStars", c.buyStars}});
        // Cleared after the profile is stored, so that only what the order itself causes is
        // compared.
        heard.clear();
        host.calls.clear();
        EXPECT_EQ(Pay::orderByGold(c.type, c.id, c.level), c.bought);
        EXPECT_EQ(UserData::getInstance()->getGold(), c.goldLeft);
        EXPECT_EQ(orderEvents(heard), c.events);
        EXPECT_EQ(host.calls, c.hostCalls);
    }
}

TEST_F(PayTest, GoldNeverWrapsAndANegativeChargeIsRefused)
{
    storeProfile({{"gold", INT_MAX - 10}});
    UserData* user = UserData::getInstance();
    // Only 10 fits below INT_MAX, so the other 90 are dropped.
    user->addGold(100);
    EXPECT_EQ(user->getGold(), INT_MAX);
    EXPECT_EQ(heard.back(), (HeardEvent{"DC_Gold", 10})) << "the event tells what was really added";
    // Subtracting a negative amount would add gold, so the charge is refused even though the
    // player has plenty.
    EXPECT_FALSE(user->subGold(-5, Pay::kReasonBattleProp));
    EXPECT_EQ(user->getGold(), INT_MAX);
    EXPECT_TRUE(host.calls.empty());
    // Charging everything leaves 0, so adding INT_MIN lands exactly on the lowest int and the -1
    // after it has to stop there.
    ASSERT_TRUE(user->subGold(INT_MAX, Pay::kReasonBattleProp));
    user->addGold(INT_MIN);
    EXPECT_EQ(user->getGold(), INT_MIN);
    user->addGold(-1);
    EXPECT_EQ(user->getGold(), INT_MIN);
}

TEST_F(PayTest, ABoughtItemIsAppliedToTheProfile)
{
    // Enough gold and stars for every order below, so a failure points to how the item is applied
    // and not to its price.
    storeProfile({{"gold", 100000}, {"buyStars", 60}});
    UserData* user = UserData::getInstance();
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Props, 4, 3));
    EXPECT_EQ(user->getPropsCnt(4), 3);
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Gun, 6, 0));
    EXPECT_EQ(user->getGunLevel(6), 1);
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Gun, 6, 1));
    EXPECT_EQ(user->getGunLevel(6), 2);
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Fort, 8, 0));
    // The fort list counts from 0, so fort 8 is entry 7.
    EXPECT_EQ(user->getForts()[7], 1);
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Skill, 3, 1));
    EXPECT_EQ(user->getAbilitysById(3), 2);
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Skill, 5, 1));
    EXPECT_EQ(user->getAbilitysById(5), 2);
}

TEST_F(PayTest, FortLimitWindowBuysOneSlotWhenThePlayerCanPay)
{
    // In these cases the limit is the level of ability 5 plus 4: level 1 goes with limit 5, level
    // 75 with limit 79.
    struct Case {
        const char* what;
        int gold;
        int fortLimitLevel;
        int limit;
        // Empty when nothing is sold at this limit. At limit 80 that holds although the level is
        // 76, a level orderByGold still accepts.
        std::optional<int> price;
        bool mayBuild;
        int levelAfter;
    };
    // Ability 5 costs 5000, 10000, 20000, 50000, 80000, then 100000 per slot.
    const Case cases[] = {
        {"first extra slot", 5000, 1, 5, 5000, true, 2},
        {"third extra slot", 20000, 3, 7, 20000, true, 4},
        {"too little gold", 19999, 3, 7, 20000, false, 3},
        {"limit 79 still has a price", 100000, 75, 79, 100000, true, 76},
        {"above 79 nothing is sold", 999999, 76, 80, std::nullopt, false, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartProcess();
        // The fifth entry is ability 5, the one this window raises.
        storeProfile({{"gold", c.gold}, {"abilitys", list({1, 1, 1, 1, c.fortLimitLevel})}});
        // The price does not depend on the gold: with 19999 the third slot still shows 20000, and
        // only the purchase is refused, leaving the level at 3.
        EXPECT_EQ(Pay::fortLimitPrice(c.limit), c.price);
        EXPECT_EQ(Pay::buyFortLimit(c.limit), c.mayBuild);
        EXPECT_EQ(UserData::getInstance()->getAbilitysById(5), c.levelAfter);
    }
}

} // namespace
} // namespace profile_test
