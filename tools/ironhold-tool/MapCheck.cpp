/*
 * Checks raw map bytes and returns readable problems, an empty list meaning that none was found.
 * checkMapData has SysMap parse the bytes for the grid and the enemy level, while rawTeams decodes
 * the team records straight from the same bytes. Checker goes through the teams slot by slot and
 * asks Board whether ground enemies can enter and walk to the gun. checkMapReach runs only when
 * nothing was found up to then; leftover words and bytes are reported last.
 */
#include "MapCheck.h"

#include "MapEnemies.h"
#include "MapReach.h"
#include "SysMap.h"

#include <array>
#include <deque>
#include <optional>
#include <set>

namespace {

constexpr int kColumns = 8;
constexpr int kBoardRows = 12;
// Must not be less than SysMap::kGridCount, because Board writes one cell for each grid index.
constexpr int kBoardCells = kColumns * kBoardRows;
constexpr int kTopLaneSlots = 8;

// The clockwise order matters: reachesGun finds the opposite side as (side + 2) % 4, so Left (3)
// gives Right (1).
enum Side { Up = 0, Right = 1, Down = 2, Left = 3 };

struct RawTeam {
    int wave;
    int delay;
    int lane;
    std::array<int, SysEnemyTeam::kIdCount> ids;
};

// Joins four bytes, lowest first in the file, whatever the host's byte order: 2C 01 00 00 gives
// 300. The final cast lets a word be negative. The caller must keep index * 4 + 3 inside the
// vector.
std::int32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t index)
{
    std::uint32_t word = 0;
    for (int b = 3; b >= 0; --b)
        word = word << 8 | bytes[index * 4 + static_cast<std::size_t>(b)];
    return static_cast<std::int32_t>(word);
}

std::vector<RawTeam> rawTeams(const std::vector<std::uint8_t>& bytes)
{
    std::vector<RawTeam> teams;
    const std::size_t words = bytes.size() / 4;
    // Takes whole records only; a shorter tail is left for checkMapData to report, and data ending
    // at the header gives no teams.
    for (std::size_t at = SysMap::kHeaderWords; at + SysEnemyTeam::kWordCount <= words; at += SysEnemyTeam::kWordCount) {
        RawTeam team{wordAt(bytes, at), wordAt(bytes, at + 1), wordAt(bytes, at + 2), {}};
        for (std::size_t k = 0; k < team.ids.size(); ++k)
            team.ids[k] = wordAt(bytes, at + 3 + k);
        teams.push_back(team);
    }
    return teams;
}

/// The board as the battle builds it before any fort stands: file cells, then two open rows.
class Board {
public:
    explicit Board(const SysMap& map)
    {
        // Cells from kGridCount on keep the Cell defaults, walkable and without cover, which is
        // what makes the added rows open.
        for (int i = 0; i < SysMap::kGridCount; ++i) {
            const SysMapGrid* grid = map.getGridByIndex(i);
            Cell& cell = _cells[static_cast<std::size_t>(i)];
            cell.walkable = grid->pass && grid->block == 0;
            cell.cover = grid->cover;
        }
    }

    bool walkable(int index) const { return _cells[static_cast<std::size_t>(index)].walkable; }
    int cover(int index) const { return _cells[static_cast<std::size_t>(index)].cover; }

    // Cover 1 leaves only the top and bottom open, cover 2 only the left and right; other values
    // close nothing.
    bool sideOpen(int index, Side side) const
    {
        int c = cover(index);
        if (c == 1)
            return side == Up || side == Down;
        if (c == 2)
            return side == Left || side == Right;
        return true;
    }

    /// Whether a ground enemy standing on `start` can walk to the cell in front of the gun it heads for.
    bool reachesGun(int start) const
    {
        // The goal is in the bottom row, in the middle column nearer the start: start 10 is column
        // 2, giving 88 + 3 = 91, while start 13 is column 5 and gives 92. The start cell itself is
        // not tested here; checkGroundEntry does that first.
        const int goal = 11 * kColumns + (start % kColumns < 4 ? 3 : 4);
        std::array<bool, kBoardCells> seen{};
        // Breadth-first search. Cells are marked when queued, not when taken out, so none is
        // queued twice and the loop must end.
        std::deque<int> open{start};
        seen[static_cast<std::size_t>(start)] = true;
        while (!open.empty()) {
            int at = open.front();
            open.pop_front();
            if (at == goal)
                return true;
            for (Side side : {Up, Left, Right, Down}) {
                std::optional<int> next = neighbour(at, side);
                // A step crosses an edge shared by two cells, and both must leave it open. Going
                // Right from a cell without cover into one with cover 1 fails, because the second
                // cell's Left is closed.
                if (!next || seen[static_cast<std::size_t>(*next)] || !walkable(*next) || !sideOpen(at, side) ||
                    !sideOpen(*next, static_cast<Side>((side + 2) % 4)))
                    continue;
                seen[static_cast<std::size_t>(*next)] = true;
                open.push_back(*next);
            }
        }
        return false;
    }

private:
    struct Cell {
        bool walkable = true;
        int cover = 0;
    };

    static std::optional<int> neighbour(int index, Side side)
    {
        // Row and column are tested rather than the index alone, so cell 7 has no right neighbour
        // instead of wrapping round to cell 8.
        int column = index % kColumns;
        int row = index / kColumns;
        switch (side) {
        case Up: return row > 0 ? std::optional(index - kColumns) : std::nullopt;
        case Down: return row < kBoardRows - 1 ? std::optional(index + kColumns) : std::nullopt;
        case Left: return column > 0 ? std::optional(index - 1) : std::nullopt;
        case Right: return column < kColumns - 1 ? std::optional(index + 1) : std::nullopt;
        }
        return std::nullopt;
    }

    std::array<Cell, kBoardCells> _cells{};
};

const char* laneName(int lane) { return lane == 1 ? "left" : lane == 2 ? "top" : "right"; }

// Slots count rows in the side lanes and columns in the top lane: slot 3 is cell 24 from the left,
// 3 from the top and 31 from the right.
int entryCell(int lane, int slot) { return lane == 1 ? kColumns * slot : lane == 2 ? slot : kColumns * slot + 7; }

/// The side of the entry cell an enemy crosses when it comes in from the lane.
Side entrySide(int lane) { return lane == 1 ? Left : lane == 2 ? Up : Right; }

bool laneSuits(MapEnemyKind kind, int lane)
{
    switch (kind) {
    case MapEnemyKind::Warplane: return lane == 2;
    case MapEnemyKind::Passer:
    case MapEnemyKind::Transport: return lane == 1 || lane == 3;
    default: return true;
    }
}

class Checker {
public:
    Checker(const SysMap& map, std::vector<RawTeam> teams) : _board(map), _teams(std::move(teams)) {}

    std::vector<std::string> run()
    {
        if (_teams.empty())
            _problems.push_back("no waves: the map has no team");
        std::set<int> waves;
        for (const RawTeam& team : _teams)
            waves.insert(team.wave);
        // The lowest wave number without a team. Waves 0, 1 and 3 give 2, so checkTeam reports the
        // team of wave 3; without a gap it is one past the highest wave and no team exceeds it.
        int firstGap = 0;
        while (waves.count(firstGap))
            ++firstGap;
        for (std::size_t t = 0; t < _teams.size(); ++t)
            checkTeam(static_cast<int>(t), _teams[t], firstGap);
        // Moves the list out, so a Checker serves for a single run.
        return std::move(_problems);
    }

private:
    void problem(int t, const RawTeam& team, const std::string& text)
    {
        _problems.push_back("team " + std::to_string(t) + " (wave " + std::to_string(team.wave) + "): " + text);
    }

    void checkTeam(int t, const RawTeam& team, int firstGap)
    {
        if (team.wave < 0 || team.wave > firstGap)
            problem(t, team, "never loaded: no team belongs to wave " + std::to_string(firstGap) +
                                 ", and waves must be numbered 0, 1, 2 ... without gaps");
        // A bad lane ends the check, since the slots have no entry cells without one; a bad wave
        // number does not.
        if (team.lane < 1 || team.lane > 3) {
            problem(t, team, "lane " + std::to_string(team.lane) + " releases nothing (lanes are 1 left, 2 top, 3 right)");
            return;
        }
        for (int slot = 0; slot < SysEnemyTeam::kIdCount; ++slot)
            checkSlot(t, team, slot);
    }

    // Reports at most one problem per slot. The order matters: the kind needs a known id, and
    // entryCell needs a top-lane slot below eight to stay in the top row.
    void checkSlot(int t, const RawTeam& team, int slot)
    {
        const int id = team.ids[static_cast<std::size_t>(slot)];
        // Id 0 marks an empty slot.
        if (id == 0)
            return;
        const std::string where = "slot " + std::to_string(slot) + ": ";
        std::optional<MapEnemy> enemy = findMapEnemy(id);
        if (!enemy) {
            problem(t, team, where + "enemy id " + std::to_string(id) + " is unknown to the enemy factory");
            return;
        }
        const std::string name = std::string(enemy->name) + " (" + std::to_string(id) + ")";
        if (team.lane == 2 && slot >= kTopLaneSlots) {
            problem(t, team, where + name + " is never released: the top lane uses only the first eight ids");
            return;
        }
        if (!laneSuits(enemy->kind, team.lane)) {
            problem(t, team, where + name + " cannot enter from the " + laneName(team.lane) + " lane");
            return;
        }
        if (enemy->kind == MapEnemyKind::Crate) {
            problem(t, team, where + name + " released from a lane vanishes as soon as it lands; drop it from a transport");
            return;
        }
        // Only this kind is held to the board's cells; the others are done once their lane suits
        // them.
        if (enemy->kind == MapEnemyKind::Ground)
            checkGroundEntry(t, team, where + name, entryCell(team.lane, slot));
    }

    void checkGroundEntry(int t, const RawTeam& team, const std::string& who, int cell)
    {
        if (!_board.walkable(cell)) {
            problem(t, team, who + " enters on cell " + std::to_string(cell) + ", which is not walkable");
            return;
        }
        // An enemy from the left lane is stopped by cover 1, which opens only up and down.
        // reachesGun would miss this, as it looks only at steps between cells.
        if (!_board.sideOpen(cell, entrySide(team.lane))) {
            problem(t, team, who + " enters on cell " + std::to_string(cell) + ", whose cover " +
                                 std::to_string(_board.cover(cell)) + " closes the side it comes in by");
            return;
        }
        if (!_board.reachesGun(cell))
            problem(t, team, who + " cannot reach the gun from cell " + std::to_string(cell));
    }

    Board _board;
    std::vector<RawTeam> _teams;
    std::vector<std::string> _problems;
};

} // namespace

std::vector<std::string> checkMapData(const std::vector<std::uint8_t>& bytes)
{
    SysMap* map = SysMap::createWithData(0, bytes.data(), bytes.size());
    if (!map)
        return {"no map: " + std::to_string(bytes.size()) + " bytes, shorter than the cell table (" +
                std::to_string(SysMap::kHeaderWords * 4) + " bytes)"};
    std::vector<std::string> problems;
    if (map->enemyLevel < 1)
        problems.push_back("enemy level " + std::to_string(map->enemyLevel) + " is below 1 and weakens every enemy");
    std::vector<std::string> teamProblems = Checker(*map, rawTeams(bytes)).run();
    problems.insert(problems.end(), teamProblems.begin(), teamProblems.end());
    // A second opinion from the game's own route search on the board a battle builds.
    if (problems.empty())
        problems = checkMapReach(map);
    const std::size_t words = bytes.size() / 4;
    // The subtraction is unsigned and relies on the null check above having turned away data
    // shorter than the header. Leftovers are added after the reach check so that they do not keep
    // it from running.
    if (std::size_t partial = (words - SysMap::kHeaderWords) % SysEnemyTeam::kWordCount)
        problems.push_back("the last " + std::to_string(partial) + " words are an incomplete team record, which is ignored");
    if (std::size_t extra = bytes.size() % 4)
        problems.push_back(std::to_string(extra) + " trailing bytes after the last whole word");
    return problems;
}
