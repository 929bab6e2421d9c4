/*
 * Boss with art 24 and a shadow distance of 90: two angled single-shot guns at x -221 and 221, two
 * fan parts further in, and a middle fan part that shares the guns' bullet id 20.
 */
#include "EnemyBoss4.h"

#include "engine/base/Create.h"

EnemyBoss4* EnemyBoss4::create(int id)
{
    auto* boss = new EnemyBoss4(id);
    return engine::finishCreate(boss, boss->init());
}

bool EnemyBoss4::init()
{
    if (!EnemyBoss::init())
        return false;
    buildArt(90);
    return true;
}

void EnemyBoss4::loadParts()
{
    addParts({
        PartSpec{{-221, 101}, 20, false, {-70, -88}, 12},
        PartSpec{{221, 101}, 20, false, {70, -88}, -12},
        PartSpec{{-120, 38}, 39, true, {}, 0},
        PartSpec{{120, 38}, 39, true, {}, 0},
        PartSpec{{0, -50}, 20, true, {}, 0},
    });
}
