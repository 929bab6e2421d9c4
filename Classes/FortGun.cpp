/*
 * Hurts the enemy directly at the moment of the shot, without a bullet object, then shows a short
 * flash on the barrel and a few sparks where the enemy stands. A demo shot plays the sound and the
 * flash only.
 */
#include "FortGun.h"

#include "Enemy.h"
#include "Forts.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

#include <string>

namespace {

constexpr float kFlashSeconds = 0.04f;
constexpr float kFlashBelowTop = 37;
constexpr int kBurstSparks = 2;

} // namespace

FortGun* FortGun::create(int typeId, int level)
{
    auto* fort = new FortGun(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortGun::FortGun(int typeId, int level) : Fort(typeId, level, true) {}

void FortGun::fire(Enemy* enemy)
{
    if (enemy->isGone())
        return;
    // The hit may take the enemy off the board, and its position is still read for the sparks
    // afterwards.
    engine::RefPtr<Enemy> held(enemy);
    enemy->hurt(getAtk());
    showMuzzleFlash();
    showHitBurst("bullet_1_hit_", enemy->getPos(), kBurstSparks);
}

void FortGun::demoFire(float)
{
    playFireSound();
    showMuzzleFlash();
}

void FortGun::showMuzzleFlash()
{
    engine::Sprite* flash = Res::createEffectSprite("res/fort_" + std::to_string(typeId) + "_fire.png");
    if (!flash)
        return;
    const engine::Size barrel = barrelSize();
    flash->setAnchorPoint({0.5f, 0.0f});
    // The flash's bottom edge sits 37 points below the barrel's top: a barrel 60 high puts it at y
    // = 23.
    flash->setPosition(barrel.width * 0.5f, barrel.height - kFlashBelowTop);
    barrelNode()->addChild(flash);
    flash->runAction(engine::Sequence::create(engine::DelayTime::create(kFlashSeconds), engine::RemoveSelf::create()));
}

template <>
Fort* Forts::make<FortGun>(int typeId, int level)
{
    return FortGun::create(typeId, level);
}
