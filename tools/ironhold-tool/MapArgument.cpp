/*
 * Turns a command-line map argument into a map, either by id through the game's tables or by
 * parsing a file's bytes.
 */
#include "MapArgument.h"

#include "Sys.h"
#include "SysMap.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

bool isMapId(const std::string& arg)
{
    // At most eight digits, so std::stoi in loadMapArgument cannot overflow; a nine-digit argument
    // is taken as a path.
    return !arg.empty() && arg.size() < 9 && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SysMap* loadMapArgument(const std::string& arg, int fileMapId)
{
    if (isMapId(arg))
        return Sys::getMapInfoById(std::stoi(arg));
    std::optional<std::string> bytes = readFile(arg);
    if (!bytes)
        return nullptr;
    return SysMap::createWithData(fileMapId, reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
}
