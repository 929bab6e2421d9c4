/*
 * Expands the shared enemy type list into a constant table and searches it from the front, by id
 * or by name; an enemy not in the list gives no entry.
 */
#include "MapEnemies.h"

#include "EnemyTypes.h"

namespace {

// Class and picture are dropped; kind must name a MapEnemyKind value.
#define IRONHOLD_MAP_ENEMY(id, Class, name, kind, picture) MapEnemy{id, name, MapEnemyKind::kind},
constexpr MapEnemy kEnemies[] = {IRONHOLD_ENEMY_TYPES(IRONHOLD_MAP_ENEMY)};
#undef IRONHOLD_MAP_ENEMY

} // namespace

std::optional<MapEnemy> findMapEnemy(int id)
{
    for (const MapEnemy& enemy : kEnemies)
        if (enemy.id == id)
            return enemy;
    return std::nullopt;
}

std::optional<MapEnemy> findMapEnemy(std::string_view name)
{
    for (const MapEnemy& enemy : kEnemies)
        if (enemy.name == name)
            return enemy;
    return std::nullopt;
}
