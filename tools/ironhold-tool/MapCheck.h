#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// What keeps a map file from being playable, one sentence per problem; empty for a good map.
/// Checks: the cell table is complete, the enemy level is 1 or more, waves are numbered from 0 without gaps, lanes are 1 .. 3, every
/// id is one the enemy factory knows and suits its lane, and ground enemies enter on walkable cells
/// from which the gun can be reached.
std::vector<std::string> checkMapData(const std::vector<std::uint8_t>& bytes);
