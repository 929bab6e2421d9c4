/*
 * Boss with art 25 and six parts: the first two fire from a single offset, the other four fan out,
 * and the third does so with the same bullet id 20 as the first two.
 */
#include "EnemyBoss5.h"

#include "engine/base/Create.h"

EnemyBoss5* EnemyBoss5::create(int id)
{
    auto* boss = new EnemyBoss5(id);
    return engine::finishCreate(boss, boss->init());
}

bool EnemyBoss5::init()
{
    if (!EnemyBoss::init())
        return false;
    buildArt(60);
    return true;
}

void EnemyBoss5::loadParts()
{
    addParts({
        PartSpec{{0, 186}, 20, false, {-70, -88}, 12},
        PartSpec{{-90, 32}, 20, false, {70, -88}, -12},
        PartSpec{{90, 32}, 20, true, {}, 0},
        PartSpec{{-144, 178}, 39, true, {}, 0},
        PartSpec{{144, 178}, 39, true, {}, 0},
        PartSpec{{0, -174}, 39, true, {}, 0},
    });
}
