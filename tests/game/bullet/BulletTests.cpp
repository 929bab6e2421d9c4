#include "../fort/FortFixture.h"

#include "Bullet.h"
#include "BulletElectric.h"
#include "BulletMissile.h"
#include "BulletNuclear.h"
#include "BulletPulse.h"
#include "Common.h"
#include "Forts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using fort_test::FortRecord;
using fort_test::FortTest;
using fort_test::StillEnemy;

using BulletTest = FortTest;

enum class Kind { Electric, Missile, Nuclear };

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Electric: return "electric";
    case Kind::Missile: return "missile";
    case Kind::Nuclear: return "nuclear";
    }
    return "";
}

/// A shot of `kind` fired from `from` at `target` as the forts fire them.
BulletBase* fireAt(Kind kind, engine::Vec2 from, Enemy* target, int atk, int splash)
{
    const engine::Vec2 towards = target->getPos();
    switch (kind) {
    case Kind::Electric: {
        BulletElectric* bolt = BulletElectric::create(7, from, towards);
        bolt->setBullet(atk, 5, 2000, splash, target);
        bolt->start();
        return bolt;
    }
    case Kind::Missile: {
        BulletMissile* missile = BulletMissile::create(3, from, towards);
        missile->setBullet(atk, 5, 800, splash, target);
        missile->start();
        return missile;
    }
    case Kind::Nuclear: {
        BulletNuclear* shell = BulletNuclear::create(9, 1, from, towards);
        shell->setBullet(atk, 5, 1000, splash, target);
        shell->start();
        return shell;
    }
    }
    return nullptr;
}

int countFrame(engine::Node* layer, const std::string& name)
{
    int n = 0;
    for (engine::Node* child : layer->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->findSpriteFrame(name)))
            ++n;
    return n;
}

/// Ticks until the board has no shot left (at most `seconds`), so the impact effects are still there.
void runUntilNoShots(float seconds)
{
    MapBoard* board = MapBoard::getInstance();
    for (float t = 0; t < seconds && !board->bullets.empty(); t += 0.01f)
        engine::Director::getInstance()->tick(0.01f);
}

TEST_F(BulletTest, AShotAimedByAngleFliesFarWithPiTakenAs314)
{
    const engine::Vec2 start{100, 100};
    const engine::Vec2 up = BulletBase::endPointFor(start, 0);
    EXPECT_FLOAT_EQ(up.x, 100);
    EXPECT_FLOAT_EQ(up.y, 1876);

    const engine::Vec2 right = BulletBase::endPointFor(start, 90);
    EXPECT_NEAR(right.x, 1876, 0.01);
    // With pi as 3.14 the 90 degrees fall short of a right angle by about 0.046 degrees.
    EXPECT_NEAR(right.y, 101.414, 0.01);

    const engine::Vec2 down = BulletBase::endPointFor(start, 180);
    EXPECT_NEAR(down.x, 102.829, 0.01);
    EXPECT_NEAR(down.y, -1676, 0.01);

    startBattle();
    engine::RefPtr<Bullet> bullet(Bullet::create(1, start, 90));
    EXPECT_EQ(bullet->getEndPos(), right);
}

TEST_F(BulletTest, AStraightShotHitsTheFirstLiveEnemyOnItsWayAndSplashesWhenItMay)
{
    struct Case {
        int splash;
        int firstLoss;
        int secondLoss;
    };
    for (Case c : {Case{0, 50, 0}, Case{60, 50, 50}}) {
        SCOPED_TRACE(c.splash);
        MapBoard* board = startBattle();
        StillEnemy* dead = addEnemy({300, 500});
        dead->isDead = true;
        StillEnemy* first = addEnemy({300, 500});
        StillEnemy* second = addEnemy({310, 500});
        StillEnemy* aside = addEnemy({500, 500});
        Bullet* bullet = Bullet::create(1, {300, 300}, 0);
        bullet->setBullet(50, 5, 1000, c.splash);
        bullet->start();
        EXPECT_TRUE(board->bullets.contains(bullet));
        EXPECT_EQ(bullet->getParent(), board->effectLayer);
        runUntilNoShots(1.0f);
        EXPECT_EQ(countFrame(board->effectLayer, "bullet_1_hit_1.png"), 5) << "the hit burst";
        run(0.5f);
        EXPECT_EQ(dead->hp, 1000);
        EXPECT_EQ(first->hp, 1000 - c.firstLoss);
        EXPECT_EQ(second->hp, 1000 - c.secondLoss);
        EXPECT_EQ(aside->hp, 1000);
        EXPECT_TRUE(board->bullets.empty());
    }

    MapBoard* board = startBattle();
    Bullet* miss = Bullet::create(1, {300, 300}, 0);
    miss->setBullet(50, 5, 2000, 0);
    miss->start();
    run(0.8f);
    EXPECT_TRUE(board->bullets.contains(miss)) << "still on its way to the end point";
    run(0.2f);
    EXPECT_TRUE(board->bullets.empty()) << "gone at the end of its flight";
}

TEST_F(BulletTest, APulseFortFiresFourWaysWhateverSetItOff)
{
    writeFortRecord(6, FortRecord{.freq = 60, .atk1 = 10, .raduis = 100});
    MapBoard* board = startBattle();
    buildFort(27, 6);
    addEnemy(MapGrid::centreOf(27) + engine::Vec2(50, 50));
    run(1.02f);
    ASSERT_EQ(board->bullets.size(), 4u);
    const engine::Vec2 expected[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        BulletBase* pulse = board->bullets.at(i);
        const engine::Vec2 way = pulse->getEndPos() - pulse->getStartPos();
        EXPECT_NEAR(way.x / BulletBase::kRange, expected[i].x, 0.01);
        EXPECT_NEAR(way.y / BulletBase::kRange, expected[i].y, 0.01);
        EXPECT_EQ(pulse->getAtk(), 10);
        EXPECT_EQ(pulse->getHitRadius(), 70);
        EXPECT_EQ(pulse->getSpeed(), 900);
        EXPECT_EQ(pulse->getStartPos(), board->bullets.at(0)->getStartPos()) << "all from one point";
    }
}

TEST_F(BulletTest, APulsePassesThroughSoldiersOnceEachAndStopsAtTheFirstVehicle)
{
    MapBoard* board = startBattle();
    StillEnemy* soldiers[] = {addEnemy({200, 300}, 1000, 20, true), addEnemy({300, 300}, 5, 20, true),
                              addEnemy({400, 300}, 1000, 20, true)};
    StillEnemy* jeep = addEnemy({550, 300});
    StillEnemy* behind = addEnemy({650, 300}, 1000, 20, true);
    engine::RefPtr<BulletPulse> pulse(BulletPulse::create(7, {100, 300}, 90));
    pulse->setBullet(10, 70, 900);
    pulse->start();
    run(1.0f);
    EXPECT_EQ(soldiers[0]->hp, 990);
    EXPECT_TRUE(soldiers[1]->isDead) << "killed in passing";
    EXPECT_EQ(soldiers[2]->hp, 990);
    EXPECT_EQ(jeep->hp, 990);
    EXPECT_EQ(behind->hp, 1000);
    EXPECT_TRUE(board->bullets.empty());
    EXPECT_EQ(pulse->getHitList().size(), 3u) << "the dead soldier is not kept";
}

TEST_F(BulletTest, AMissileTurnsTwentyDegreesAStepThroughTheLargerAngle)
{
    startBattle();
    const engine::Vec2 start{300, 600};
    const float h = 80 * 0.017453292f;
    StillEnemy* below = addEnemy({300, 200});
    BulletMissile* missile = BulletMissile::create(3, start, start + engine::Vec2(std::sin(h), std::cos(h)) * 100);
    ASSERT_NEAR(missile->getHeading(), 80, 0.01);
    missile->setBullet(10, 5, 800, 0, below);
    EXPECT_NE(missile->getEndPos(), below->getPos()) << "the end point waits for the first step";
    missile->start();
    ASSERT_NEAR(getAngle(start, below->getPos()), -180, 0.01);
    // Plain subtraction: -180 - 80 = -260, so the missile turns left through 260 degrees, not right
    // through 100.
    for (float expected : {60.0f, 40.0f, 20.0f, 0.0f}) {
        missile->updatePos(0.02f);
        EXPECT_NEAR(missile->getHeading(), expected, 0.01);
        EXPECT_NEAR(missile->getRotation(), expected, 0.01);
    }
    EXPECT_EQ(missile->getEndPos(), below->getPos());
}

TEST_F(BulletTest, TheHeldTargetTakesItsShareAndTheOthersAroundTheirs)
{
    struct Case {
        Kind kind;
        int splash;
        int targetLoss;
        int nearLoss;
    };
    for (Case c : {Case{Kind::Electric, 60, 120, 80}, Case{Kind::Nuclear, 60, 120, 80}, Case{Kind::Missile, 60, 100, 30},
                   Case{Kind::Electric, 0, 100, 0}, Case{Kind::Nuclear, 0, 100, 0}, Case{Kind::Missile, 0, 100, 0}}) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " splash " + std::to_string(c.splash));
        MapBoard* board = startBattle();
        StillEnemy* target = addEnemy({300, 800});
        StillEnemy* near = addEnemy({370, 800});  // within 60 + 20 of the impact
        StillEnemy* far = addEnemy({300, 1000}); // 200 away
        fireAt(c.kind, {300, 400}, target, 100, c.splash);
        EXPECT_EQ(board->bullets.size(), 1u);
        run(2.0f);
        EXPECT_EQ(target->hp, 1000 - c.targetLoss);
        EXPECT_EQ(near->hp, 1000 - c.nearLoss);
        EXPECT_EQ(far->hp, 1000);
        EXPECT_TRUE(board->bullets.empty());
    }
}

TEST_F(BulletTest, NoDamageWhenTheTargetDiedBeforeImpactButTheImpactStillShows)
{
    for (Kind kind : {Kind::Electric, Kind::Missile, Kind::Nuclear}) {
        SCOPED_TRACE(nameOf(kind));
        MapBoard* board = startBattle();
        StillEnemy* target = addEnemy({300, 800});
        StillEnemy* near = addEnemy({330, 800});
        BulletBase* shot = fireAt(kind, {300, 200}, target, 100, 60);
        engine::RefPtr<BulletBase> held(shot);
        run(0.1f);
        // Dead without its own explosion, so what shows is the shot's.
        target->isDead = true;
        runUntilNoShots(2.0f);
        EXPECT_EQ(target->hp, 1000);
        EXPECT_EQ(near->hp, 1000);
        EXPECT_TRUE(board->bullets.empty());
        if (kind == Kind::Electric) {
            EXPECT_EQ(countFrame(board->effectLayer, "fort_hit_7_1.png"), 1);
        } else {
            EXPECT_EQ(soundCount(9), 1) << "the explosion";
        }
        EXPECT_LE(held->getPosition().distance({300, 800}), 25) << "it went to where the target was";
        held.reset();
        restartProcess();
    }
}

TEST_F(BulletTest, ADeathThatBringsNewEnemiesDoesNotUpsetTheAreaDamage)
{
    MapBoard* board = startBattle();
    StillEnemy* target = addEnemy({300, 800});
    StillEnemy* carrier = addEnemy({320, 800}, 10);
    StillEnemy* after = addEnemy({340, 800});
    carrier->onRemove = [] {
        // Enough newcomers to make the list grow its storage while the damage loop runs.
        for (int i = 0; i < 64; ++i)
            addEnemy({330, 800});
    };
    fireAt(Kind::Nuclear, {300, 400}, target, 100, 60);
    runUntilNoShots(2.0f);
    EXPECT_EQ(target->hp, 880);
    EXPECT_TRUE(carrier->isDead);
    EXPECT_EQ(after->hp, 920) << "hurt although the list changed under the loop";
    ASSERT_EQ(board->enemies.size(), 67u);
    EXPECT_EQ(board->enemies.at(66)->hp, 1000) << "newcomers arrived after the blast";
}

TEST_F(BulletTest, TheBoltStrikesWhereItsTargetStoodWhenFired)
{
    MapBoard* board = startBattle();
    StillEnemy* target = addEnemy({300, 800});
    fireAt(Kind::Electric, {300, 400}, target, 100, 30);
    target->setPosition({500, 800});
    run(1.0f);
    EXPECT_EQ(target->hp, 1000) << "the target stepped out of the strike";
    EXPECT_TRUE(board->bullets.empty());
}

TEST_F(BulletTest, TwoExplosionsWithinASecondPlayOneSound)
{
    MapBoard* board = startBattle();
    StillEnemy* a = addEnemy({200, 700});
    StillEnemy* b = addEnemy({400, 700});
    fireAt(Kind::Missile, {200, 300}, a, 10, 0);
    fireAt(Kind::Missile, {400, 300}, b, 10, 0);
    runUntilNoShots(1.0f);
    ASSERT_EQ(a->hp, 990);
    ASSERT_EQ(b->hp, 990);
    EXPECT_EQ(countFrame(board->effectLayer, "effect_die_xpl_1.png") + countFrame(board->effectLayer, "effect_die_xpl_2.png"), 2)
        << "both explosions show";
    EXPECT_EQ(soundCount(9), 1);
    EXPECT_EQ(board->getBombLimit(), 10);

    board->setBombLimit(0); // what the battle clock does ten ticks later
    fireAt(Kind::Missile, {200, 300}, a, 10, 0);
    run(1.0f);
    EXPECT_EQ(soundCount(9), 2);
}

TEST_F(BulletTest, DemonstrationShotsStayInTheirNodeAndHurtNobody)
{
    MapBoard* board = startBattle();
    StillEnemy* inTheWay = addEnemy({37, 80});
    for (int type : {1, 3, 5, 6, 7, 8}) {
        SCOPED_TRACE(type);
        writeFortRecord(type, FortRecord{.freq = 60});
        Fort* fort = Forts::create(type, 1);
        fort->setPosition({37, 37});
        board->groundLayer->addChild(fort);
        fort->demoFire(0);
        run(0.5f);
        EXPECT_TRUE(board->bullets.empty());
        run(2.5f);
        EXPECT_EQ(inTheWay->hp, 1000);
        fort->removeFromParent();
    }
}

} // namespace
