/*
 * Builds a fort record by reading its named values from the XML file for the given id.
 */
#include "SysFort.h"

#include "SysDataFile.h"

#include <string>

SysFort* SysFort::create(int id)
{
    SysDataFile file("data/fort_" + std::to_string(id) + ".xml", "fort data not found");
    auto fort = engine::adopt(new SysFort());
    fort->id = id;
    fort->freq = file.getInt("freq");
    fort->atk1 = file.getInt("atk1");
    fort->atk2 = file.getInt("atk2");
    fort->atk3 = file.getInt("atk3");
    fort->raduis = file.getInt("raduis");
    fort->xplRaduis = file.getInt("xplRaduis");
    fort->costs = file.getIntList("cost", kLevels);
    // Entries 0 to 2 are read without a size check, so the list must hold kLevels values by this
    // point.
    fort->cost1 = fort->costs[0];
    fort->cost2 = fort->costs[1];
    fort->cost3 = fort->costs[2];
    fort->bugcost = file.getInt("bugcost");
    fort->unlockStar = file.getInt("unlockStar");
    return autoreleased(fort);
}
