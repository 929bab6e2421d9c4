/*
 * Builds the bullet with a fixed resource number and sends its launch and its flight at the gun
 * through the movement code of the base class.
 */
#include "EnemyBossBullet_2.h"

#include "engine/base/Create.h"

namespace {

constexpr int kResId = 39;

} // namespace

EnemyBossBullet_2* EnemyBossBullet_2::create(int id)
{
    auto* bullet = new EnemyBossBullet_2(id);
    return engine::finishCreate(bullet, bullet->init());
}

EnemyBossBullet_2::EnemyBossBullet_2(int id) : EnemyBossBullet(id) { resId = kResId; }

void EnemyBossBullet_2::start() { launch(kLaunchSeconds); }

void EnemyBossBullet_2::restartMove() { flyToTarget(); }
