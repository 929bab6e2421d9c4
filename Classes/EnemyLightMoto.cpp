/*
 * Gives the shared walker a still vehicle picture and one muzzle flash.
 */
#include "EnemyLightMoto.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

EnemyLightMoto* EnemyLightMoto::create(int id)
{
    auto* enemy = new EnemyLightMoto(id);
    return engine::finishCreate(enemy, enemy->init());
}

// The resource number is fixed whatever the id, and set before init builds the look from it.
EnemyLightMoto::EnemyLightMoto(int id) : EnemyGround(id) { resId = 4; }

bool EnemyLightMoto::init()
{
    if (!EnemyGround::init())
        return false;
    dressAsVehicle(false);
    return true;
}

void EnemyLightMoto::playFireEffect()
{
    EnemyGround::playFireEffect();
    const float width = body->getContentSize().width;
    // At 90 wide this is x 32.
    EnemyArt::flash(body.get(), "enemy_7_fire.png", {width * 4 / 9 - 8, -13});
}
