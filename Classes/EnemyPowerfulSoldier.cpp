/*
 * Builds on the shared soldier look, firing stance and fall, adding two muzzle flashes and its own
 * anchors for the death pictures.
 */
#include "EnemyPowerfulSoldier.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

namespace {

constexpr int kResId = 3;

} // namespace

EnemyPowerfulSoldier* EnemyPowerfulSoldier::create(int id)
{
    auto* enemy = new EnemyPowerfulSoldier(id);
    return engine::finishCreate(enemy, enemy->init());
}

EnemyPowerfulSoldier::EnemyPowerfulSoldier(int id) : EnemyGround(id) { resId = kResId; }

bool EnemyPowerfulSoldier::init()
{
    if (!EnemyGround::init())
        return false;
    dressAsSoldier();
    return true;
}

void EnemyPowerfulSoldier::attack()
{
    EnemyGround::attack();
    // Follows the base attack and swaps the walking frames for the firing ones.
    standAndFire();
}

void EnemyPowerfulSoldier::playFireEffect()
{
    EnemyGround::playFireEffect();
    EnemyArt::flash(body.get(), "enemy_1_fire.png", {24, 26}, {0.5f, 1}, 14);
    EnemyArt::flash(body.get(), "enemy_1_fire.png", {51, 26}, {0.5f, 1}, -14);
}

void EnemyPowerfulSoldier::remove()
{
    EnemyGround::remove();
    // The shadow hangs on the enemy, not on the body, so it would stay behind while the body
    // slides away and fades.
    if (shadow) {
        shadow->removeFromParent();
        shadow.reset();
    }
    // Up, right, down, left.
    dieOnFoot({engine::Vec2{0.5f, 1}, engine::Vec2{1, 0.5f}, engine::Vec2{0.5f, 0}, engine::Vec2{0, 0.5f}});
}
