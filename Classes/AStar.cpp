#include "AStar.h"

#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/base/RefPtr.h"

#include <cmath>

namespace {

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

int cellIndex(engine::Vec2 p)
{
    return static_cast<int>(p.y * MapBoard::kColumns + p.x);
}

} // namespace

AStar* AStar::create(MapBoard* board)
{
    auto* search = new AStar(board);
    search->autorelease();
    return search;
}

engine::Vec2 AStar::goalFor(engine::Vec2 from)
{
    return {from.x < MapBoard::kColumns / 2 ? 3.0f : 4.0f, MapBoard::kRows - 1};
}

bool AStar::isValid(engine::Vec2 p, Direction d) const
{
    if (p.x < 0 || p.y < 0 || p.x >= MapBoard::kColumns || p.y >= MapBoard::kRows)
        return false;
    MapGrid* grid = _board ? _board->getGridByXY(p) : nullptr;
    if (!grid)
        return false;
    return (p == _startPosition || grid->enablePass()) && grid->enablePassSide(d);
}

std::vector<engine::Vec2> AStar::walkableAroundForPoint(engine::Vec2 p) const
{
    std::vector<engine::Vec2> around;
    for (const Step& step : kSteps) {
        engine::Vec2 q = p + step.offset;
        if (isValid(q, oppositeDirection(step.leaving)) && isValid(p, step.leaving))
            around.push_back(q);
    }
    return around;
}

int AStar::hScoreFromCurrentToEnd(engine::Vec2 from, engine::Vec2 to)
{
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
    while (at < _openList.size() && _openList.at(at)->fScore() < node->fScore())
        ++at;
    _openList.insert(at, node);
}

bool AStar::isInClosed(engine::Vec2 position) const
{
    for (AStarNode* node : _closedList)
        if (node->getPosition() == position)
            return true;
    return false;
}

int AStar::isInOpen(engine::Vec2 position) const
{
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
    for (AStarNode* at = node; at && at->getParent(); at = at->getParent())
        _path.insert(0, at);
}

std::vector<int> AStar::findPath(engine::Vec2 start, engine::Vec2 goal)
{
    _path.clear();
    _openList.clear();
    _closedList.clear();
    _startPosition = start;
    if (start == goal)
        return {};

    insertOpen(AStarNode::createWithPosition(start));
    while (!_openList.empty()) {
        engine::RefPtr<AStarNode> current(_openList.front());
        _closedList.pushBack(current.get());
        _openList.erase(std::size_t{0});

        if (current->getPosition() == goal) {
            shortPath(current.get());
            return takePathIndices();
        }
        for (engine::Vec2 q : walkableAroundForPoint(current->getPosition()))
            visitNeighbour(current.get(), q, goal);
    }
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
        engine::RefPtr<AStarNode> keep(open);
        open->setParent(current);
        open->setGScore(g);
        _openList.erase(static_cast<std::size_t>(open->getOpenIndex()));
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
    _openList.clear();
    _closedList.clear();
    return cells;
}
