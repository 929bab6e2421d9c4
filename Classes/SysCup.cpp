/*
 * Turns an achievement file into an autoreleased record, taking each number by key through
 * SysDataFile, which asserts on a missing one.
 */
#include "SysCup.h"

#include "SysDataFile.h"

#include <string>

SysCup* SysCup::create(int id)
{
    SysDataFile file("data/achieve" + std::to_string(id) + ".xml", "achieve data not found");
    auto cup = engine::adopt(new SysCup());
    cup->id = id;
    cup->type = file.getInt("type");
    cup->kills = file.getInt("kills");
    cup->award = file.getInt("award");
    return autoreleased(cup);
}
