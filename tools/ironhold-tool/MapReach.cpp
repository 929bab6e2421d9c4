/*
 * Tests whether ground enemies can walk from where they enter to their goal. It builds one board
 * from the map, goes through the waves, teams and slots, turns each lane and slot into a cell and
 * runs a route search from there. An empty route becomes one sentence in the result.
 */
#include "MapReach.h"

#include "MapEnemies.h"
#include "PathBoard.h"

#include "AStar.h"
#include "MapBoard.h"
#include "SysEnemyTeam.h"
#include "SysMap.h"

#include "engine/base/RefPtr.h"

namespace {

constexpr int kSideLaneSlots = 10;
constexpr int kTopLaneSlots = 8;

// An unknown lane has no slots, so its teams are passed over and entryCell() sees only lanes 1 to
// 3.
int slotsOf(int lane)
{
    return lane == 2 ? kTopLaneSlots : (lane == 1 || lane == 3) ? kSideLaneSlots : 0;
}

// Side lanes count slots down the rows, the top lane across the columns. With 8 columns, slot 2 is
// cell 16 on lane 1, cell 2 on lane 2 and cell 23 on lane 3.
int entryCell(int lane, int slot)
{
    switch (lane) {
    case 1: return slot * MapBoard::kColumns;
    case 2: return slot;
    default: return slot * MapBoard::kColumns + MapBoard::kColumns - 1;
    }
}

bool isGround(int enemyId)
{
    std::optional<MapEnemy> enemy = findMapEnemy(enemyId);
    return enemy && enemy->kind == MapEnemyKind::Ground;
}

} // namespace

std::vector<std::string> checkMapReach(SysMap* map)
{
    std::vector<std::string> problems;
    engine::RefPtr<MapBoard> board(createRouteBoard(map));
    if (!board)
        return {"no board could be built from the map"};
    int waveIndex = 0;
    for (SysEnemyWave* wave : map->waves) {
        int teamIndex = 0;
        for (SysEnemyTeam* team : wave->teams) {
            for (int slot = 0; slot < slotsOf(team->lane); ++slot) {
                int id = team->enemyIds[static_cast<std::size_t>(slot)];
                if (!isGround(id))
                    continue;
                int cell = entryCell(team->lane, slot);
                engine::Vec2 from = routeCellXY(cell);
                engine::Vec2 goal = AStar::goalFor(from);
                if (AStar::create(board.get())->findPath(from, goal).empty())
                    problems.push_back("wave " + std::to_string(waveIndex) + " team " + std::to_string(teamIndex) +
                                       " slot " + std::to_string(slot) + ": enemy " + std::to_string(id) +
                                       " entering on cell " + std::to_string(cell) + " finds no route to cell " +
                                       std::to_string(routeCellIndex(goal)));
            }
            ++teamIndex;
        }
        ++waveIndex;
    }
    return problems;
}
