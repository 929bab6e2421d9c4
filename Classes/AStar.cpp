/*
 * Runs an A* search on the board's grid and turns the route into cell indices. findPath takes the
 * cheapest node off the sorted open list, moves it to the closed list and hands each reachable
 * neighbour to visitNeighbour, which adds it or lowers its cost. Parent links then give the route,
 * read backwards by shortPath. Each list has a tally per cell that must change together with it,
 * so a node added or removed without its tally would make the membership tests wrong.
 */
#include "AStar.h"

#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/base/RefPtr.h"

#include <cmath>
#include <optional>

namespace {

// Up lowers y, so row 0 lies at the top. `leaving` is the side of the current cell that must be
// open; the entered cell is tested on the opposite side.
struct Step {
    engine::Vec2 offset;
    Direction leaving;
};

// The order of the steps decides which of several equal routes wins.
constexpr Step kSteps[] = {
    {{0, -1}, Up},
    {{-1, 0}, Left},
    {{1, 0}, Right},
    {{0, 1}, Down},
};

// AStar.h only declares MapBoard and so spells the count out as a number. The tallies are sized by
// it, and a larger board would let cellAt index past their end.
static_assert(AStar::kCells == MapBoard::kGridCount);

int cellIndex(engine::Vec2 p)
{
    return static_cast<int>(p.y * MapBoard::kColumns + p.x);
}

/// The cell of a whole-numbered point on the board, or -1.
int cellAt(engine::Vec2 p)
{
    // Written as a negated range so that NaN, which fails these comparisons, is turned away too.
    if (!(p.x >= 0 && p.y >= 0 && p.x < MapBoard::kColumns && p.y < MapBoard::kRows) || p.x != std::floor(p.x) ||
        p.y != std::floor(p.y))
        return -1;
    return cellIndex(p);
}

/// Counts a node in or out of its cell's tally.
void tally(std::array<int, AStar::kCells>& onCell, const AStarNode* node, int by)
{
    if (int cell = cellAt(node->getPosition()); cell >= 0)
        onCell[static_cast<std::size_t>(cell)] += by;
}

/// Whether a listed node stands at a point of the board, from the tally; nullopt for points off the
/// board, which only a walk along the list can tell.
std::optional<bool> tallied(const std::array<int, AStar::kCells>& onCell, engine::Vec2 position)
{
    const int cell = cellAt(position);
    if (cell < 0)
        return std::nullopt;
    return onCell[static_cast<std::size_t>(cell)] > 0;
}

} // namespace

AStar* AStar::create(MapBoard* board)
{
    auto* search = new AStar(board, true);
    search->autorelease();
    return search;
}

AStar* AStar::createOverGround(MapBoard* board)
{
    auto* search = new AStar(board, false);
    search->autorelease();
    return search;
}

engine::Vec2 AStar::goalFor(engine::Vec2 from)
{
    return {from.x < MapBoard::kColumns / 2 ? 3.0f : 4.0f, MapBoard::kRows - 1};
}

MapGrid* AStar::walkableGrid(engine::Vec2 p) const
{
    // Checked before getGridByXY, since walkableAround also asks for the neighbours of edge cells,
    // such as (-1, 0).
    if (p.x < 0 || p.y < 0 || p.x >= MapBoard::kColumns || p.y >= MapBoard::kRows)
        return nullptr;
    MapGrid* grid = _board ? _board->getGridByXY(p) : nullptr;
    if (!grid)
        return nullptr;
    const bool walkable = _fortsBlock ? grid->enablePass() : grid->isPassable() && grid->getBlock() <= 0;
    // The start cell passes even when blocked, so a search can leave it; its sides are still
    // tested by the callers.
    return p == _startPosition || walkable ? grid : nullptr;
}

bool AStar::isValid(engine::Vec2 p, Direction d) const
{
    MapGrid* grid = walkableGrid(p);
    return grid && grid->enablePassSide(d);
}

int AStar::walkableAround(engine::Vec2 p, std::array<engine::Vec2, 4>& around) const
{
    // Each cell looked up once: both ends of a step must be walkable and open towards each other.
    MapGrid* here = walkableGrid(p);
    if (!here)
        return 0;
    int count = 0;
    for (const Step& step : kSteps) {
        if (!here->enablePassSide(step.leaving))
            continue;
        engine::Vec2 q = p + step.offset;
        if (MapGrid* there = walkableGrid(q); there && there->enablePassSide(oppositeDirection(step.leaving)))
            around[static_cast<std::size_t>(count++)] = q;
    }
    return count;
}

std::vector<engine::Vec2> AStar::walkableAroundForPoint(engine::Vec2 p) const
{
    std::array<engine::Vec2, 4> around;
    const int count = walkableAround(p, around);
    return {around.begin(), around.begin() + count};
}

int AStar::hScoreFromCurrentToEnd(engine::Vec2 from, engine::Vec2 to)
{
    // At 10 per row or column, (3, 2) to (4, 11) gives (1 + 9) * 10 = 100. A step to a neighbour
    // costs 10 as well, so the estimate never exceeds the real cost and a closed cell needs no
    // second visit.
    float estimate = (std::fabs(from.x - to.x) + std::fabs(from.y - to.y)) * 10.0f;
    return static_cast<int>(estimate);
}

int AStar::gValueIsNearThePoint(engine::Vec2 from, engine::Vec2 to)
{
    return (from.x == to.x || from.y == to.y) ? 10 : 14;
}

void AStar::insertOpen(AStarNode* node)
{
    std::size_t at = 0;
    // With scores 80, 100, 100 a new 100 lands at index 1, ahead of its equals.
    while (at < _openList.size() && _openList.at(at)->fScore() < node->fScore())
        ++at;
    _openList.insert(at, node);
    tally(_openOnCell, node, 1);
}

void AStar::eraseOpen(std::size_t index)
{
    tally(_openOnCell, _openList.at(index), -1);
    _openList.erase(index);
}

void AStar::clearLists()
{
    _openList.clear();
    _closedList.clear();
    _openOnCell.fill(0);
    _closedOnCell.fill(0);
}

bool AStar::isInClosed(engine::Vec2 position) const
{
    if (std::optional<bool> listed = tallied(_closedOnCell, position))
        return *listed;
    for (AStarNode* node : _closedList)
        if (node->getPosition() == position)
            return true;
    return false;
}

int AStar::isInOpen(engine::Vec2 position) const
{
    // An empty optional does not equal false, so off-board points go on to the walk below; only a
    // tally of zero ends here.
    if (tallied(_openOnCell, position) == false)
        return -1;
    for (std::size_t i = 0; i < _openList.size(); ++i)
        if (_openList.at(i)->getPosition() == position)
            return static_cast<int>(i);
    return -1;
}

AStarNode* AStar::getOpenNode(engine::Vec2 position)
{
    int index = isInOpen(position);
    if (index < 0)
        return nullptr;
    AStarNode* node = _openList.at(static_cast<std::size_t>(index));
    node->setOpenIndex(index);
    return node;
}

void AStar::shortPath(AStarNode* node)
{
    // Walks from goal to start and inserts at the front, so the path comes out in walking order;
    // the start drops out because it has no parent.
    for (AStarNode* at = node; at && at->getParent(); at = at->getParent())
        _path.insert(0, at);
}

std::vector<int> AStar::findPath(engine::Vec2 start, engine::Vec2 goal)
{
    _path.clear();
    clearLists();
    _startPosition = start;
    if (start == goal)
        return {};

    insertOpen(AStarNode::createWithPosition(start));
    while (!_openList.empty()) {
        engine::RefPtr<AStarNode> current(_openList.front());
        _closedList.pushBack(current.get());
        tally(_closedOnCell, current.get(), 1);
        eraseOpen(0);

        if (current->getPosition() == goal) {
            shortPath(current.get());
            return takePathIndices();
        }
        std::array<engine::Vec2, 4> around;
        const int count = walkableAround(current->getPosition(), around);
        for (int i = 0; i < count; ++i)
            visitNeighbour(current.get(), around[static_cast<std::size_t>(i)], goal);
    }
    // The open list ran dry, so the goal is cut off. The closed list keeps its nodes until the
    // next findPath.
    return {};
}

void AStar::visitNeighbour(AStarNode* current, engine::Vec2 q, engine::Vec2 goal)
{
    if (isInClosed(q))
        return;
    int g = current->getGScore() + gValueIsNearThePoint(current->getPosition(), q);
    if (AStarNode* open = getOpenNode(q)) {
        if (g >= open->getGScore())
            return;
        // Erasing drops the list's reference, so this one keeps the node alive until it is
        // inserted again under its new score.
        engine::RefPtr<AStarNode> keep(open);
        open->setParent(current);
        open->setGScore(g);
        eraseOpen(static_cast<std::size_t>(open->getOpenIndex()));
        insertOpen(open);
        return;
    }
    AStarNode* node = AStarNode::createWithPosition(q);
    node->setParent(current);
    node->setGScore(g);
    node->setHScore(hScoreFromCurrentToEnd(q, goal));
    insertOpen(node);
}

std::vector<int> AStar::takePathIndices()
{
    std::vector<int> cells;
    cells.reserve(_path.size());
    for (AStarNode* node : _path)
        cells.push_back(cellIndex(node->getPosition()));
    // The start node goes with the lists; the path must not point at it.
    if (!_path.empty())
        _path.front()->setParent(nullptr);
    clearLists();
    return cells;
}
