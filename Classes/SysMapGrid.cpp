/*
 * Unpacks a cell word into its fields by mask and shift; 0x10D gives pass true, build false, block
 * 3, cover 2.
 */
#include "SysMapGrid.h"

SysMapGrid* SysMapGrid::create()
{
    auto* grid = new SysMapGrid();
    grid->autorelease();
    return grid;
}

SysMapGrid* SysMapGrid::createWithWord(std::uint32_t word)
{
    SysMapGrid* grid = create();
    grid->pass = (word & 0x1u) != 0;
    grid->build = (word & 0x2u) != 0;
    grid->block = static_cast<int>((word >> 2) & 0x1Fu);
    grid->cover = static_cast<int>((word >> 7) & 0x3u);
    return grid;
}
