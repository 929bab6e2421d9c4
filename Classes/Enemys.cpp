/*
 * Turns an enemy id into a new enemy through a switch built from the id table, unless a
 * replacement factory is set, which then answers for every id passed to create().
 */
#include "Enemys.h"

#include "Enemy.h"
#include "EnemyArmoredCar.h"
#include "EnemyBalloon.h"
#include "EnemyBoss1.h"
#include "EnemyBoss2.h"
#include "EnemyBoss3.h"
#include "EnemyBoss4.h"
#include "EnemyBoss5.h"
#include "EnemyBossBullet_1.h"
#include "EnemyBossBullet_2.h"
#include "EnemyJeep.h"
#include "EnemyLightCopter.h"
#include "EnemyLightMoto.h"
#include "EnemyLightTank.h"
#include "EnemyPowerfulSoldier.h"
#include "EnemyScout.h"
#include "EnemySoldier.h"
#include "EnemySupply.h"
#include "EnemyTransport.h"
#include "EnemyTypes.h"

#include "engine/base/ProcessState.h"

#include <utility>

namespace {

Enemys::Factory& replacement()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Enemys::Factory factory;
    return factory;
}

const engine::ProcessStatic restoreFactory("Enemys factory", [] { replacement() = nullptr; });

} // namespace

Enemy* Enemys::create(int id)
{
    if (const Factory& factory = replacement())
        return factory(id);
    switch (id) {
#define IRONHOLD_ENEMY_CASE(enemyId, Class, name, kind, picture) \
    case enemyId:                                                 \
        return Class::create(enemyId);
        // Becomes one case per table row; an id listed twice would not compile.
        IRONHOLD_ENEMY_TYPES(IRONHOLD_ENEMY_CASE)
#undef IRONHOLD_ENEMY_CASE
    default: return nullptr;
    }
}

Enemy* Enemys::createBullet(int id)
{
    // Boss shots do not go through the replacement factory.
    switch (id) {
    case 20: case 40: return EnemyBossBullet_1::create(id);
    case 39: return EnemyBossBullet_2::create(id);
    default: return nullptr;
    }
}

Enemys::Factory Enemys::setFactory(Factory factory)
{
    // Handing back the old factory lets a caller restore it afterwards.
    return std::exchange(replacement(), std::move(factory));
}
