// Feeds arbitrary bytes to the map reader: any size, odd lengths, nonsense ids and wave numbers.
#include "SysMap.h"

#include "engine/base/AutoreleasePool.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (SysMap* map = SysMap::createWithData(11, data, size)) {
        // Walk everything the board and the battle clock would touch.
        long sum = map->enemyLevel;
        for (int i = 0; i < SysMap::kGridCount + 1; ++i)
            if (SysMapGrid* grid = map->getGridByIndex(i))
                sum += grid->pass + grid->build + grid->block + grid->cover;
        int expectedWave = 0;
        for (SysEnemyWave* wave : map->waves) {
            if (wave->teams.empty() || wave->teams.at(0)->wave != expectedWave)
                __builtin_trap();
            for (SysEnemyTeam* team : wave->teams) {
                if (team->wave != expectedWave)
                    __builtin_trap();
                sum += static_cast<long>(team->delay) + team->lane;
                for (int id : team->enemyIds)
                    sum += id;
            }
            ++expectedWave;
        }
        (void)sum;
    } else if (size >= SysMap::kHeaderWords * 4) {
        __builtin_trap();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
