#include "MapEnemies.h"

#include <array>

namespace {

using K = MapEnemyKind;

constexpr std::array<MapEnemy, 41> kEnemies{{
    {1, "soldier", K::Ground},
    {2, "paratrooper", K::Ground},
    {3, "heavy-soldier", K::Ground},
    {4, "moto", K::Ground},
    {5, "moto-2", K::Ground},
    {6, "moto-3", K::Ground},
    {7, "tank", K::Ground},
    {8, "tank-2", K::Ground},
    {9, "tank-3", K::Ground},
    {10, "jeep", K::Ground},
    {11, "armored-car", K::Ground},
    {12, "copter", K::Warplane},
    {13, "copter-2", K::Warplane},
    {14, "copter-3", K::Warplane},
    {15, "scout", K::Passer},
    {16, "transport-squad", K::Transport},
    {17, "transport-crate", K::Transport},
    {18, "airship", K::Warplane},
    {19, "airship-2", K::Warplane},
    {21, "boss-1", K::Boss},
    {22, "boss-1-elite", K::Boss},
    {23, "boss-2", K::Boss},
    {24, "boss-2-elite", K::Boss},
    {25, "boss-3", K::Boss},
    {26, "boss-3-elite", K::Boss},
    {27, "boss-4", K::Boss},
    {28, "boss-4-elite", K::Boss},
    {29, "boss-5", K::Boss},
    {30, "boss-5-elite", K::Boss},
    {31, "transport-squad-6", K::Transport},
    {32, "transport-squad-8", K::Transport},
    {33, "transport-squad-wide", K::Transport},
    {34, "transport-tanks", K::Transport},
    {35, "transport-tanks-wide", K::Transport},
    {36, "transport-squad-6-wide", K::Transport},
    {37, "transport-tanks-8", K::Transport},
    {38, "crate", K::Crate},
    {41, "transport-power", K::Transport},
    {42, "transport-repair", K::Transport},
    {43, "power-crate", K::Crate},
    {44, "repair-crate", K::Crate},
}};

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
