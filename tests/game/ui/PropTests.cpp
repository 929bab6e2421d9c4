/*
 * Uses the four props in a running battle and checks what each does to the board, its HUD button,
 * its badges and the player's gold. A tap on a prop button spends an owned prop if there is one
 * and otherwise gold, and the trace tells which; the effect then runs on the board while the
 * button stays off for a time. Setup brings the battle past its countdown and silences the gun, so
 * damage to enemies can be put down to the props. Durations are checked by reading the state
 * shortly before and shortly after the expected end.
 */
#include "VeteranBattle.h"

#include "Gun.h"
#include "Sys.h"
#include "SysProps.h"

#include "engine/content/LabelAtlas.h"
#include "engine/content/Sprite.h"
#include "engine/ui/TextAtlas.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace uitest {
namespace {

class PropTest : public VeteranBattle {
protected:
    void SetUp() override
    {
        VeteranBattle::SetUp();
        // The props act on a running battle; its gun holds fire, so only the props touch the enemies.
        wait(5.1);
        ASSERT_TRUE(board()->isStarted());
        board()->getGun()->unscheduleAllCallbacks();
    }

    static int price(int id) { return Sys::getInstance()->getPropById(id)->price; }
    // Reaches an exact balance by adding the difference, which may be negative: going from 100 to
    // 30 adds -70.
    static void setGold(int gold) { profile()->addGold(gold - profile()->getGold()); }
    static engine::ui::Widget* countBadge(int id) { return hud()->getWidgetByName("propsNum" + std::to_string(id)); }
    static engine::ui::Widget* priceBadge(int id) { return hud()->getWidgetByName("propsNeedNum" + std::to_string(id)); }
    // Gives an empty string when the badge has no count label, so a missing label fails the
    // comparison instead of ending the run.
    static std::string countShown(int id)
    {
        auto* label = dynamic_cast<engine::LabelAtlas*>(countBadge(id)->getChildByTag(BoardView::kPropCountTag));
        return label ? label->getString() : std::string();
    }
    // Goes through the touch path, so a button that is switched off ignores it; onTouchProps
    // called directly does not pass that gate.
    static void tapProp(int id) { tap(hud()->propButton(id)); }
    /// Sprites on the effect layer that were not there before.
    static std::vector<engine::Node*> newEffects(const std::set<engine::Node*>& before)
    {
        std::vector<engine::Node*> added;
        for (engine::Node* child : board()->effectLayer->getChildren())
            if (!before.count(child))
                added.push_back(child);
        return added;
    }
};

constexpr engine::Vec2 kField{300, 800};

TEST_F(PropTest, TheShieldKeepsTheBaseWholeAndEnemyFireBurstsEightyPointsInFrontOfTheGun)
{
    profile()->addProps(PropAbsDfs, 1);
    tapProp(PropAbsDfs);
    EXPECT_TRUE(board()->absDefence);
    EXPECT_NE(board()->effectLayer->getChildByTag(BoardView::kShieldTag), nullptr);
    EXPECT_FALSE(hud()->propButton(PropAbsDfs)->isTouchEnabled());
    EXPECT_EQ(artOf(hud()->propButton(PropAbsDfs)), "props1no.png");
    EXPECT_EQ(trace.lines, std::vector<std::string>{"prop 1 stock"});

    // Straight above the gun, so the bursts move straight up.
    const engine::Vec2 gun = board()->getGun()->getPosition();
    TestEnemy* shooter = placeEnemy(gun + engine::Vec2(0, 600), 1000);
    // The snapshot already holds the shield, which keeps it out of the bursts counted below.
    std::set<engine::Node*> before;
    for (engine::Node* child : board()->effectLayer->getChildren())
        before.insert(child);
    shooter->fire(0);
    board()->hurt(500); // a boss's shell lands
    EXPECT_EQ(board()->hp, board()->maxHp);
    const std::vector<engine::Node*> bursts = newEffects(before);
    ASSERT_EQ(bursts.size(), 3u);
    for (engine::Node* burst : bursts) {
        // The bursts scatter around a point 80 above the gun, up to 35 either way. For a gun at
        // (320, 100) that is x from 285 to 355 and y from 145 to 215.
        const engine::Vec2 offset = burst->getPosition() - (gun + engine::Vec2(0, 80));
        EXPECT_LE(std::abs(offset.x), 35.0f);
        EXPECT_LE(std::abs(offset.y), 35.0f);
    }

    wait(10.5);
    EXPECT_TRUE(board()->absDefence) << "eleven seconds in all";
    wait(1);
    EXPECT_FALSE(board()->absDefence);
    EXPECT_EQ(board()->effectLayer->getChildByTag(BoardView::kShieldTag), nullptr);
    EXPECT_TRUE(hud()->propButton(PropAbsDfs)->isTouchEnabled());
    EXPECT_EQ(artOf(hud()->propButton(PropAbsDfs)), "props1.png");
    // The same kind of hit counts in full again once the shield is gone.
    board()->hurt(100);
    EXPECT_EQ(board()->hp, board()->maxHp - 100);
}

TEST_F(PropTest, ADoubleAttackBoughtWhileACratesRunsKeepsOneIndicatorAndRestartsTheSixSeconds)
{
    board()->beginGunDoubleAtk(); // a power crate arrived
    engine::Sprite* indicator = board()->doubleAtkEffect.get();
    ASSERT_NE(indicator, nullptr);
    wait(3);
    // Sixty ticks last six seconds, so after three about 30 are left. Being well below 60, they
    // make the restart visible.
    EXPECT_LT(board()->doubleAtkTicks, 40);
    // Exactly the price, so the balance must end at zero and the trace must say paid.
    setGold(price(PropDoubleAtk));
    tapProp(PropDoubleAtk);
    EXPECT_EQ(profile()->getGold(), 0);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"prop 2 paid"});
    EXPECT_EQ(board()->doubleAtkTicks, 60);
    // The same pointer as before the purchase: the running indicator is kept, not replaced by a
    // second one.
    EXPECT_EQ(board()->doubleAtkEffect.get(), indicator);
    int indicators = 0;
    for (engine::Node* child : board()->gunLayer->getChildren())
        indicators += child == indicator ? 1 : 0;
    EXPECT_EQ(indicators, 1);
    EXPECT_EQ(board()->gunLayer->getChildrenCount(), 2u) << "the gun and one indicator";

    engine::ui::Widget* widget = hud()->getWidgetByName("doubleAttack");
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(hud()->getWidgetByName("doubleAttackTitle")->isVisible());
    auto* seconds = dynamic_cast<engine::ui::TextAtlas*>(widget->getChildByTag(BoardView::kDoubleAttackTimeTag));
    ASSERT_NE(seconds, nullptr);
    // The HUD runs its own countdown of fifteen seconds, apart from the six the gun's doubled fire
    // lasts.
    EXPECT_EQ(seconds->getString(), "15");

    wait(5.8);
    // This is 8.8 s after the crate, so the effect can be alive only because the purchase
    // restarted it.
    EXPECT_NE(board()->doubleAtkEffect, nullptr);
    wait(0.5);
    EXPECT_EQ(board()->doubleAtkEffect, nullptr) << "the gun's doubled fire lasts six seconds";
    // 6.3 s after the purchase six whole seconds are gone: 15 - 6 = 9.
    EXPECT_EQ(seconds->getString(), "9");
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(hud()->propButton(PropDoubleAtk)->isTouchEnabled());
    wait(9);
    EXPECT_FALSE(widget->isVisible()) << "the HUD counts fifteen";
    EXPECT_TRUE(hud()->propButton(PropDoubleAtk)->isTouchEnabled());
}

TEST_F(PropTest, TheAirStrikeHurtsEachEnemyOnceWhereItsCirclesOverlap)
{
    // Between the first two circles of row 0, and where circles of rows 0 and 5 reach.
    const std::vector<engine::Vec2> spots = {{112, 311}, {450, 311}, {300, 1061}, {40, 700}};
    std::vector<TestEnemy*> enemies;
    // Health far above the strike's damage keeps the enemies alive, so a second hit would show as
    // twice the loss.
    for (engine::Vec2 at : spots)
        enemies.push_back(placeEnemy(at, 1000000));
    // Stands above the reach of the last row and must come through unhurt.
    TestEnemy* beyond = placeEnemy({300, 1250}, 1000000);
    profile()->addProps(PropInvincible, 1);
    tapProp(PropInvincible);
    EXPECT_EQ(board()->invincibleTicks, BoardView::kStrikeInvincibleTicks);
    // A lead of 0.3 s, six steps of 0.08 s and 0.2 s to spare, 0.98 s in all.
    wait(0.3 + 6 * 0.08 + 0.2);
    for (std::size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(enemies[i]->hp, 1000000 - BoardView::kStrikeDamage) << "spot " << i;
    EXPECT_EQ(beyond->hp, 1000000);
    // The record of enemies already hit has to be empty again when the strike is over.
    EXPECT_TRUE(board()->bombHitEnemies.empty());
    EXPECT_TRUE(hud()->propButton(PropInvincible)->isTouchEnabled());
    // Brings the time since the tap to 1.58 s, just past the end of the invincibility.
    wait(0.6);
    EXPECT_EQ(board()->invincibleTicks, 0) << "a second and a half of invincibility";
}

TEST_F(PropTest, TheLastOwnedPropSwitchesItsBadgeFromCountToPrice)
{
    profile()->addProps(PropDoubleAtk, 2);
    EXPECT_TRUE(countBadge(PropDoubleAtk)->isVisible());
    EXPECT_FALSE(priceBadge(PropDoubleAtk)->isVisible());
    EXPECT_EQ(countShown(PropDoubleAtk), "2");
    const int gold = profile()->getGold();
    tapProp(PropDoubleAtk);
    EXPECT_EQ(countShown(PropDoubleAtk), "1");
    EXPECT_TRUE(countBadge(PropDoubleAtk)->isVisible());
    // The button stays off while the HUD counts its fifteen seconds, so an earlier tap would be
    // lost.
    wait(15.5);
    tapProp(PropDoubleAtk);
    EXPECT_EQ(profile()->getPropsCnt(PropDoubleAtk), 0);
    EXPECT_FALSE(countBadge(PropDoubleAtk)->isVisible());
    EXPECT_TRUE(priceBadge(PropDoubleAtk)->isVisible());
    EXPECT_EQ(profile()->getGold(), gold) << "both came from stock";
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"prop 2 stock", "prop 2 stock"}));
}

TEST_F(PropTest, TheRepairRefillsTheBarOnceABattle)
{
    // Enough for two repairs, so the later refusal cannot come from a lack of gold.
    setGold(2 * price(PropFullHP));
    // Leaves about a quarter: of 1000 points 750 go and 250 stay, which puts the bar near 25
    // percent.
    board()->hurt(board()->maxHp * 3 / 4);
    EXPECT_NE(hud()->getChildByTag(BoardView::kHpWarningTag), nullptr);
    tapProp(PropFullHP);
    // Health is full at once, while the bar catches up slowly from where it stood.
    EXPECT_EQ(board()->hp, board()->maxHp);
    EXPECT_LT(hud()->getHpPercent(), 30) << "the bar climbs a percent every hundredth of a second";
    wait(0.5);
    // Half a second adds about 50 to the 25 percent, so the bar stands near 75.
    EXPECT_GT(hud()->getHpPercent(), 50);
    EXPECT_LT(hud()->getHpPercent(), 100);
    EXPECT_EQ(hud()->getChildByTag(BoardView::kHpWarningTag), nullptr);
    wait(0.5);
    EXPECT_FLOAT_EQ(hud()->getHpPercent(), 100);
    EXPECT_NE(hud()->getWidgetByName("hpBG")->getChildByTag(BoardView::kRefillFlashTag), nullptr);
    wait(1.1);
    EXPECT_EQ(hud()->getWidgetByName("hpBG")->getChildByTag(BoardView::kRefillFlashTag), nullptr);

    board()->hurt(400);
    const int gold = profile()->getGold();
    // Long enough to tell a once-a-battle limit from a mere waiting time.
    wait(30);
    hud()->onTouchProps(PropFullHP); // even past the button
    tapProp(PropFullHP);
    EXPECT_EQ(board()->hp, board()->maxHp - 400);
    EXPECT_EQ(profile()->getGold(), gold);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"prop 3 paid"});
    EXPECT_EQ(artOf(hud()->propButton(PropFullHP)), "props3no.png");
}

TEST_F(PropTest, WithoutStockOrGoldAPropDoesNothing)
{
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        // One coin short, the closest balance that must still be refused.
        setGold(price(id) - 1);
        tapProp(id);
        EXPECT_EQ(profile()->getGold(), price(id) - 1) << "no gold taken";
        EXPECT_TRUE(hud()->propButton(id)->isTouchEnabled());
        EXPECT_EQ(artOf(hud()->propButton(id)), "props" + std::to_string(id) + ".png");
    }
    EXPECT_FALSE(board()->absDefence);
    EXPECT_EQ(board()->doubleAtkTicks, 0);
    EXPECT_EQ(board()->invincibleTicks, 0);
    EXPECT_TRUE(trace.lines.empty());
    setGold(price(PropAbsDfs));
    tapProp(PropAbsDfs);
    EXPECT_EQ(profile()->getGold(), 0) << "the exact price pays";
    EXPECT_TRUE(board()->absDefence);
}

TEST_F(PropTest, NoPropIsTakenWhilePausedOrAfterTheBattle)
{
    profile()->addProps(PropAbsDfs, 1);
    hud()->setPlayPauseBtn(false, true);
    // Called directly, so the refusal has to come from the HUD's own check and not from a button
    // that is switched off.
    hud()->onTouchProps(PropAbsDfs);
    EXPECT_FALSE(board()->absDefence);
    // Play resumes first, which leaves the ended battle as the reason for the second refusal.
    hud()->setPlayPauseBtn(true, true);
    hud()->battleEnded = true;
    tapProp(PropAbsDfs);
    EXPECT_FALSE(board()->absDefence);
    EXPECT_EQ(profile()->getPropsCnt(PropAbsDfs), 1);
}

} // namespace
} // namespace uitest
