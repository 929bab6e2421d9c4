#include "PathBoard.h"

#include "MapBoard.h"

MapBoard* createRouteBoard(SysMap* map)
{
    // Scene and stage 0: no map id the guided battles react to. No gun: routes never depend on it,
    // and a gun would need the package's gun records.
    return MapBoard::createWithMap(map, 0, 0, 1, 1, {0, 0, 0}, {});
}

engine::Vec2 routeCellXY(int cell)
{
    return {static_cast<float>(cell % MapBoard::kColumns), static_cast<float>(cell / MapBoard::kColumns)};
}

int routeCellIndex(engine::Vec2 xy)
{
    return static_cast<int>(xy.y) * MapBoard::kColumns + static_cast<int>(xy.x);
}
