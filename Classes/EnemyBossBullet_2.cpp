#include "EnemyBossBullet_2.h"

namespace {

constexpr int kResId = 39;

} // namespace

EnemyBossBullet_2* EnemyBossBullet_2::create(int id)
{
    auto* bullet = new EnemyBossBullet_2(id);
    if (!bullet->init()) {
        bullet->release();
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

EnemyBossBullet_2::EnemyBossBullet_2(int id) : EnemyBossBullet(id) { resId = kResId; }

void EnemyBossBullet_2::start() { launch(kLaunchSeconds); }

void EnemyBossBullet_2::restartMove() { flyToTarget(); }
