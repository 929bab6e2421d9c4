#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

/// One board cell as the map file describes it.
class SysMapGrid : public engine::Ref {
public:
    /// An empty, zero-filled record. Autoreleased.
    static SysMapGrid* create();
    /// A record decoded from a cell word: bit 0 pass, bit 1 build, bits 2 .. 6 block, bits 7 .. 8
    /// cover; higher bits are ignored. Autoreleased.
    static SysMapGrid* createWithWord(std::uint32_t word);

    bool pass = false;
    bool build = false;
    /// Obstacle picture 1 .. 31, 0 for none.
    int block = 0;
    /// Cover kind 1 .. 3, 0 for none.
    int cover = 0;

private:
    SysMapGrid() = default;
};
