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

#include "engine/base/ProcessState.h"

#include <utility>

namespace {

Enemys::Factory& replacement()
{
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
    case 1: case 2: return EnemySoldier::create(id);
    case 3: return EnemyPowerfulSoldier::create(id);
    case 4: case 5: case 6: return EnemyLightMoto::create(id);
    case 7: case 8: case 9: return EnemyLightTank::create(id);
    case 10: return EnemyJeep::create(id);
    case 11: return EnemyArmoredCar::create(id);
    case 12: case 13: case 14: return EnemyLightCopter::create(id);
    case 15: return EnemyScout::create(id);
    case 16: case 17: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 41: case 42:
        return EnemyTransport::create(id);
    case 18: case 19: return EnemyBalloon::create(id);
    case 21: case 22: return EnemyBoss1::create(id);
    case 23: case 24: return EnemyBoss2::create(id);
    case 25: case 26: return EnemyBoss3::create(id);
    case 27: case 28: return EnemyBoss4::create(id);
    case 29: case 30: return EnemyBoss5::create(id);
    case 38: case 43: case 44: return EnemySupply::create(id);
    default: return nullptr;
    }
}

Enemy* Enemys::createBullet(int id)
{
    switch (id) {
    case 20: case 40: return EnemyBossBullet_1::create(id);
    case 39: return EnemyBossBullet_2::create(id);
    default: return nullptr;
    }
}

Enemys::Factory Enemys::setFactory(Factory factory)
{
    return std::exchange(replacement(), std::move(factory));
}
