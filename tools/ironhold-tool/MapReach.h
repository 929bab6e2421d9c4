#pragma once

#include <string>
#include <vector>

class SysMap;

/// Walks the game's own route search from every ground enemy's entry cell, on the map's board with no
/// forts, and returns one sentence per entry that finds no route to the cell in front of the gun.
std::vector<std::string> checkMapReach(SysMap* map);
