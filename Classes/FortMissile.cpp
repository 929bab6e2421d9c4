/*
 * Launches one BulletMissile per shot from the middle of the barrel's top edge, along the fort's
 * current angle. fire() converts that point to board space and hands the missile its enemy;
 * demoFire() adds the missile to the fort itself, so it keeps the point unconverted, and passes no
 * enemy.
 */
#include "FortMissile.h"

#include "BulletMissile.h"
#include "Enemy.h"
#include "Forts.h"

#include "engine/base/Create.h"

namespace {

constexpr int kMissileArt = 3;
constexpr int kHitRadius = 5;
constexpr int kSpeed = 800;
constexpr float kDemoMuzzleOffset = 5;

} // namespace

FortMissile* FortMissile::create(int typeId, int level)
{
    auto* fort = new FortMissile(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortMissile::FortMissile(int typeId, int level) : Fort(typeId, level, true) {}

void FortMissile::fire(Enemy* enemy)
{
    target = enemy;
    if (enemy->isGone())
        return;
    const engine::Size barrel = barrelSize();
    BulletMissile* missile
        = BulletMissile::create(kMissileArt, barrelPointToBoard({barrel.width / 2, barrel.height}), angle);
    // The fourth argument is 0 here, where FortNuclear passes its xplRaduis.
    missile->setBullet(getAtk(), kHitRadius, kSpeed, 0, enemy);
    missile->start();
}

void FortMissile::demoFire(float)
{
    playFireSound();
    const engine::Size barrel = barrelSize();
    BulletMissile* missile =
        BulletMissile::create(kMissileArt, {barrel.width / 2 + kDemoMuzzleOffset, barrel.height}, angle);
    addChild(missile);
    missile->setBullet(getAtk(), kHitRadius, kSpeed, 0, nullptr);
    missile->demoStart();
}

template <>
Fort* Forts::make<FortMissile>(int typeId, int level)
{
    return FortMissile::create(typeId, level);
}
