/*
 * Gives the shared walker a still vehicle picture and adds one muzzle flash, centred on the body's
 * width and 20 units below its origin, to the base fire effect.
 */
#include "EnemyLightTank.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

EnemyLightTank* EnemyLightTank::create(int id)
{
    auto* enemy = new EnemyLightTank(id);
    return engine::finishCreate(enemy, enemy->init());
}

EnemyLightTank::EnemyLightTank(int id) : EnemyGround(id) {}

bool EnemyLightTank::init()
{
    if (!EnemyGround::init())
        return false;
    dressAsVehicle(false);
    return true;
}

void EnemyLightTank::playFireEffect()
{
    EnemyGround::playFireEffect();
    const float width = body->getContentSize().width;
    EnemyArt::flash(body.get(), "enemy_8_fire.png", {width / 2, -20});
}
