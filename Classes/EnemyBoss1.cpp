/*
 * Boss with art 21 whose loadParts mirrors two angled single-shot guns about the centre line (x
 * -88 and 88, angles 12 and -12) and adds one fan part below.
 */
#include "EnemyBoss1.h"

#include "engine/base/Create.h"

EnemyBoss1* EnemyBoss1::create(int id)
{
    auto* boss = new EnemyBoss1(id);
    return engine::finishCreate(boss, boss->init());
}

bool EnemyBoss1::init()
{
    if (!EnemyBoss::init())
        return false;
    buildArt(45);
    return true;
}

void EnemyBoss1::loadParts()
{
    addParts({
        PartSpec{{-88, 130}, 20, false, {-70, -88}, 12},
        PartSpec{{88, 130}, 20, false, {70, -88}, -12},
        PartSpec{{0, -54}, 39, true, {}, 0},
    });
}
