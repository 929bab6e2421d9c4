#include "Enemys.h"

#include "Enemy.h"

#include <utility>

namespace {

Enemys::Factory& replacement()
{
    static Enemys::Factory factory;
    return factory;
}

} // namespace

Enemy* Enemys::create(int id)
{
    if (const Factory& factory = replacement())
        return factory(id);
    // Ids 1 .. 19, 21 .. 38 and 41 .. 44 name the kinds of soldiers, vehicles, aircraft, transports,
    // crates and bosses; they join this table as their classes are written.
    return nullptr;
}

Enemy* Enemys::createBullet(int)
{
    return nullptr;
}

Enemys::Factory Enemys::setFactory(Factory factory)
{
    return std::exchange(replacement(), std::move(factory));
}
