#pragma once

#include "engine/base/Math.h"

class MapBoard;
class SysMap;

/// The board of a map as a battle starts it, with the first gun and nothing built, for looking at
/// routes outside a battle. It takes no part in the guided first battles, so the profile stays untouched.
/// Autoreleased.
MapBoard* createRouteBoard(SysMap* map);

/// (column, row) of a cell index, and back.
engine::Vec2 routeCellXY(int cell);
int routeCellIndex(engine::Vec2 xy);
