/*
 * Launches a bolt from the barrel's muzzle with the attack value read at the moment of the shot.
 * In battle the muzzle point is converted to board space and the bolt carries its enemy. In a demo
 * shot the bolt is a child of the barrel, so the same point is used as it is and no enemy is
 * passed.
 */
#include "FortElectric.h"

#include "BulletElectric.h"
#include "Enemy.h"
#include "Forts.h"

#include "engine/base/Create.h"

namespace {

constexpr int kBoltArt = 7;
constexpr int kHitRadius = 5;
constexpr int kSpeed = 2000;
constexpr float kMuzzleBelowTop = 10;

} // namespace

FortElectric* FortElectric::create(int typeId, int level)
{
    auto* fort = new FortElectric(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortElectric::FortElectric(int typeId, int level) : Fort(typeId, level, true) {}

void FortElectric::fire(Enemy* enemy)
{
    target = enemy;
    // The barrel's turn takes 0.1 seconds, so the enemy may have gone since it was found.
    if (enemy->isGone())
        return;
    const engine::Size barrel = barrelSize();
    BulletElectric* bolt = BulletElectric::create(
        kBoltArt, barrelPointToBoard({barrel.width / 2, barrel.height - kMuzzleBelowTop}), angle);
    bolt->setBullet(getAtk(), kHitRadius, kSpeed, xplRaduis, enemy);
    bolt->start();
}

void FortElectric::demoFire(float)
{
    playFireSound();
    const engine::Size barrel = barrelSize();
    BulletElectric* bolt = BulletElectric::create(kBoltArt, {barrel.width / 2, barrel.height - kMuzzleBelowTop}, angle);
    barrelNode()->addChild(bolt);
    bolt->setBullet(getAtk(), kHitRadius, kSpeed, xplRaduis, nullptr);
    bolt->demoStart();
}

template <>
Fort* Forts::make<FortElectric>(int typeId, int level)
{
    return FortElectric::create(typeId, level);
}
