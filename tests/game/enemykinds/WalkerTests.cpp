/*
 * Checks how ground enemies route to the gun, wait at closed ways, slow down, drop from the air
 * and die. Each test opens a battle, makes an enemy, sends it in with start or startDrop, and
 * advances time with ticks or ticksUntil before reading its state. Where a test needs its own
 * enemy record, it writes it before openBattle. Forts and impassable cells are then changed on the
 * live board, to see how a walker reacts.
 */
#include "KindsFixture.h"

#include "AStar.h"
#include "EnemyGround.h"
#include "EnemySoldier.h"
#include "Fort.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kinds_test {
namespace {

using WalkerTest = KindsTest;

constexpr int kFortType = 1;

// Asks AStar for the route from this cell on the board as it is now, so call it after the forts
// and walls it should respect are in place. The goal is picked from the start position.
std::vector<int> routeFrom(int index)
{
    const engine::Vec2 xy = MapBoard::getInstance()->getGridByIndex(index)->getXY();
    return AStar::create(MapBoard::getInstance())->findPath(xy, AStar::goalFor(xy));
}

// Makes the cell buildable first, so a test may pick any cell of a route. A refused fort is
// reported but does not stop the test, which then gets whatever the cell holds.
Fort* buildFort(int index)
{
    MapGrid* grid = MapBoard::getInstance()->getGridByIndex(index);
    grid->setBuildable(true);
    EXPECT_TRUE(grid->setFort(kFortType)) << "cell " << index;
    return grid->getFort();
}

/// The walkers must outlast the fort's fire in these tests.
Record sturdy()
{
    Record r;
    r.hp = 1000000;
    return r;
}

TEST_F(WalkerTest, FortOnTheNextCellMakesTheWalkerTurnThereAndTakeTheNewRoute)
{
    writeEnemy(1, sturdy());
    openBattle({});
    auto walker = make<EnemyGround>(1);
    walker->start(2, Down);
    ticksUntil([&] { return !walker->getPath().empty(); });
    const std::vector<int> first = walker->getPath();
    // With three steps or more, first[1] is not the end of the route, and index 0 shows that the
    // walker is still heading for first[0].
    ASSERT_GE(first.size(), 3u);
    ASSERT_EQ(walker->getPathIndex(), 0u);
    buildFort(first[1]);
    // Computed once the fort stands, and from first[0]: the walker finishes the step it is on and
    // only then turns off.
    const std::vector<int> expected = routeFrom(first[0]);
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(expected.front(), first[1]);

    std::vector<int> visited;
    // The condition doubles as a recorder: it notes a cell only when it differs from the last one,
    // so visited lists the cells in walking order.
    ticksUntil([&] {
        const int here = cellUnder(walker.get());
        if (visited.empty() || visited.back() != here)
            visited.push_back(here);
        return walker->isAttacking;
    });
    EXPECT_TRUE(walker->isAttacking) << "it reaches the gun";
    EXPECT_EQ(walker->getPath(), expected) << "the route taken from the cell before the fort";
    EXPECT_EQ(std::count(visited.begin(), visited.end(), first[1]), 0) << "it never walks onto the fort";
    EXPECT_NE(std::find(visited.begin(), visited.end(), first[0]), visited.end()) << "it turns where it was going";
}

TEST_F(WalkerTest, ClosedRouteKeepsTheWalkerWaitingUntilTheFortIsSold)
{
    // Row 5 is a wall with a single gap in column 3.
    constexpr int kGap = 5 * MapBoard::kColumns + 3;
    constexpr int kEntry = 3;
    struct Case {
        bool fortBeforeEntry;
        int standsOn;
    };
    // With the gap closed beforehand the walker gets no route and stays at its entry, cell 3.
    // Closed later, it walks on to the cell just before the gap: 5 * 8 + 3 - 8 = 35 on a board of
    // eight columns.
    for (const Case c : {Case{false, kGap - MapBoard::kColumns}, Case{true, kEntry}}) {
        SCOPED_TRACE(c.fortBeforeEntry ? "fort built before the walker entered" : "fort built on its way");
        writeEnemy(1, sturdy());
        openBattle({});
        for (int column = 0; column < MapBoard::kColumns; ++column)
            if (column != 3)
                cell(5 * MapBoard::kColumns + column)->setPassable(false);
        auto walker = make<EnemyGround>(1);
        Fort* fort = c.fortBeforeEntry ? buildFort(kGap) : nullptr;
        walker->start(kEntry, Down);
        if (!fort) {
            // The walker must already hold a route through the gap before the fort closes it.
            ticksUntil([&] { return !walker->getPath().empty(); });
            fort = buildFort(kGap);
        }
        ticksUntil([&] { return walker->isWaitingForPath(); });
        ASSERT_TRUE(walker->isWaitingForPath());
        EXPECT_EQ(walker->getPosition(), centre(c.standsOn)) << "it stands where its way ends";
        ticks(35);
        EXPECT_TRUE(walker->isWaitingForPath());
        EXPECT_EQ(walker->getPosition(), centre(c.standsOn)) << "still standing after several retries";

        fort->onTouchSell();
        EXPECT_EQ(cell(kGap)->getFort(), nullptr);
        // The limit of 20 ticks lies above the 11 accepted below, so a late retry is still counted
        // and fails on its number.
        const int waited = ticksUntil([&] { return walker->getPosition() != centre(c.standsOn); }, 20);
        EXPECT_LE(waited, 11) << "the next retry, at most a second later, finds the way";
        EXPECT_FALSE(walker->isWaitingForPath());
        ticksUntil([&] { return walker->isAttacking; });
        EXPECT_TRUE(walker->isAttacking);
        EXPECT_EQ(cellUnder(walker.get()) / MapBoard::kColumns, MapBoard::kRows - 1);
    }
}

// Reach and radius are added and compared with the distance: 106 + 90 = 196 and 106 + 86 = 192
// cover 191.05, so the walker stops in row 10. 106 + 85 = 191 just misses it and the walker goes
// on to row 11, where even 106 + 20 = 126 covers 118.
TEST_F(WalkerTest, WalkerStopsAsSoonAsTheGunIsWithinItsRadiusPlusTheGuns)
{
    struct Case {
        int raduis;
        int stopRow;
    };
    // The gun's reach is 106; it stands 191.05 points from the centre of row 10 in column 3 and 118
    // from row 11.
    for (const Case c : {Case{90, 10}, Case{86, 10}, Case{85, 11}, Case{20, 11}}) {
        SCOPED_TRACE("radius " + std::to_string(c.raduis));
        Record r;
        r.raduis = c.raduis;
        writeEnemy(1, r);
        openBattle({});
        auto walker = make<EnemyGround>(1);
        walker->start(3, Down);
        ticksUntil([&] { return walker->isAttacking; });
        ASSERT_TRUE(walker->isAttacking);
        EXPECT_EQ(cellUnder(walker.get()), c.stopRow * MapBoard::kColumns + 3);
        EXPECT_EQ(walker->getPath().size() - walker->getPathIndex(), static_cast<std::size_t>(11 - c.stopRow))
            << "steps of the route left";
        const engine::Vec2 stand = walker->getPosition();
        ticks(10);
        EXPECT_EQ(walker->getPosition(), stand);
        EXPECT_TRUE(walker->isScheduled("fire"));
    }
}

TEST_F(WalkerTest, SlowedWalkerTakesLongerAndAStoppedOneWaitsForTheSlowToEnd)
{
    openBattle({});
    auto walker = make<EnemyGround>(1);
    walker->start(3, Down);
    ticks(6);
    walker->addBuff(Buff::Slow, 30, 1, 0);
    ticks(2);
    // Read two ticks after the slow is added, so that it has taken hold before the position is
    // compared.
    const engine::Vec2 held = walker->getPosition();
    ticks(20);
    EXPECT_EQ(walker->speed, 0);
    EXPECT_EQ(walker->getPosition(), held) << "speed 0 stands still";
    ticksUntil([&] { return walker->speed == walker->baseSpeed; });
    ticks(2);
    EXPECT_NE(walker->getPosition(), held) << "walks on once the slow has ended";
}

TEST_F(WalkerTest, DroppedWalkerLandsOnTheGroundAndWalksLikeAnEnteredOne)
{
    openBattle({});
    auto soldier = make<EnemyGround>(2);
    const engine::Vec2 from = centre(4) + engine::Vec2(0, 50);
    soldier->startDrop(from, 4);
    EXPECT_EQ(soldier->getParent(), board()->airLayer);
    EXPECT_FALSE(board()->enemies.contains(soldier.get())) << "not a target while it falls";
    ticks(10);
    EXPECT_EQ(soldier->getParent(), board()->groundLayer);
    EXPECT_TRUE(board()->enemies.contains(soldier.get()));
    EXPECT_EQ(soldier->getParachute(), nullptr);
    EXPECT_EQ(soldier->direction, Down);
    ticks(3);
    EXPECT_FALSE(soldier->getPath().empty());
    EXPECT_NE(soldier->getPosition(), centre(4)) << "on its way";
}

TEST_F(WalkerTest, DroppedWalkerComesDownOnlyWhereTheGroundLeadsToTheGun)
{
    // Row 5 is a wall with a single gap in column 3, closed by a fort in the last case.
    constexpr int kGap = 5 * MapBoard::kColumns + 3;
    struct Case {
        const char* what;
        int cell;
        bool fortInTheGap;
        bool lands;
    };
    // The gap is the only way through the wall. Ground shut in by the cliff makes the drop fail,
    // while a fort in the gap does not: that soldier lands and waits.
    for (const Case c : {Case{"road beside the cliff", 0, false, true}, Case{"obstacle beside the road", 1, false, true},
                         Case{"obstacle walled in by the cliff", 3, false, false},
                         Case{"obstacle walled in by the cliff", 5, false, false},
                         Case{"road whose only way a fort closes", 7, true, true}}) {
        SCOPED_TRACE(std::string(c.what) + ", cell " + std::to_string(c.cell));
        writeEnemy(2, sturdy());
        openBattle({});
        raiseTopCliff();
        for (int column = 0; column < MapBoard::kColumns; ++column)
            if (column != 3)
                cell(5 * MapBoard::kColumns + column)->setPassable(false);
        if (c.fortInTheGap)
            buildFort(kGap);
        auto soldier = make<EnemyGround>(2);
        soldier->startDrop(centre(c.cell) + engine::Vec2(0, 50), c.cell);
        ticks(12);
        // A soldier that may not land ends with no parent and no place among the enemies; the
        // test's own pointer keeps it readable.
        EXPECT_EQ(soldier->getParent() != nullptr, c.lands);
        EXPECT_EQ(board()->enemies.contains(soldier.get()), c.lands);
        if (!c.lands)
            continue;
        if (c.fortInTheGap) {
            ticksUntil([&] { return soldier->isWaitingForPath(); });
            EXPECT_TRUE(soldier->isWaitingForPath()) << "it waits for the fort to be sold, as any walker";
            continue;
        }
        ticksUntil([&] { return soldier->isAttacking; }, 400);
        EXPECT_TRUE(soldier->isAttacking) << "it walks down to the gun";
    }
}

TEST_F(WalkerTest, KilledSoldierFallsOverAndPaysOnce)
{
    openBattle({});
    auto soldier = make<EnemySoldier>(1);
    soldier->start(3, Down);
    ticks(8);
    const int gold = UserData::getInstance()->getGold();
    EXPECT_TRUE(soldier->hurt(soldier->hp));
    // This hit meets a soldier that is already dead: it still answers true, but brings no more
    // gold and no second cry.
    EXPECT_TRUE(soldier->hurt(1));
    EXPECT_EQ(UserData::getInstance()->getGold() - gold, 10);
    EXPECT_EQ(audioCalls("playEffect").size(), 1u) << "the soldier's cry";
    ASSERT_NE(soldier->getParent(), nullptr) << "it lies on the board for a moment";
    const engine::Vec2 lying = soldier->getPosition();
    ticks(5);
    EXPECT_EQ(soldier->getPosition(), lying) << "a dead soldier walks no further";
    EXPECT_EQ(soldier->getParent(), nullptr);
    EXPECT_FALSE(soldier->isScheduled("fire"));
}

} // namespace
} // namespace kinds_test
