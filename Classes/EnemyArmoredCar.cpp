/*
 * Builds the armoured car as a ground enemy dressed as a vehicle once the base init has succeeded,
 * and follows the base fire effect with two muzzle flashes 8 units apart (width / 2 - 6 and + 2).
 */
#include "EnemyArmoredCar.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

EnemyArmoredCar* EnemyArmoredCar::create(int id)
{
    auto* enemy = new EnemyArmoredCar(id);
    return engine::finishCreate(enemy, enemy->init());
}

EnemyArmoredCar::EnemyArmoredCar(int id) : EnemyGround(id) {}

bool EnemyArmoredCar::init()
{
    if (!EnemyGround::init())
        return false;
    dressAsVehicle(true);
    return true;
}

void EnemyArmoredCar::playFireEffect()
{
    EnemyGround::playFireEffect();
    const float width = body->getContentSize().width;
    EnemyArt::flash(this, "enemy_11_fire.png", {width / 2 - 6, 30});
    EnemyArt::flash(this, "enemy_11_fire.png", {width / 2 + 2, 30});
}
