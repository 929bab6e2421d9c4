#pragma once

#include <iterator>

// Every enemy id a wave may name, one row each: the id, the class that plays it, the name map sources
// use, how it enters the board (the map tools check lanes by it) and the picture it is drawn with (the
// art generator draws an id's achievement picture from it). The factory and the tools take the ids
// from here, so a new kind is its own class and rows here. Boss shots are not wave enemies.
#define IRONHOLD_ENEMY_TYPES(ROW)                                     \
    ROW(1, EnemySoldier, "soldier", Ground, 1)                        \
    ROW(2, EnemySoldier, "paratrooper", Ground, 1)                    \
    ROW(3, EnemyPowerfulSoldier, "heavy-soldier", Ground, 3)          \
    ROW(4, EnemyLightMoto, "moto", Ground, 4)                         \
    ROW(5, EnemyLightMoto, "moto-2", Ground, 4)                       \
    ROW(6, EnemyLightMoto, "moto-3", Ground, 4)                       \
    ROW(7, EnemyLightTank, "tank", Ground, 7)                         \
    ROW(8, EnemyLightTank, "tank-2", Ground, 8)                       \
    ROW(9, EnemyLightTank, "tank-3", Ground, 9)                       \
    ROW(10, EnemyJeep, "jeep", Ground, 10)                            \
    ROW(11, EnemyArmoredCar, "armored-car", Ground, 11)               \
    ROW(12, EnemyLightCopter, "copter", Warplane, 12)                 \
    ROW(13, EnemyLightCopter, "copter-2", Warplane, 13)               \
    ROW(14, EnemyLightCopter, "copter-3", Warplane, 14)               \
    ROW(15, EnemyScout, "scout", Passer, 15)                          \
    ROW(16, EnemyTransport, "transport-squad", Transport, 16)         \
    ROW(17, EnemyTransport, "transport-crate", Transport, 16)         \
    ROW(18, EnemyBalloon, "airship", Warplane, 18)                    \
    ROW(19, EnemyBalloon, "airship-2", Warplane, 19)                  \
    ROW(21, EnemyBoss1, "boss-1", Boss, 21)                           \
    ROW(22, EnemyBoss1, "boss-1-elite", Boss, 21)                     \
    ROW(23, EnemyBoss2, "boss-2", Boss, 22)                           \
    ROW(24, EnemyBoss2, "boss-2-elite", Boss, 22)                     \
    ROW(25, EnemyBoss3, "boss-3", Boss, 23)                           \
    ROW(26, EnemyBoss3, "boss-3-elite", Boss, 23)                     \
    ROW(27, EnemyBoss4, "boss-4", Boss, 24)                           \
    ROW(28, EnemyBoss4, "boss-4-elite", Boss, 24)                     \
    ROW(29, EnemyBoss5, "boss-5", Boss, 25)                           \
    ROW(30, EnemyBoss5, "boss-5-elite", Boss, 25)                     \
    ROW(31, EnemyTransport, "transport-squad-6", Transport, 16)       \
    ROW(32, EnemyTransport, "transport-squad-8", Transport, 16)       \
    ROW(33, EnemyTransport, "transport-squad-wide", Transport, 16)    \
    ROW(34, EnemyTransport, "transport-tanks", Transport, 16)         \
    ROW(35, EnemyTransport, "transport-tanks-wide", Transport, 16)    \
    ROW(36, EnemyTransport, "transport-squad-6-wide", Transport, 16)  \
    ROW(37, EnemyTransport, "transport-tanks-8", Transport, 16)       \
    ROW(38, EnemySupply, "crate", Crate, 38)                          \
    ROW(41, EnemyTransport, "transport-power", Transport, 16)         \
    ROW(42, EnemyTransport, "transport-repair", Transport, 16)        \
    ROW(43, EnemySupply, "power-crate", Crate, 43)                    \
    ROW(44, EnemySupply, "repair-crate", Crate, 44)

/// The wave enemies by id, for the programs that name or draw them without making them.
class EnemyTypes {
public:
    EnemyTypes() = delete;

    struct Row {
        int id;
        const char* name;
        int picture;
    };

#define IRONHOLD_ENEMY_ROW(id, Class, name, kind, picture) Row{id, name, picture},
    static constexpr Row kRows[] = {IRONHOLD_ENEMY_TYPES(IRONHOLD_ENEMY_ROW)};
#undef IRONHOLD_ENEMY_ROW

    /// The row of an id, or null for an id no wave may name.
    static constexpr const Row* find(int id)
    {
        for (const Row& row : kRows)
            if (row.id == id)
                return &row;
        return nullptr;
    }
};
