#pragma once

#include "SysEnemyWave.h"
#include "SysMapGrid.h"

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

#include <cstddef>
#include <cstdint>

/// One stage as read from its map file. The battle clock counts team delays down in place, so a map
/// serves one battle only.
class SysMap : public engine::Ref {
public:
    /// Cells described by a map file (rows 0 .. 9 of the board).
    static constexpr int kGridCount = 80;
    /// Words before the first team record: the enemy level and the cells.
    static constexpr int kHeaderWords = 1 + kGridCount;

    /// An empty, zero-filled map. Autoreleased.
    static SysMap* create();
    /// Reads the bytes of a map file: little-endian 32-bit words, trailing bytes ignored, an incomplete
    /// last team ignored, teams grouped into waves 0, 1, 2 ... up to the first wave without a team.
    /// Null when the data is shorter than the cell table. Autoreleased.
    static SysMap* createWithData(int id, const std::uint8_t* data, std::size_t size);

    /// The cell record of a file cell, null from index 80 on; a negative index is an assertion.
    SysMapGrid* getGridByIndex(int index) const;

    int id = 0;
    /// Scales enemy hit points: x (1 + (enemyLevel - 1) / 10).
    int enemyLevel = 0;
    engine::Vector<SysMapGrid*> grids;
    engine::Vector<SysEnemyWave*> waves;

private:
    SysMap() = default;
    void groupIntoWaves(const engine::Vector<SysEnemyTeam*>& teams);
};
