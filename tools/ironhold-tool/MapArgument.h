#pragma once

#include <optional>
#include <string>

class SysMap;

/// A map argument of the tool is a map id (digits: "data/map_<id>.dat" in the package) or a file path.
bool isMapId(const std::string& arg);

/// The bytes of a file, or none when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

/// The map a map argument names, through the game's own tables for an id; a map read from a file
/// gets `fileMapId`. Null when there is no such map.
SysMap* loadMapArgument(const std::string& arg, int fileMapId);
