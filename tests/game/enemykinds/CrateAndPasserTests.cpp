/*
 * Covers supply crates, which fall by parachute and give their effect when shot, and scouts, which
 * cross the board and leave. A crate starts in the air layer, moves to the ground layer on landing
 * and, if it carries something, travels to the gun after being destroyed. Its effects come at
 * different moments: repair restores the base at the hit, while the health bar and the double
 * attack wait for the arrival. The tests tick to just before and just after such a moment to pin
 * it down.
 */
#include "KindsFixture.h"

#include "EnemyScout.h"
#include "EnemySupply.h"
#include "Gun.h"

namespace kinds_test {
namespace {

using CrateTest = KindsTest;
using PasserTest = KindsTest;

// Row 3, column 3 of the eight-column board: 3 * 8 + 3.
constexpr int kLandingCell = 27;

engine::RefPtr<EnemySupply> dropCrate(int id)
{
    auto crate = make<EnemySupply>(id);
    // The crate starts 300 points above its cell and takes four seconds to land, an average of 75
    // points a second. A battle must be open already.
    crate->startDrop(MapGrid::centreOf(kLandingCell) + engine::Vec2(0, 300), kLandingCell);
    return crate;
}

TEST_F(CrateTest, OnlyTheEmptyCrateKeepsItsParachuteOnTheGround)
{
    struct Case {
        int id;
        bool keepsParachute;
    };
    for (const Case c : {Case{38, true}, Case{43, false}, Case{44, false}}) {
        SCOPED_TRACE("crate " + std::to_string(c.id));
        openBattle({});
        addImageFile("res/parachute.png");
        auto crate = dropCrate(c.id);
        ASSERT_NE(crate->getParachute(), nullptr);
        EXPECT_TRUE(board()->enemies.contains(crate.get())) << "a target while it falls";
        EXPECT_FALSE(crate->isCounted);
        // Ticks 39 and 41 lie on either side of the landing at four seconds.
        ticks(39);
        EXPECT_EQ(crate->getParent(), board()->airLayer) << "four seconds of fall";
        ticks(2);
        EXPECT_EQ(crate->getParent(), board()->groundLayer);
        EXPECT_EQ(crate->getPosition(), centre(kLandingCell));
        EXPECT_EQ(crate->getParachute() != nullptr, c.keepsParachute);
        if (c.keepsParachute) {
            EXPECT_EQ(crate->getParachute()->getParent(), crate->getBody());
        }
        ticks(30);
        EXPECT_FALSE(crate->isDead) << "it waits on the ground";
    }
}

TEST_F(CrateTest, RepairCrateRestoresTheBaseBeforeItReachesTheGunAndTheBarFillsWhenItArrives)
{
    openBattle({});
    auto crate = dropCrate(44);
    ticks(5);
    // Base and bar are lowered separately, so the test can tell when each of them is refilled.
    board()->hp = 100;
    hud()->RefreshHp(10);
    const int gold = UserData::getInstance()->getGold();
    EXPECT_TRUE(crate->hurt(crate->hp));
    EXPECT_EQ(board()->hp, board()->maxHp) << "at once";
    EXPECT_TRUE(crate->isDead);
    ASSERT_NE(crate->getParent(), nullptr) << "still on its way to the gun";
    // With 14 ticks the crate is still 0.1 s short of its 1.5 s journey; the two ticks after that
    // take it past the end.
    ticks(14);
    EXPECT_NE(crate->getParent(), nullptr);
    EXPECT_FLOAT_EQ(hud()->getHpPercent(), 10) << "the bar waits for the crate";
    ticks(2);
    EXPECT_EQ(crate->getParent(), nullptr) << "collected after 1.5 s";
    EXPECT_LT(hud()->getHpPercent(), 100) << "a percent every hundredth of a second";
    // Climbing from 10 to 100 takes 90 steps of 0.01 s, or 0.9 s, which fits into these ten ticks
    // together with the tick already past.
    ticks(10);
    EXPECT_FLOAT_EQ(hud()->getHpPercent(), 100);
    EXPECT_EQ(UserData::getInstance()->getGold(), gold) << "crates pay nothing";
    EXPECT_EQ(board()->killCount, 0);
}

TEST_F(CrateTest, PowerCrateStartsTheDoubleAttackWhenItArrivesAtTheGun)
{
    openBattle({});
    auto crate = dropCrate(43);
    // The crate has landed by 4.1 s, so this one is shot on the ground, unlike the repair crate
    // above.
    ticks(41);
    crate->hurt(crate->hp);
    EXPECT_EQ(board()->doubleAtkTicks, 0);
    ticks(14);
    EXPECT_EQ(board()->doubleAtkTicks, 0) << "not before it has arrived";
    EXPECT_EQ(board()->doubleAtkEffect, nullptr);
    ticks(2);
    EXPECT_EQ(crate->getParent(), nullptr);
    EXPECT_EQ(board()->doubleAtkTicks, 60);
    ASSERT_NE(board()->doubleAtkEffect, nullptr);
    // The indicator is a sibling of the gun and not its child, so it does not depend on the gun
    // that was in place when the crate arrived.
    EXPECT_EQ(board()->doubleAtkEffect->getParent(), board()->getGun()->getParent()) << "on the gun's holder";
    EXPECT_EQ(board()->doubleAtkEffect->getPosition(), board()->getGun()->getPosition());
    EXPECT_EQ(board()->getGun()->getColor(), engine::Color3B::RED);

    // A switched gun leaves the indicator showing for the rest of the double attack.
    board()->setValidGuns(2);
    EXPECT_EQ(board()->getGun()->getId(), 2);
    EXPECT_EQ(board()->doubleAtkEffect->getParent(), board()->gunLayer);
    EXPECT_EQ(board()->doubleAtkEffect->getNumberOfRunningActions(), 1u) << "still pulsing";
}

TEST_F(CrateTest, EmptyCrateShotWhileFallingLeavesTheAirAndHoldsNoWave)
{
    openBattle({});
    auto crate = dropCrate(38);
    ticks(10);
    // One point is enough to destroy this crate. With no cargo to deliver, it leaves the scene
    // within the call.
    EXPECT_TRUE(crate->hurt(1));
    EXPECT_EQ(crate->getParent(), nullptr);
    EXPECT_EQ(board()->airLayer->getChildrenCount(), 0u);
    // The fall would have ended at four seconds; waiting until the sixth shows that no landing is
    // still pending.
    ticks(50);
    EXPECT_EQ(crate->getParent(), nullptr) << "it does not land afterwards";
}

TEST_F(PasserTest, UnshotPasserLeavesAfter825PointsAndPaysNothing)
{
    struct Case {
        int lane;
        Direction direction;
        float dx;
    };
    // Cell 24 is the left end of row 3 and cell 31 the right end, so the same distance is covered
    // with opposite signs.
    for (const Case c : {Case{3 * 8, Right, 825}, Case{3 * 8 + 7, Left, -825}}) {
        SCOPED_TRACE("entering cell " + std::to_string(c.lane));
        Record r;
        r.speed = 300;
        writeEnemy(15, r);
        openBattle({});
        auto scout = make<EnemyScout>(15);
        scout->start(c.lane, c.direction);
        ASSERT_EQ(scout->getParent(), board()->airLayer);
        const int gold = UserData::getInstance()->getGold();
        ticksUntil([&] { return scout->isEscaped; }, 100);
        EXPECT_TRUE(scout->isEscaped);
        // Escaping and dying are separate states: a scout that got away is not dead and counts as
        // no kill.
        EXPECT_FALSE(scout->isDead);
        EXPECT_EQ(scout->getParent(), nullptr);
        EXPECT_FLOAT_EQ(scout->getPositionX(), centre(c.lane).x + c.dx);
        EXPECT_EQ(UserData::getInstance()->getGold(), gold);
        EXPECT_EQ(board()->killCount, 0);
    }
}

TEST_F(PasserTest, PassersTakeOnlyTheSideLanes)
{
    openBattle({});
    auto scout = make<EnemyScout>(15);
    // Heading down from the top row is no side lane, so the scout joins neither the scene nor the
    // targets.
    scout->start(2, Down);
    EXPECT_EQ(scout->getParent(), nullptr);
    EXPECT_FALSE(board()->enemies.contains(scout.get()));
}

} // namespace
} // namespace kinds_test
