/*
 * Plays a crowded battle for a few seconds, replaces its scene in the middle of things and
 * compares the number of live engine objects before and after. The comparison holds only if
 * whatever outlives a battle exists before the first count and the autorelease pool is emptied
 * ahead of both counts.
 */
#include "KindsFixture.h"

#include "EnemyBossPart.h"
#include "EnemySupply.h"
#include "NewbieGuide.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/content/TextureCache.h"
#include "engine/scene/Scene.h"

namespace kinds_test {
namespace {

using LifetimeTest = KindsTest;

TEST_F(LifetimeTest, BattleOfEveryKindLeavesNothingAliveWhenItsSceneIsReplacedMidway)
{
    Record r;
    r.speed = 60;
    for (int id : {1, 3, 4, 7, 10, 11, 12, 15, 18, 21, 40, 43, 44})
        writeEnemy(id, r);
    // Touched here so that anything these singletons create is part of the first count and not
    // mistaken for a leftover.
    UserData::getInstance();
    SoundMgr::getInstance();
    Sys::getInstance();
    NewbieGuide::getInstance();
    // The parachute picture stays cached; it is no object of the battle.
    addImageFile("res/parachute.png");
    ASSERT_NE(engine::TextureCache::getInstance()->addImage("res/parachute.png"), nullptr);
    engine::AutoreleasePool::getInstance().clear();
    const std::size_t before = engine::Ref::liveCount();
    {
        openBattle({{0, 0, 2, {1, 3, 4, 7, 10, 11, 12, 18}},
                    {0, 0, 1, {32, 15, 41}},
                    {0, 0, 3, {42, 16}},
                    {0, 5, 2, {21}}});
        board()->start();
        ticks(60);
        // Crates on their way to the gun, a fallen boss part, a slowed and burning walker.
        bool partFell = false;
        for (Enemy* enemy : liveEnemies()) {
            // Each crate is destroyed but just one boss part: the flag blocks further parts, so
            // the boss is still in the fight when the scene goes.
            if (enemy->kind == Enemy::kSupply || (enemy->kind == Enemy::kBossPart && !partFell)) {
                partFell = partFell || enemy->kind == Enemy::kBossPart;
                enemy->hurt(enemy->hp);
            } else if (enemy->id == 1) {
                enemy->addBuff(Buff::Slow, 20, 2, 50);
                enemy->addBuff(Buff::Hurt, 5, 3, 1);
            }
        }
        EXPECT_TRUE(partFell);
        ticks(5);
        director()->replaceScene(engine::Scene::create());
        // Gives the director time to carry out the change and let go of the old scene.
        ticks(3);
    }
    EXPECT_EQ(MapBoard::getInstance(), nullptr);
    // Objects waiting in the pool still count as alive, so they are released before the final
    // count.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(engine::Ref::liveCount(), before + 1) << "only the new scene is left";
}

} // namespace
} // namespace kinds_test
