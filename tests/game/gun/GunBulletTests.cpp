/*
 * Flies the grenade, sonic and particle shots across a test board and compares enemy hit points,
 * hit lists and effects after measured stretches of time. A shot is created, given attack, hit
 * radius, speed and splash radius by setBullet, then started; angle 0 sends it straight up.
 * Starting it puts it among the board's bullets, and its absence from that list later is how the
 * tests see that it has ended. Demonstration shots take another way: they are added to a parent
 * first and stay out of the board's list.
 */
#include "GunFixture.h"

#include "GunBulletGrenade.h"
#include "GunBulletParticle.h"
#include "GunBulletSonic.h"
#include "UIGlobal.h"

#include <gtest/gtest.h>

namespace {

using fort_test::StillEnemy;
using gun_test::GunTest;

using GunBulletTest = GunTest;

/// Any non-null value stands for the upgrade screen; the shots only ask whether there is one.
class UpgradeScreenShown {
public:
    UpgradeScreenShown() { UIGlobal::strengthenView = reinterpret_cast<StrengThenView*>(&_stand); }
    ~UpgradeScreenShown() { UIGlobal::strengthenView = nullptr; }
    // A copy would clear the global pointer when it died, while the first guard still needed it
    // set.
    UpgradeScreenShown(const UpgradeScreenShown&) = delete;
    UpgradeScreenShown& operator=(const UpgradeScreenShown&) = delete;

private:
    int _stand = 0;
};

// Counts only direct children that show the first explosion frame at this moment, so it has to be
// called before the animation moves on.
int explosionsOn(engine::Node* layer)
{
    int n = 0;
    engine::SpriteFrame* first = engine::SpriteFrameCache::getInstance()->findSpriteFrame("effect_die_xpl_1.png");
    for (engine::Node* child : layer->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->isFrameDisplayed(first))
            ++n;
    return n;
}

TEST_F(GunBulletTest, AGrenadeBurstsOnTheFirstLiveEnemyAndSplashesItsFullAttack)
{
    struct Case {
        int splash;
        int touchedHp;
        int neighbourHp;
        int farHp;
    };
    // The neighbour stands 90 points from the burst: inside 80 plus its radius of 20.
    for (Case c : {Case{0, 950, 1000, 1000}, Case{80, 950, 950, 1000}}) {
        SCOPED_TRACE(c.splash);
        MapBoard* board = startBattle();
        StillEnemy* dead = addEnemy({300, 400});
        dead->isDead = true;
        StillEnemy* touched = addEnemy({300, 420});
        StillEnemy* neighbour = addEnemy({390, 400});
        // At least 120 points from the grenade's path, beyond the 80 plus 20 that the splash
        // reaches.
        StillEnemy* far = addEnemy({420, 400});
        GunBulletGrenade* grenade = GunBulletGrenade::create(4, {300, 300}, 0);
        grenade->setBullet(50, 40, 2000, c.splash);
        grenade->start();
        EXPECT_EQ(grenade->getParent(), board->effectLayer);
        // Stopping as soon as the shot is gone keeps the explosion on its first frame for the
        // count below. Each pass covers 20 points at speed 2000.
        for (int i = 0; i < 20 && !board->bullets.empty(); ++i)
            run(0.01f);
        EXPECT_EQ(explosionsOn(board->effectLayer), 1);
        // 950 in both cases: the enemy that was hit directly is not hurt a second time by the
        // splash.
        EXPECT_EQ(touched->hp, c.touchedHp);
        EXPECT_EQ(neighbour->hp, c.neighbourHp);
        EXPECT_EQ(far->hp, c.farHp);
        EXPECT_EQ(dead->hp, 1000);
        EXPECT_TRUE(board->bullets.empty()) << "gone after its first hit";
        TearDown();
        SetUp();
    }
}

TEST_F(GunBulletTest, GrenadesAndParticlesNeverTouchWhileTheUpgradeScreenExists)
{
    MapBoard* board = startBattle();
    StillEnemy* enemy = addEnemy({300, 400});
    UpgradeScreenShown upgrade;
    // Both shots start 10 points below the enemy's centre and move only 20 points in 0.2 s at
    // speed 100, so they overlap it the whole time and only the screen can prevent a hit.
    GunBulletGrenade* grenade = GunBulletGrenade::create(4, {300, 390}, 0);
    grenade->setBullet(50, 40, 100, 0);
    grenade->start();
    GunBulletParticle* particle = GunBulletParticle::create(8, {300, 390}, 0);
    particle->setBullet(50, 45, 100, 0);
    particle->start();
    run(0.2f);
    EXPECT_EQ(enemy->hp, 1000);
    EXPECT_EQ(board->bullets.size(), 2u);
}

TEST_F(GunBulletTest, ASonicWaveHurtsAnAircraftAndATankInTheSameTickAndEachOnlyOnce)
{
    MapBoard* board = startBattle();
    StillEnemy* aircraft = addEnemy({290, 500});
    aircraft->isAir = true;
    StillEnemy* tank = addEnemy({310, 500});
    StillEnemy* soldier = addEnemy({300, 700}, 1000, 20, true);
    StillEnemy* frail = addEnemy({300, 900}, 10);
    GunBulletSonic* wave = GunBulletSonic::create(5, {300, 300}, 0);
    wave->setBullet(51, 55, 1500, 0);
    wave->start();
    // Both are in reach from the same point of the flight on.
    for (int i = 0; i < 10 && aircraft->hp == 1000 && tank->hp == 1000; ++i)
        run(0.05f, 0.05f);
    // The loop ends once either enemy is hurt, so both checks passing here means both were hurt in
    // the same pass. Aircraft take half as much again, in whole numbers: 51 * 3 / 2 = 76.
    EXPECT_EQ(aircraft->hp, 1000 - 51 * 3 / 2);
    EXPECT_EQ(tank->hp, 1000 - 51);
    EXPECT_EQ(wave->getHitList().size(), 2u);
    run(1.0f);
    EXPECT_EQ(aircraft->hp, 1000 - 76) << "hurt only once";
    EXPECT_EQ(tank->hp, 949);
    EXPECT_EQ(soldier->hp, 949);
    EXPECT_TRUE(frail->isDead);
    EXPECT_FALSE(wave->getHitList().contains(frail)) << "only survivors are listed";
    EXPECT_TRUE(board->bullets.contains(wave)) << "hits never stop the wave";
    // 1776 points at speed 1500 take 1.184 s. The wave is still flying at the check above and has
    // to be gone after this stretch.
    run(0.2f);
    EXPECT_FALSE(board->bullets.contains(wave)) << "removed at the end of its 1776 points";
}

TEST_F(GunBulletTest, AParticleLeavesOneBuffOnASurvivorAndNoneOnAKill)
{
    MapBoard* board = startBattle();
    StillEnemy* survivor = addEnemy({300, 500});
    StillEnemy* victim = addEnemy({300, 700}, 40);
    GunBulletParticle* particle = GunBulletParticle::create(8, {300, 300}, 0);
    particle->setBullet(45, 45, 1500, 0);
    particle->start();
    run(0.8f);
    // An upper bound, so that hit points lost beyond the direct hit do not fail the test.
    EXPECT_LE(survivor->hp, 1000 - 45);
    ASSERT_EQ(survivor->getHurtBuffs().size(), 1u);
    // Thirty percent of the attack, rounded down: 1350 / 100 gives 13.
    EXPECT_EQ(survivor->getHurtBuffs().front()->value, 45 * 30 / 100);
    EXPECT_TRUE(victim->isDead);
    EXPECT_TRUE(victim->getHurtBuffs().empty());
    EXPECT_EQ(particle->getHitList().size(), 1u);
    EXPECT_TRUE(board->bullets.contains(particle));
}

TEST_F(GunBulletTest, AShotThatMeetsNoEnemyFliesItsWholePathAndLeavesNoEffect)
{
    struct Case {
        const char* kind;
        engine::RefPtr<BulletBase> shot;
    };
    MapBoard* board = startBattle();
    addEnemy({600, 300});
    // The references keep both shots alive while the second waits its turn and after the board has
    // dropped them, so the pointers checked below stay valid.
    engine::RefPtr<GunBulletSonic> wave(GunBulletSonic::create(5, {100, 100}, 0));
    wave->setBullet(10, 55, 1500, 0);
    engine::RefPtr<GunBulletParticle> particle(GunBulletParticle::create(8, {100, 100}, 0));
    particle->setBullet(10, 45, 1500, 0);
    for (const Case& c : {Case{"sonic", wave}, Case{"particle", particle}}) {
        SCOPED_TRACE(c.kind);
        c.shot->start();
        // 1.1 s covers 1650 of the 1776 points; the further 0.15 s brings it to 1875, past the
        // end.
        run(1.1f);
        EXPECT_TRUE(board->bullets.contains(c.shot.get()));
        run(0.15f);
        EXPECT_FALSE(board->bullets.contains(c.shot.get()));
        EXPECT_EQ(explosionsOn(board->effectLayer), 0);
    }
}

TEST_F(GunBulletTest, DemonstrationShotsFly100PointsInsideTheirParentAndDisappear)
{
    startBattle();
    StillEnemy* enemy = addEnemy({50, 50});
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    _scene->addChild(holder.get());
    GunBulletGrenade* grenade = GunBulletGrenade::create(4, {50, 0}, 0);
    grenade->setBullet(50, 15, 2000, 0);
    GunBulletSonic* wave = GunBulletSonic::create(5, {50, 0}, 0);
    wave->setBullet(50, 55, 1500, 0);
    GunBulletParticle* particle = GunBulletParticle::create(8, {50, 0}, 0);
    particle->setBullet(50, 45, 1500, 0);
    for (BulletBase* shot : std::initializer_list<BulletBase*>{grenade, wave, particle}) {
        holder->addChild(shot);
        shot->demoStart();
        EXPECT_EQ(shot->getEndPos(), engine::Vec2(50, 100));
    }
    // The enemy stands right on the path, yet shots that the board does not hold leave it unhurt.
    EXPECT_TRUE(MapBoard::getInstance()->bullets.empty());
    run(0.2f);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(enemy->hp, 1000);
}

TEST_F(GunBulletTest, TheSonicBodyFallsBackToItsSingleFrame)
{
    startBattle();
    engine::RefPtr<GunBulletSonic> numbered(GunBulletSonic::create(5, {0, 0}, 0));
    EXPECT_TRUE(numbered->isFrameDisplayed(frame("gun_bullet_5_1.png")));
    // With the numbered frame gone, a shot created from here on can find only the single one.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("gun_bullet_5_1.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame("gun_bullet_4.png"), "gun_bullet_5.png");
    engine::RefPtr<GunBulletSonic> single(GunBulletSonic::create(5, {0, 0}, 0));
    EXPECT_TRUE(single->isFrameDisplayed(frame("gun_bullet_5.png")));
}

} // namespace
