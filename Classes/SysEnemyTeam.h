#pragma once

#include "engine/base/Ref.h"

#include <array>
#include <cstdint>

/// A group of up to ten enemies released together from one side of the board.
class SysEnemyTeam : public engine::Ref {
public:
    static constexpr int kIdCount = 10;
    /// Words of one team record in a map file.
    static constexpr int kWordCount = 3 + kIdCount;

    /// An empty, zero-filled record. Autoreleased.
    static SysEnemyTeam* create();
    /// A record from 13 map-file words: wave, delay, lane, then ten enemy ids. Autoreleased.
    static SysEnemyTeam* createWithWords(const std::int32_t* words);

    /// 0-based wave index.
    int wave = 0;
    /// Battle ticks from the start of the wave until release; the battle clock counts it down.
    int delay = 0;
    /// 1 left edge, 2 top edge, 3 right edge; anything else releases nothing.
    int lane = 0;
    /// One enemy type id per entry cell, 0 for none.
    std::array<int, kIdCount> enemyIds{};

private:
    SysEnemyTeam() = default;
};
