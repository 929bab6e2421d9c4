#pragma once

#include "AStarNode.h"
#include "Direction.h"

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

#include <array>
#include <vector>

class MapBoard;
class MapGrid;

/// A shortest-route search over the board's cells, from one cell to another, moving only up, down, left
/// or right through open sides. Among equally short routes the choice is fixed by the neighbour order
/// and the open list's tie-break, which decides where enemies walk, so keep both exactly as they are.
/// One search per request.
class AStar : public engine::Ref {
public:
    /// An autoreleased search over `board` (not retained: the board outlives every search).
    static AStar* create(MapBoard* board);
    /// The same over the board's ground alone, every fort taken away: the routes that selling forts
    /// could still open.
    static AStar* createOverGround(MapBoard* board);

    /// The cell indices to walk through, excluding `start` and including `goal`; empty when start equals
    /// goal or when the goal cannot be reached. Points are (column, row).
    std::vector<int> findPath(engine::Vec2 start, engine::Vec2 goal);
    /// Where a ground enemy at `from` heads: the cell in front of the gun on its half of the board.
    static engine::Vec2 goalFor(engine::Vec2 from);

    /// Whether `p` is on the board, walkable (the start cell always counts) and open on side `d`.
    bool isValid(engine::Vec2 p, Direction d) const;
    /// The cells reachable in one step from `p`, in the order Up, Left, Right, Down.
    std::vector<engine::Vec2> walkableAroundForPoint(engine::Vec2 p) const;
    static int hScoreFromCurrentToEnd(engine::Vec2 from, engine::Vec2 to);
    static int gValueIsNearThePoint(engine::Vec2 from, engine::Vec2 to);
    /// Keeps the open list sorted by f-score; a node goes before the first one with an equal or greater
    /// f-score, so the latest of equals comes first.
    void insertOpen(AStarNode* node);
    bool isInClosed(engine::Vec2 position) const;
    /// Index in the open list, or -1.
    int isInOpen(engine::Vec2 position) const;
    /// The open node at `position` (its open index recorded), or null.
    AStarNode* getOpenNode(engine::Vec2 position);
    /// Puts every node from `node` back to (not including) the start at the front of the path.
    void shortPath(AStarNode* node);

    const engine::Vector<AStarNode*>& getPath() const { return _path; }
    const engine::Vector<AStarNode*>& getOpenList() const { return _openList; }
    const engine::Vector<AStarNode*>& getClosedList() const { return _closedList; }

    /// Cells on the board; MapBoard::kGridCount.
    static constexpr int kCells = 96;

private:
    AStar(MapBoard* board, bool fortsBlock) : _board(board), _fortsBlock(fortsBlock) {}

    /// The cell at `p` when it is on the board and walkable (the start cell always counts), else null.
    MapGrid* walkableGrid(engine::Vec2 p) const;
    /// The cells reachable in one step, as walkableAroundForPoint, into `around`; how many there are.
    int walkableAround(engine::Vec2 p, std::array<engine::Vec2, 4>& around) const;
    void visitNeighbour(AStarNode* current, engine::Vec2 q, engine::Vec2 goal);
    void eraseOpen(std::size_t index);
    void clearLists();
    std::vector<int> takePathIndices();

    engine::Vector<AStarNode*> _path;
    engine::Vector<AStarNode*> _closedList;
    engine::Vector<AStarNode*> _openList;
    // How many nodes of each list stand on each cell: asking whether a cell is listed needs no walk
    // along the list.
    std::array<int, kCells> _openOnCell{};
    std::array<int, kCells> _closedOnCell{};
    MapBoard* _board;
    bool _fortsBlock;
    engine::Vec2 _startPosition;
};
