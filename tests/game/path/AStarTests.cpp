/*
 * Runs AStar over small boards drawn as text, eight characters a row, and checks the routes, the
 * passability rules, the scores, the open list's order and the release of nodes. The route tests
 * build a board, hand it to a new search and compare the returned cell indices, where a cell's
 * index is row * 8 + column. A route leaves out the start cell, ends on the goal and is empty when
 * there is nothing to walk. The later tests call the search's own steps directly, so a wrong route
 * can be traced to the step that caused it.
 */
#include "AStar.h"

#include "../GameProcessReset.h"
#include "../board/TestBoard.h"

#include "Sys.h"

#include "engine/content/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

using testboard::BoardScope;
using testboard::createBoard;

// Forts read their records and art layout from the package.
class AStarTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, so a missing
    // package gives one clear message.
    void SetUp() override
    {
        resetGameProcess();
        std::filesystem::path package(IRONHOLD_PACKAGE_DIR);
        ASSERT_TRUE(std::filesystem::exists(package / "res" / "fort_pos.plist")) << "build the package first: " << package;
        engine::FileUtils::getInstance()->setPackageRoot(package.string());
    }
    void TearDown() override { resetGameProcess(); }
};

std::vector<int> findPath(MapBoard* board, engine::Vec2 from, engine::Vec2 to)
{
    // Each call makes a new AStar, so no open list, closed list or start cell carries over from an
    // earlier search on the same board.
    return AStar::create(board)->findPath(from, to);
}

std::vector<std::string> rowsWith(std::vector<std::pair<int, std::string>> drawn)
{
    // Rows not listed stay fully open. A listed row replaces all eight cells, the last entry wins
    // if a row is given twice, and at() throws for a row outside the board.
    std::vector<std::string> rows(MapBoard::kRows, "........");
    for (auto& [row, text] : drawn)
        rows.at(static_cast<std::size_t>(row)) = text;
    return rows;
}

// A wall down column 4 with one gap in row 5 holding `gap`.
std::vector<std::string> columnWallWithGap(char gap)
{
    std::vector<std::string> rows(MapBoard::kRows, "....#...");
    rows[5][4] = gap;
    return rows;
}

struct RouteCase {
    const char* name;
    std::vector<std::string> rows;
    engine::Vec2 from;
    engine::Vec2 to;
    std::vector<int> expected;
};

// The expected routes follow from the neighbour order (Up, Left, Right, Down) and the open list putting
// the latest of equal f-scores first; any other tie-break walks a different, equally short route.
std::vector<RouteCase> routeCases()
{
    // From (1,1) to (0,0), Up and Left both score 10 + 10 = 20. Left is inserted after Up, so it
    // lies in front and the route is 8, 0. In the cheaper parent case the goal, cell 25, is closed
    // at its left and right, so the route has to come down from cell 17. In the fort row only
    // column 7 is open, which forces the route through cell 55.
    return {
        {"open board to the left gate cell", rowsWith({}), {0, 0}, {3, 11},
         {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 89, 90, 91}},
        {"open board to the right gate cell", rowsWith({}), {7, 0}, {4, 11},
         {15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95, 94, 93, 92}},
        {"down before right when equal", rowsWith({}), {0, 0}, {1, 1}, {8, 9}},
        {"left before up when equal", rowsWith({}), {1, 1}, {0, 0}, {8, 0}},
        {"down first along the wall", rowsWith({}), {2, 10}, {4, 11}, {90, 91, 92}},
        {"a cheaper parent replaces an open node's", rowsWith({{3, ".|......"}}), {4, 0}, {1, 3},
         {12, 20, 19, 18, 17, 25}},
        {"around a row of forts", rowsWith({{6, "FFFFFFF."}}), {0, 0}, {3, 11},
         {8, 16, 24, 32, 40, 41, 42, 43, 44, 45, 46, 47, 55, 63, 71, 79, 87, 95, 94, 93, 92, 91}},
        {"a start on a fort can still be left", rowsWith({{0, "F......."}}), {0, 0}, {0, 2}, {8, 16}},
        {"a start on cover 1 is left vertically", rowsWith({{5, "...|...."}}), {3, 5}, {0, 5},
         {51, 50, 49, 48, 40}},
        {"start equals goal", rowsWith({}), {3, 11}, {3, 11}, {}},
        {"a start off the board", rowsWith({}), {-1, 0}, {3, 11}, {}},
    };
}

TEST_F(AStarTest, RoutesFollowTheTieBreaks)
{
    for (const RouteCase& c : routeCases()) {
        SCOPED_TRACE(c.name);
        BoardScope board(createBoard(c.rows));
        EXPECT_EQ(findPath(board.get(), c.from, c.to), c.expected);
    }
}

struct CorridorCase {
    const char* name;
    std::vector<std::string> rows;
    engine::Vec2 from;
    bool reachable;
};

std::vector<CorridorCase> corridorCases()
{
    // The drawn row 5 leaves cell 43 as the only way down, and the wall in column 4 leaves cell 44
    // as the only way across, so the single gap cell decides the result. Cover 1 lets a route
    // through vertically, cover 2 horizontally and cover 3 both ways. The wall cases start at
    // column 7 because the goal in column 3 lies on the other side.
    return {
        {"cover 1 in a vertical gap", rowsWith({{5, "###|####"}}), {0, 0}, true},
        {"cover 2 in a vertical gap", rowsWith({{5, "###-####"}}), {0, 0}, false},
        {"cover 3 in a vertical gap", rowsWith({{5, "###+####"}}), {0, 0}, true},
        {"cover 2 in a horizontal gap", columnWallWithGap('-'), {7, 0}, true},
        {"cover 1 in a horizontal gap", columnWallWithGap('|'), {7, 0}, false},
        {"cover 3 in a horizontal gap", columnWallWithGap('+'), {7, 0}, true},
        {"a fort in the only gap", rowsWith({{5, "###F####"}}), {0, 0}, false},
        {"an obstacle in the only gap", rowsWith({{5, "###B####"}}), {0, 0}, false},
        {"an unwalkable cell in the only gap", rowsWith({{5, "########"}}), {0, 0}, false},
        {"a fort on the goal", rowsWith({{11, "...F...."}}), {0, 0}, false},
    };
}

TEST_F(AStarTest, CoversFortsAndObstaclesShapeTheRoute)
{
    for (const CorridorCase& c : corridorCases()) {
        SCOPED_TRACE(c.name);
        BoardScope board(createBoard(c.rows));
        std::vector<int> route = findPath(board.get(), c.from, {3, 11});
        // A wrong result ends the whole test, so the cases after it do not run.
        ASSERT_EQ(!route.empty(), c.reachable);
        if (route.empty())
            continue;
        EXPECT_EQ(route.back(), 91);
        // Every step is one cell across an open side of both cells.
        int at = static_cast<int>(c.from.y) * 8 + static_cast<int>(c.from.x);
        for (int next : route) {
            // A step that wrapped from column 7 to the next row's column 0 would differ by only
            // one index, but gives dx = -7 and dy = 1, which the distance check rejects.
            int dx = next % 8 - at % 8;
            int dy = next / 8 - at / 8;
            ASSERT_EQ(std::abs(dx) + std::abs(dy), 1) << at << " -> " << next;
            MapGrid* to = board->getGridByIndex(next);
            EXPECT_TRUE(to->enablePass()) << next;
            // This is the side of the new cell that the step comes in by: moving right (dx = 1)
            // enters through its Left side. The cell being left must then be open on the opposite
            // side.
            Direction entered = dx == 1 ? Left : dx == -1 ? Right : dy == 1 ? Up : Down;
            EXPECT_TRUE(to->enablePassSide(entered)) << next;
            EXPECT_TRUE(board->getGridByIndex(at)->enablePassSide(oppositeDirection(entered))) << at;
            at = next;
        }
    }
}

TEST_F(AStarTest, CoversTheGapRouteExactly)
{
    BoardScope board(createBoard(columnWallWithGap('-')));
    // The gap at cell 44 is open only sideways, so the route must reach row 5 at column 5, cross
    // 45, 44, 43 and only then go down. Its 15 steps equal the plain distance, 4 columns + 11
    // rows.
    EXPECT_EQ(findPath(board.get(), {7, 0}, {3, 11}),
              (std::vector<int>{15, 23, 31, 39, 47, 46, 45, 44, 43, 51, 59, 67, 75, 83, 91}));
}

TEST_F(AStarTest, ABlockedRouteOpensAgainWhenTheFortGoes)
{
    BoardScope board(createBoard(rowsWith({{5, "###F####"}})));
    EXPECT_TRUE(findPath(board.get(), {0, 0}, {3, 11}).empty());
    // Cell 43 is row 5, column 3, where the fort closed the only gap. The second route has 3 + 11
    // = 14 steps.
    board->getGridByIndex(43)->clearFort();
    EXPECT_EQ(findPath(board.get(), {0, 0}, {3, 11}).size(), 14u);
}

TEST_F(AStarTest, ValidityChecksBoundsWalkabilityAndSides)
{
    BoardScope board(createBoard(rowsWith({{2, "#|......"}})));
    AStar* search = AStar::create(board.get());
    // A search from a cell to itself sets the start cell without walking. (5,5) is none of the
    // cells probed below, so the exemption for the start cannot change their answers.
    search->findPath({5, 5}, {5, 5});
    EXPECT_FALSE(search->isValid({-1, 0}, Up));
    EXPECT_FALSE(search->isValid({8, 0}, Up));
    EXPECT_FALSE(search->isValid({0, 12}, Up));
    EXPECT_FALSE(search->isValid({0, 2}, Up));
    EXPECT_TRUE(search->isValid({1, 2}, Up));
    EXPECT_FALSE(search->isValid({1, 2}, Left));
    EXPECT_TRUE(search->isValid({0, 0}, Down));

    // The start cell counts as walkable, but its closed sides stay closed.
    search->findPath({0, 2}, {0, 2});
    EXPECT_TRUE(search->isValid({0, 2}, Up));
    search->findPath({1, 2}, {1, 2});
    EXPECT_FALSE(search->isValid({1, 2}, Right));
}

TEST_F(AStarTest, NeighboursComeUpLeftRightDown)
{
    BoardScope board(createBoard(rowsWith({})));
    AStar* search = AStar::create(board.get());
    // Rows grow downwards, so Up of (3,3) is (3,2). Neighbours off the board are left out and the
    // rest keep their order.
    EXPECT_EQ(search->walkableAroundForPoint({3, 3}),
              (std::vector<engine::Vec2>{{3, 2}, {2, 3}, {4, 3}, {3, 4}}));
    EXPECT_EQ(search->walkableAroundForPoint({0, 0}), (std::vector<engine::Vec2>{{1, 0}, {0, 1}}));
    EXPECT_EQ(search->walkableAroundForPoint({7, 11}), (std::vector<engine::Vec2>{{7, 10}, {6, 11}}));
}

TEST_F(AStarTest, CostsAndEstimate)
{
    EXPECT_EQ(AStar::gValueIsNearThePoint({1, 1}, {1, 2}), 10);
    EXPECT_EQ(AStar::gValueIsNearThePoint({1, 1}, {2, 1}), 10);
    EXPECT_EQ(AStar::gValueIsNearThePoint({1, 1}, {2, 2}), 14);
    // The estimate is ten per column and row apart: (3 + 11) * 10 = 140, and below (3 + 9) * 10 =
    // 120.
    EXPECT_EQ(AStar::hScoreFromCurrentToEnd({0, 0}, {3, 11}), 140);
    EXPECT_EQ(AStar::hScoreFromCurrentToEnd({7, 2}, {4, 11}), 120);
}

TEST_F(AStarTest, OpenListKeepsLatestOfEqualScoresFirst)
{
    BoardScope board(createBoard(rowsWith({})));
    engine::RefPtr<AStar> search(AStar::create(board.get()));
    auto node = [](float x, int f) {
        AStarNode* n = AStarNode::createWithPosition({x, 0});
        // Only the g-score is set, so it alone decides the order here.
        n->setGScore(f);
        return n;
    };
    search->insertOpen(node(0, 20));
    search->insertOpen(node(1, 30));
    search->insertOpen(node(2, 20));
    search->insertOpen(node(3, 10));
    search->insertOpen(node(4, 30));
    std::vector<float> order;
    for (AStarNode* n : search->getOpenList())
        order.push_back(n->getPosition().x);
    // The list grows as 0; 0 1; 2 0 1; 3 2 0 1; 3 2 0 4 1. A node goes in front of those with an
    // equal score, so 2 precedes 0 and 4 precedes 1.
    EXPECT_EQ(order, (std::vector<float>{3, 2, 0, 4, 1}));
    EXPECT_EQ(search->isInOpen({0, 0}), 2);
    EXPECT_EQ(search->isInOpen({5, 0}), -1);
    ASSERT_NE(search->getOpenNode({4, 0}), nullptr);
    EXPECT_EQ(search->getOpenNode({4, 0})->getOpenIndex(), 3);
}

TEST_F(AStarTest, SearchLeavesNoNodesBehind)
{
    // Objects still waiting in the pool would be counted in `before` and freed later, which would
    // upset the comparison at the end.
    engine::AutoreleasePool::getInstance().clear();
    BoardScope board(createBoard(rowsWith({{6, "FFFFFFF."}})));
    std::size_t before = engine::Ref::liveCount();
    {
        engine::RefPtr<AStar> search(AStar::create(board.get()));
        EXPECT_FALSE(search->findPath({0, 0}, {3, 11}).empty());
        // The path's links stay inside the path: the first cell's parent, the start, is gone.
        EXPECT_EQ(search->getPath().front()->getParent(), nullptr);
        for (std::size_t i = 1; i < search->getPath().size(); ++i)
            EXPECT_EQ(search->getPath().at(i)->getParent(), search->getPath().at(i - 1));
        EXPECT_TRUE(search->getOpenList().empty());
        EXPECT_TRUE(search->getClosedList().empty());
        // The goal is a fort in row 6, so this search fails, and a failed search must release its
        // nodes too.
        EXPECT_TRUE(search->findPath({0, 0}, {3, 6}).empty());
        // The pool is emptied inside the block and the RefPtr lets go at its end, so both have
        // dropped their references before the final count.
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

} // namespace
