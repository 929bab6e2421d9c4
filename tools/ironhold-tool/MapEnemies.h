#pragma once

#include <optional>
#include <string_view>

/// How an enemy type enters the board from a lane; decides which lanes and cells suit it.
enum class MapEnemyKind {
    Ground,    ///< walks from its entry cell; needs a walkable cell and a route to the gun
    Crate,     ///< meant to be dropped by a transport; from a lane it vanishes as soon as it lands
    Warplane,  ///< flies down the board; enters only from the top lane
    Passer,    ///< crosses the board sideways; enters only from a side lane
    Transport, ///< crosses one row dropping its cargo; enters only from a side lane
    Boss,      ///< descends from the top whatever the lane
};

/// An enemy type the game's enemy factory can create.
struct MapEnemy {
    int id;
    std::string_view name;
    MapEnemyKind kind;
};

/// The entry for an id the enemy factory knows (boss bullets are not among them), or none.
std::optional<MapEnemy> findMapEnemy(int id);
/// The entry whose name (as written in map sources) matches, or none.
std::optional<MapEnemy> findMapEnemy(std::string_view name);
