/*
 * Boss with art 23 whose five parts lie mirrored about the centre line: two angled single-shot
 * guns, two fan parts at x -142 and 142, and a lower fan part at x 0.
 */
#include "EnemyBoss3.h"

#include "engine/base/Create.h"

EnemyBoss3* EnemyBoss3::create(int id)
{
    auto* boss = new EnemyBoss3(id);
    return engine::finishCreate(boss, boss->init());
}

bool EnemyBoss3::init()
{
    if (!EnemyBoss::init())
        return false;
    buildArt(45);
    return true;
}

void EnemyBoss3::loadParts()
{
    addParts({
        PartSpec{{-93, 118}, 20, false, {-70, -88}, 12},
        PartSpec{{93, 118}, 20, false, {70, -88}, -12},
        PartSpec{{-142, 56}, 39, true, {}, 0},
        PartSpec{{142, 56}, 39, true, {}, 0},
        PartSpec{{0, -61}, 39, true, {}, 0},
    });
}
