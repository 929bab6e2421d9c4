/*
 * Builds on the shared soldier look, firing stance and fall, adding one tilted muzzle flash and a
 * death sound.
 */
#include "EnemySoldier.h"

#include "EnemyArt.h"
#include "SoundMgr.h"

#include "engine/base/Create.h"

#include <array>

namespace {

constexpr int kResId = 1;

} // namespace

EnemySoldier* EnemySoldier::create(int id)
{
    auto* enemy = new EnemySoldier(id);
    return engine::finishCreate(enemy, enemy->init());
}

// Set before init, because the names of the body and shadow pictures are built from it.
EnemySoldier::EnemySoldier(int id) : EnemyGround(id) { resId = kResId; }

bool EnemySoldier::init()
{
    if (!EnemyGround::init())
        return false;
    dressAsSoldier();
    return true;
}

void EnemySoldier::attack()
{
    EnemyGround::attack();
    standAndFire();
}

void EnemySoldier::playFireEffect()
{
    EnemyGround::playFireEffect();
    EnemyArt::flash(body.get(), "enemy_1_fire.png", {41, 6}, {0.5f, 1}, -14);
}

void EnemySoldier::remove()
{
    SoundMgr::getInstance()->playSound(SoundSoldierDie);
    // The base removal stops the walker's timers first; dieOnFoot then plays the fall and takes
    // the enemy away at its end.
    EnemyGround::remove();
    // Up, right, down, left: the picture hangs from the side it falls away from.
    dieOnFoot({engine::Vec2{0.5f, 0}, engine::Vec2{0, 0.5f}, engine::Vec2{0.5f, 1}, engine::Vec2{1, 0.5f}});
}
