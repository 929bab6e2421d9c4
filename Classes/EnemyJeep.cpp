/*
 * Gives the shared walker a still vehicle picture and adds a pair of muzzle flashes to the base
 * fire effect.
 */
#include "EnemyJeep.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

EnemyJeep* EnemyJeep::create(int id)
{
    auto* enemy = new EnemyJeep(id);
    return engine::finishCreate(enemy, enemy->init());
}

EnemyJeep::EnemyJeep(int id) : EnemyGround(id) {}

bool EnemyJeep::init()
{
    if (!EnemyGround::init())
        return false;
    dressAsVehicle(false);
    return true;
}

void EnemyJeep::playFireEffect()
{
    EnemyGround::playFireEffect();
    const float width = body->getContentSize().width;
    // Both are placed from the body's width: at 60 wide they sit at x 40 and 48.
    EnemyArt::flash(this, "enemy_10_fire.png", {width / 2 + 10, -8});
    EnemyArt::flash(this, "enemy_10_fire.png", {width / 2 + 18, -8});
}
