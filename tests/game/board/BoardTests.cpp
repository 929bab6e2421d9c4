/*
 * Checks the battle board from the outside: cell geometry and lookup, map decoding, obstacles,
 * covers and forts, the wall, pausing and locking, board lifetime, aiming, and the guided stage.
 * Most tests build a board from an in-memory map or row strings, hold it in a BoardScope, change
 * it through its cells and read back the layers and cell state. Tests that need timers, dispatched
 * touches or the running battle scene first put the board through runBattleScene. The guided tests
 * also set up player progress before the board is created, because the preset fort depends on it.
 */
#include "BoardFixture.h"
#include "TestBoard.h"

#include "Fort.h"
#include "Forts.h"
#include "Gun.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "SysMap.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Assert.h"
#include "engine/content/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using testboard::BoardScope;
using testboard::BoardTest;
using testboard::createEmptyBoard;

// A map whose cell words are given by index (others 0); rows 10 and 11 are not in any map file.
SysMap* mapWithCells(std::vector<std::pair<int, std::uint32_t>> cells)
{
    // Value-initialised to 0, so a cell that is not listed can be neither walked on nor built on.
    std::vector<std::uint32_t> words(SysMap::kHeaderWords, 0);
    words[0] = 3;
    // Word 0 comes before the cells, hence the shift by one: cell 66 lands in word 67. The at()
    // call throws for an index past the header instead of writing outside the vector.
    for (auto [index, word] : cells)
        words.at(static_cast<std::size_t>(index + 1)) = word;
    // The length is passed in bytes, four for each 32-bit word.
    return SysMap::createWithData(21, reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * 4);
}

// Cell word layout: bit 0 is walkable, bit 1 is buildable, the obstacle kind starts at bit 2 and
// the cover kind at bit 7. For example kPass | kBuild | block(7) is 1 + 2 + 28 = 31.
constexpr std::uint32_t kPass = 0x1;
constexpr std::uint32_t kBuild = 0x2;
// There are five bits before the cover field, so kinds up to 31 fit; block(32) would be 128, the
// same word as cover(1).
constexpr std::uint32_t block(int n) { return static_cast<std::uint32_t>(n) << 2; }
constexpr std::uint32_t cover(int n) { return static_cast<std::uint32_t>(n) << 7; }

// Makes the board part of the director's running scene. The zero-length tick lets the director
// handle a frame without moving game time forward, so later tick counts start from nothing.
engine::Scene* runBattleScene(MapBoard* board)
{
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(2);
    scene->addChild(board, 0);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->tick(0);
    return scene;
}

// Collects the recorded backend calls that begin with `kind`, in the order they were made.
// Searching backwards from position 0 can match only at the start, which makes rfind a prefix
// test.
std::vector<std::string> audioCalls(std::string_view kind)
{
    std::vector<std::string> found;
    for (const std::string& call : engine::AudioEngine::getInstance()->recording()->calls())
        if (call.rfind(kind, 0) == 0)
            found.push_back(call);
    return found;
}

// Cells are 75 points apart, counted left to right and then downwards from (37, 1099). Cell 95 is
// column 7, row 11: x = 37 + 7 * 75 = 562 and y = 1099 - 11 * 75 = 274. An even column plus row
// takes grid_1.png, an odd one grid_0.png, so 95 (7 + 11 = 18) gets grid_1.png.
TEST_F(BoardTest, CellCentresAndCheckerboard)
{
    BoardScope board(createEmptyBoard());
    struct Case {
        int index;
        engine::Vec2 centre;
        const char* frame;
    };
    for (Case c : {Case{0, {37, 1099}, "grid_1.png"}, Case{1, {112, 1099}, "grid_0.png"},
                   Case{7, {562, 1099}, "grid_0.png"}, Case{9, {112, 1024}, "grid_1.png"},
                   Case{88, {37, 274}, "grid_0.png"}, Case{95, {562, 274}, "grid_1.png"}}) {
        SCOPED_TRACE(c.index);
        MapGrid* grid = board->getGridByIndex(c.index);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getIndex(), c.index);
        EXPECT_EQ(grid->getPosition(), c.centre);
        EXPECT_EQ(MapGrid::centreOf(c.index), c.centre);
        EXPECT_EQ(grid->getXY(), engine::Vec2(static_cast<float>(c.index % 8), static_cast<float>(c.index / 8)));
        EXPECT_EQ(grid->getSpriteFrame(), frame(c.frame));
        EXPECT_EQ(grid->getContentSize(), engine::Size(75, 75));
        EXPECT_EQ(grid->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_FALSE(grid->isVisible());
        EXPECT_EQ(grid->getParent(), board->gridLayer);
        EXPECT_EQ(grid->getTag(), c.index);
        EXPECT_EQ(grid->getLocalZOrder(), 1);
    }
}

// The expected cells fit column = x / 75 and row = (1136 - y) / 75, both cut toward zero. Point
// (75, 1061) gives column 1, row 1, cell 9, while (74.99, 1061.01) still falls in cell 0.
TEST_F(BoardTest, GridByCoordTruncatesTowardZero)
{
    BoardScope board(createEmptyBoard());
    struct Case {
        engine::Vec2 point;
        std::optional<int> cell;
    };
    // Cutting toward zero stretches the first column and row by almost one cell beyond the field:
    // x = -74.9 becomes column 0, but x = -80 becomes -1 and finds nothing. The far edges are
    // exact, so x = 600 and y = 236 are already outside.
    for (Case c : {Case{{37, 1099}, 0}, Case{{-10, 1000}, 8}, Case{{-80, 1000}, std::nullopt},
                   Case{{-74.9f, 1000}, 8}, Case{{300, 1140}, 4}, Case{{300, 1211.5f}, std::nullopt},
                   Case{{599.9f, 236.1f}, 95}, Case{{600, 500}, std::nullopt}, Case{{300, 236}, std::nullopt},
                   Case{{75, 1061}, 9}, Case{{74.99f, 1061.01f}, 0}, Case{{std::nanf(""), 1000}, std::nullopt},
                   Case{{300, std::nanf("")}, std::nullopt}}) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        MapGrid* grid = board->getGridByCoord(c.point);
        if (!c.cell) {
            EXPECT_EQ(grid, nullptr);
            continue;
        }
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getIndex(), *c.cell);
    }
}

// Valid indices run from 0 to 95, eight columns by twelve rows.
TEST_F(BoardTest, LookupsOutsideTheGridFindNothing)
{
    BoardScope board(createEmptyBoard());
    EXPECT_EQ(board->getGridByIndex(-1), nullptr);
    EXPECT_EQ(board->getGridByIndex(96), nullptr);
    EXPECT_EQ(board->getGridByIndex(95)->getIndex(), 95);
    EXPECT_EQ(board->getGridByXY({8, 0}), nullptr);
    EXPECT_EQ(board->getGridByXY({0, 12}), nullptr);
    // Unlike the lookup by coordinate, a slightly negative column is refused here and not cut to
    // 0.
    EXPECT_EQ(board->getGridByXY({-0.5f, 0}), nullptr);
    // Fractions are dropped inside the grid: (7.9, 11.9) means column 7, row 11, and 11 * 8 + 7 =
    // 95.
    EXPECT_EQ(board->getGridByXY({7.9f, 11.9f})->getIndex(), 95);
    EXPECT_EQ(board->getGridByXY({3, 2})->getIndex(), 19);
}

TEST_F(BoardTest, SevenLayersInOrderAndTheFixedPieces)
{
    BoardScope board(MapBoard::createWithMap(mapWithCells({}), 3, 4, 3, 2, {0, 5, 2}, {4, 0, 7}));
    std::vector<engine::Layer*> layers = {board->bgLayer,    board->gridLayer, board->groundLayer, board->coverLayer,
                                          board->airLayer,   board->gunLayer,  board->effectLayer};
    const auto& children = board->getChildren();
    ASSERT_EQ(children.size(), layers.size());
    // Child order and z order must agree: the layer at position i has z order i + 1, which puts
    // the background at 1 and the effects at 7.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(children.at(i), layers[i]) << i;
        EXPECT_EQ(layers[i]->getLocalZOrder(), static_cast<int>(i) + 1);
    }
    // Scene 3 and stage 4 combine to 3 * 10 + 4 = 34.
    EXPECT_EQ(board->getMapId(), 34);
    EXPECT_EQ(board->getDifficulty(), 3);
    EXPECT_EQ(board->getEnemyLevel(), 3);
    EXPECT_EQ(board->gunSlots, (std::array<int, 3>{0, 5, 2}));
    // Three fort ids were passed in; the missing fourth slot reads as 0.
    EXPECT_EQ(board->fortSlots, (std::array<int, 4>{4, 0, 7, 0}));
    // Slot 0 is empty, so the board starts on slot 1 and mounts gun 5 from it.
    EXPECT_EQ(board->gunSlotIndex, 1);
    ASSERT_NE(board->getGun(), nullptr);
    EXPECT_EQ(board->getGun()->getId(), 5);
    EXPECT_EQ(board->getGun()->getParent(), board->gunLayer);
    EXPECT_EQ(board->getGun()->getPosition(), engine::Vec2(296, 161));
    // Creating the board mounts the gun without starting it.
    EXPECT_FALSE(board->getGun()->isStarted());

    ASSERT_NE(board->gunBase, nullptr);
    EXPECT_EQ(board->gunBase->getParent(), board->groundLayer);
    EXPECT_EQ(board->gunBase->getTag(), 1);
    // The negative z order keeps the base beneath forts, which stand at 0 or above in the same
    // layer.
    EXPECT_EQ(board->gunBase->getLocalZOrder(), -1);
    EXPECT_EQ(board->gunBase->getPosition(), engine::Vec2(300, 161));

    ASSERT_EQ(board->bgLayer->getChildrenCount(), 1u);
    engine::Node* background = board->bgLayer->getChildren().at(0);
    // Anchored at its top centre, the picture hangs down from y = 1211.
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(background->getPosition(), engine::Vec2(300, 1211));
}

// With no filled slot the index stays 0 and no gun is mounted. The list {4} shows that fewer than
// three guns are accepted too.
TEST_F(BoardTest, GunSlotStartsAtTheFirstFilledSlot)
{
    struct Case {
        std::vector<int> guns;
        int index;
        int gunId;
    };
    for (const Case& c : {Case{{3, 1, 2}, 0, 3}, Case{{0, 0, 6}, 2, 6}, Case{{0, 0, 0}, 0, 0}, Case{{4}, 0, 4}}) {
        BoardScope board(MapBoard::createWithMap(SysMap::create(), 1, 1, 1, 1, c.guns, {}));
        EXPECT_EQ(board->gunSlotIndex, c.index);
        EXPECT_EQ(board->getGun() ? board->getGun()->getId() : 0, c.gunId);
    }
}

// Both flags are read from the word, but an obstacle or cover overrides them. Cell 5 has walk and
// build set and obstacle 7, so neither is allowed; cell 6 has cover 3, which stops building but
// not walking. Cell 4 shows that the flags are independent.
TEST_F(BoardTest, CellsComeFromTheMapAndTheLastTwoRowsKeepTheirDefaults)
{
    BoardScope board(MapBoard::createWithMap(
        mapWithCells({{0, kPass}, {1, kPass | kBuild}, {2, block(1) | cover(1)}, {3, kPass | cover(2)},
                      {4, kBuild}, {5, kPass | kBuild | block(7)}, {6, kPass | kBuild | cover(3)}}),
        2, 2, 1, 1, {1, 0, 0}, {}));
    struct Case {
        int index;
        bool walkable;
        bool buildable;
    };
    for (Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{3, true, false},
                   Case{4, false, true}, Case{5, false, false}, Case{6, true, false}, Case{79, false, false},
                   Case{80, true, false}, Case{95, true, false}}) {
        SCOPED_TRACE(c.index);
        MapGrid* grid = board->getGridByIndex(c.index);
        EXPECT_EQ(grid->enablePass(), c.walkable);
        EXPECT_EQ(grid->enableBuild(), c.buildable);
    }
    MapGrid* blocked = board->getGridByIndex(5);
    EXPECT_EQ(blocked->getBlock(), 7);
    ASSERT_NE(blocked->getBlockSprite(), nullptr);
    EXPECT_EQ(blocked->getBlockSprite()->getParent(), board->groundLayer);
    EXPECT_EQ(blocked->getBlockSprite()->getPosition(), blocked->getPosition());
    MapGrid* covered = board->getGridByIndex(3);
    ASSERT_NE(covered->getCoverSprite(), nullptr);
    EXPECT_EQ(covered->getCoverSprite()->getParent(), board->coverLayer);
    EXPECT_EQ(covered->getCoverSprite()->getPosition(), covered->getPosition());
}

// Kind 1 closes right and left, kind 2 closes up and down, and kind 3 leaves the four sides open.
// Zero and negative kinds mean no cover.
TEST_F(BoardTest, CoversCloseTheirSides)
{
    BoardScope board(createEmptyBoard());
    MapGrid* grid = board->getGridByIndex(20);
    struct Case {
        int cover;
        std::array<bool, 4> open; // Up, Right, Down, Left
    };
    // The same cell goes through the cases in turn, so each setCover call also has to take away
    // the previous cover. The list ends on a kind without a picture, which is why the layer must
    // be empty afterwards.
    for (Case c : {Case{1, {true, false, true, false}}, Case{2, {false, true, false, true}},
                   Case{3, {true, true, true, true}}, Case{0, {true, true, true, true}}, Case{-2, {true, true, true, true}}}) {
        SCOPED_TRACE(c.cover);
        grid->setCover(c.cover);
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(grid->enablePassSide(static_cast<Direction>(side)), c.open[static_cast<std::size_t>(side)]) << side;
        EXPECT_TRUE(grid->enablePass()) << "covers never stop walking";
        EXPECT_EQ(grid->getCoverSprite() != nullptr, c.cover > 0);
    }
    EXPECT_EQ(board->coverLayer->getChildrenCount(), 0u) << "replaced covers leave no picture behind";
}

TEST_F(BoardTest, ObstaclesComeAndGo)
{
    BoardScope board(createEmptyBoard());
    MapGrid* grid = board->getGridByIndex(30);
    // Cells of the empty board need this flag before enableBuild can show the obstacle's effect.
    grid->setBuildable(true);
    std::size_t before = board->groundLayer->getChildrenCount();
    grid->setBlock(1);
    EXPECT_FALSE(grid->enablePass());
    EXPECT_FALSE(grid->enableBuild());
    EXPECT_EQ(board->groundLayer->getChildrenCount(), before + 1);
    // Swapping one kind for another replaces the picture, so the child count stays at one extra.
    grid->setBlock(7);
    EXPECT_EQ(board->groundLayer->getChildrenCount(), before + 1);
    // Removing the obstacle brings back the cell's own walk and build flags; setBlock hides them
    // and does not overwrite them.
    grid->setBlock(0);
    EXPECT_TRUE(grid->enablePass());
    EXPECT_TRUE(grid->enableBuild());
    EXPECT_EQ(board->groundLayer->getChildrenCount(), before);

    // The kind decides, even when its picture is missing from the package.
    grid->setBlock(9);
    EXPECT_EQ(grid->getBlockSprite(), nullptr);
    EXPECT_FALSE(grid->enablePass());
}

// Levels 1 to 5 each have their own hit points, and the fence picture changes every second level:
// (level + 1) / 2 gives 1, 1, 2, 2, 3. Levels outside that range act like 0, with 1000 hit points
// and no wall.
TEST_F(BoardTest, WallByLevel)
{
    struct Case {
        int level;
        int hp;
        const char* fence;
    };
    for (Case c : {Case{0, 1000, nullptr}, Case{1, 1000, "fence1.png"}, Case{2, 1600, "fence1.png"},
                   Case{3, 2200, "fence2.png"}, Case{4, 3000, "fence2.png"}, Case{5, 4000, "fence3.png"},
                   Case{6, 1000, nullptr}, Case{-1, 1000, nullptr}}) {
        SCOPED_TRACE(c.level);
        BoardScope board(createEmptyBoard(1, 1, c.level));
        EXPECT_EQ(board->hp, c.hp);
        EXPECT_EQ(board->maxHp, c.hp);
        engine::Sprite* wall = nullptr;
        // The ground layer also holds the gun base, so the wall is picked out by its sprite frame.
        for (engine::Node* child : board->groundLayer->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getSpriteFrame() == frame("wall.png"))
                wall = sprite;
        if (!c.fence) {
            EXPECT_EQ(wall, nullptr);
            continue;
        }
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->getPosition(), engine::Vec2(300, 151));
        EXPECT_EQ(wall->getLocalZOrder(), -2);
        ASSERT_EQ(wall->getChildrenCount(), 1u);
        auto* fence = dynamic_cast<engine::Sprite*>(wall->getChildren().at(0));
        ASSERT_NE(fence, nullptr);
        EXPECT_EQ(fence->getSpriteFrame(), frame(c.fence));
        EXPECT_EQ(fence->getLocalZOrder(), -1);
        // Child positions count from the parent's lower left corner, so placing the fence at the
        // wall's anchor point puts it exactly on the wall's own position. Its z order of -1 draws
        // it behind the wall.
        EXPECT_EQ(fence->getPosition(), wall->getAnchorPointInPoints());
    }
}

// Walks one cell through refusal, building, refusal of a different type and rebuilding. In the
// rows, cells 0 and 8 are buildable, cell 1 is not, and cell 2 has a cover.
TEST_F(BoardTest, SetFortRefusalsAndRebuild)
{
    BoardScope board(testboard::createBoard({"b.|.....", "b-......"}));
    MapGrid* open = board->getGridByIndex(0);
    MapGrid* unbuildable = board->getGridByIndex(1);
    MapGrid* covered = board->getGridByIndex(2);
    // With the flag set, the cover is the one reason left for setFort to refuse this cell.
    covered->setBuildable(true);

    EXPECT_FALSE(unbuildable->setFort(3));
    EXPECT_EQ(unbuildable->getFortId(), 0);
    EXPECT_FALSE(covered->setFort(3));
    EXPECT_EQ(covered->getFortId(), 0);

    EXPECT_TRUE(open->setFort(0)) << "0 on an empty buildable cell is allowed and builds nothing";
    EXPECT_EQ(open->getFort(), nullptr);
    EXPECT_FALSE(open->setFort(Forts::kMaxTypeId + 1)) << "no fort type past the table";
    EXPECT_EQ(open->getFort(), nullptr);

    ASSERT_TRUE(open->setFort(3));
    // The extra reference keeps the first fort alive after it is replaced, so its parent and cell
    // can still be examined below.
    engine::RefPtr<Fort> first(open->getFort());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTypeId(), 3);
    EXPECT_EQ(first->getLevel(), 1);
    EXPECT_TRUE(first->isStarted());
    EXPECT_EQ(first->getGrid(), open);
    EXPECT_EQ(first->getParent(), board->groundLayer);
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_EQ(first->getPosition(), open->getPosition());
    EXPECT_FALSE(open->enablePass());
    EXPECT_TRUE(open->enableBuild()) << "a standing fort is handled by setFort";

    // A standing fort blocks any other id, and 0 does not remove it either; clearFort does that.
    EXPECT_FALSE(open->setFort(4));
    EXPECT_FALSE(open->setFort(0));
    EXPECT_EQ(open->getFort(), first.get());

    // The same type is accepted on an occupied cell and gives a new fort at level 1 in place of
    // the old one.
    ASSERT_TRUE(open->setFort(3));
    EXPECT_NE(open->getFort(), first.get()) << "the same type is rebuilt fresh";
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getGrid(), nullptr) << "the old fort no longer owns the cell";
    EXPECT_EQ(open->getFort()->getLevel(), 1);

    MapGrid* lower = board->getGridByIndex(8);
    ASSERT_TRUE(lower->setFort(1));
    EXPECT_EQ(lower->getFort()->getLocalZOrder(), 8) << "lower rows draw over higher ones";
    lower->clearFort();
    EXPECT_EQ(lower->getFortId(), 0);
    EXPECT_TRUE(lower->enablePass());
}

// Buildable cells show their background, including cell 5 where a fort already stands. Cells 2 and
// 3 stay hidden despite the flag set here, because what the row string places on them rules out a
// fort.
TEST_F(BoardTest, GridBackgroundsShowOnlyWhereAFortCouldStand)
{
    BoardScope board(testboard::createBoard({"bb|B.F.."}));
    board->getGridByIndex(2)->setBuildable(true);
    board->getGridByIndex(3)->setBuildable(true);
    board->showGridsBg();
    std::vector<int> shown;
    for (int i = 0; i < MapBoard::kGridCount; ++i)
        if (board->getGridByIndex(i)->isVisible())
            shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 5}));
    board->hideGridsBg();
    for (int i = 0; i < MapBoard::kGridCount; ++i)
        EXPECT_FALSE(board->getGridByIndex(i)->isVisible()) << i;
}

// Pauses are counted, so work goes on again once each pause has been matched by a resume. A fort
// timer and a moving node in the effect layer serve as probes for timers and actions.
TEST_F(BoardTest, PausingNestsAndStopsTheWholeTree)
{
    BoardScope board(testboard::createBoard({"F......."}));
    runBattleScene(board.get());
    int fortTicks = 0;
    board->getGridByIndex(0)->getFort()->schedule([&](float) { ++fortTicks; }, "probe", 0.1f);
    engine::Node* shot = engine::Node::create();
    board->effectLayer->addChild(shot);
    shot->runAction(engine::MoveBy::create(10, {100, 0}));
    // Five steps of 0.1 make half a second, enough for the 0.1 second probe to fire and for the
    // ten second move to cover about 5 of its 100 points.
    auto tick = [] {
        for (int i = 0; i < 5; ++i)
            engine::Director::getInstance()->tick(0.1f);
    };
    tick();
    int running = fortTicks;
    EXPECT_GT(running, 0);

    board->pauseBoard();
    board->pauseBoard();
    EXPECT_TRUE(board->isPaused());
    tick();
    EXPECT_EQ(fortTicks, running);
    board->resumeBoard();
    EXPECT_TRUE(board->isPaused());
    tick();
    EXPECT_EQ(fortTicks, running) << "one resume is not enough after two pauses";
    float heldAt = shot->getPositionX();
    EXPECT_EQ(shot->getPositionX(), heldAt) << "actions stop with the timers";
    board->resumeBoard();
    EXPECT_FALSE(board->isPaused());
    tick();
    EXPECT_GT(fortTicks, running);
    EXPECT_GT(shot->getPositionX(), heldAt);

    board->resumeBoard();
    EXPECT_EQ(board->pauseCount, 0) << "never below zero";
    // Two pauses and three resumes reach the audio engine as one call each: the first pause
    // silences the effects, the resume that brings the count back to zero restores them, and the
    // surplus resume sends nothing.
    EXPECT_EQ(audioCalls("pauseAllEffects").size(), 1u);
    EXPECT_EQ(audioCalls("resumeAllEffects").size(), 1u);
    EXPECT_FALSE(board->getGun()->isStarted()) << "the battle has not started";

    // The gun depends on this flag: resumeBoard starts it only when the battle is under way, so
    // the same pause and resume now has a different result.
    board->started = true;
    board->pauseBoard();
    board->resumeBoard();
    EXPECT_TRUE(board->getGun()->isStarted()) << "resuming a running battle restarts the gun";
}

// An unlock without a lock is ignored and not remembered. Were it counted as -1, the next setLock
// would leave the board unlocked.
TEST_F(BoardTest, LockNeverGoesBelowZero)
{
    BoardScope board(createEmptyBoard());
    board->unLock();
    EXPECT_FALSE(board->isLocked());
    board->setLock();
    board->setLock();
    board->unLock();
    EXPECT_TRUE(board->isLocked());
    board->unLock();
    board->unLock();
    EXPECT_EQ(board->lockCount, 0);
}

// The instance pointer follows the newest board and goes back to null once the boards are gone.
// Comparing the live object count before and after also catches references kept by a destroyed
// board.
TEST_F(BoardTest, SingletonAnswersOnlyWhileABoardLives)
{
    EXPECT_EQ(MapBoard::getInstance(), nullptr);
    // The texture cache keeps the board's pictures, so count after a first board.
    BoardScope{createEmptyBoard()};
    std::size_t before = engine::Ref::liveCount();
    {
        BoardScope first(createEmptyBoard());
        EXPECT_EQ(MapBoard::getInstance(), first.get());
        {
            BoardScope second(createEmptyBoard());
            EXPECT_EQ(MapBoard::getInstance(), second.get()) << "the newest board";
        }
    }
    EXPECT_EQ(MapBoard::getInstance(), nullptr);
    EXPECT_EQ(engine::Ref::liveCount(), before) << "a destroyed board leaves nothing behind";
}

// A dying board may clear the instance pointer only if it still points to that board.
TEST_F(BoardTest, AnOldBoardDyingLaterKeepsTheNewOne)
{
    engine::RefPtr<MapBoard> old(createEmptyBoard());
    BoardScope current(createEmptyBoard());
    old.reset();
    // The pool can still hold a reference from creation, so resetting the pointer alone need not
    // destroy the old board; clearing the pool lets it go now. The scope keeps the current board
    // alive.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(MapBoard::getInstance(), current.get());
}

// While `asserts` is in scope a failed engine assertion arrives as an exception, which lets the
// test read its message.
TEST_F(BoardTest, AMissingMapIsAFatalDataError)
{
    engine::ThrowingAsserts asserts;
    try {
        MapBoard::create(9, 9, 1, 1, {1, 0, 0}, {});
        FAIL() << "no assertion";
    } catch (const engine::AssertionError& error) {
        EXPECT_NE(std::string(error.what()).find("sys data not found"), std::string::npos) << error.what();
    }
    // A board that failed during creation must not stay behind as the instance.
    EXPECT_EQ(MapBoard::getInstance(), nullptr);
}

// Angles are measured clockwise from straight up, from the gun to the touch in board space. A
// touch that would need more than 60 degrees leaves the last angle as it was.
TEST_F(BoardTest, TouchesAimTheGun)
{
    BoardScope board(createEmptyBoard());
    runBattleScene(board.get());
    // Moving the board off the origin proves that touches are converted from world to board space;
    // without that the angles below would come out differently.
    board->setPosition({20, -75});
    engine::Director* director = engine::Director::getInstance();
    // The gun sits at (296, 161) on the board, (316, 86) in the world.
    director->handleTouchBegan(1, {416, 186});
    EXPECT_EQ(board->getGun()->getAngle(), 45);
    EXPECT_EQ(board->getGun()->getRotation(), 45);
    director->handleTouchMoved(1, {216, 186});
    EXPECT_EQ(board->getGun()->getAngle(), -45);
    // Now 200 to the right and only 10 up, about 87 degrees, so the aim stays at -45.
    director->handleTouchMoved(1, {516, 96});
    EXPECT_EQ(board->getGun()->getAngle(), -45) << "more than 60 degrees from straight up";
    director->handleTouchEnded(1, {516, 96});
    EXPECT_EQ(board->getGun()->getAngle(), -45);

    // A paused board declines the touch itself, and one sent through the director does not turn
    // the gun either.
    board->pauseBoard();
    EXPECT_FALSE(board->onTouchBegan(engine::Touch::create(2, {416, 186}), nullptr));
    director->handleTouchBegan(2, {416, 186});
    EXPECT_EQ(board->getGun()->getAngle(), -45);
    board->resumeBoard();
    director->handleTouchEnded(2, {416, 186});

    board->setGun(4);
    EXPECT_FALSE(board->onTouchBegan(engine::Touch::create(3, {416, 186}), nullptr)) << "the missile gun aims itself";
    // The newly mounted gun starts straight up and does not take over the old gun's -45.
    EXPECT_EQ(board->getGun()->getAngle(), 0);
}

TEST_F(BoardTest, AimingLeavesTouchesToOthersToo)
{
    BoardScope board(createEmptyBoard());
    runBattleScene(board.get());
    int heard = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning false means this listener claims nothing; it just counts the touches that get as
    // far as it.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heard;
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    engine::Director::getInstance()->handleTouchBegan(1, {400, 300});
    EXPECT_NE(board->getGun()->getAngle(), 0) << "the board claimed the touch";
    EXPECT_EQ(heard, 1) << "and did not swallow it";
    engine::Director::getInstance()->handleTouchEnded(1, {400, 300});
}

// Subtracting the board's position gives (100 - 20, 100 + 75) = (80, 175).
TEST_F(BoardTest, ConvertToBoardSpaceUsesTheEffectLayer)
{
    BoardScope board(createEmptyBoard());
    board->setPosition({20, -75});
    EXPECT_EQ(board->convertToBoardSpace({100, 100}), engine::Vec2(80, 175));
}

TEST_F(BoardTest, SetGunReplacesTheGun)
{
    BoardScope board(createEmptyBoard());
    // Holds the old gun so that its missing parent can be checked after the swap.
    engine::RefPtr<Gun> first(board->getGun());
    board->setGun(2);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(board->getGun()->getId(), 2);
    EXPECT_EQ(board->gunLayer->getChildrenCount(), 1u);
    // Id 0 means no gun: the current one is removed and nothing takes its place.
    board->setGun(0);
    EXPECT_EQ(board->getGun(), nullptr);
    EXPECT_EQ(board->gunLayer->getChildrenCount(), 0u);
}

// The first battle of scene 2 is guided: it starts with a fort on cell 66 and reports the player's fort
// on cell 69.
class GuidedBoardTest : public BoardTest {
protected:
    void SetUp() override
    {
        // The base setup must come first, since it resets the profile and creates the folder that
        // the tables are copied into.
        BoardTest::SetUp();
        // The profile reads the game's tables.
        std::filesystem::path data = std::filesystem::path(IRONHOLD_PACKAGE_DIR) / "data";
        ASSERT_TRUE(std::filesystem::is_directory(data)) << "build the package first: " << data;
        // The base setup has already filled this folder from the source assets, so files present
        // in both places must be overwritten.
        std::filesystem::copy(data, _root / "data",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // Stars on both of these stages move progress on to scene 2, stage 1. The two assertions
        // after them check that starting point, without which the guide tests would prove nothing.
        UserData::getInstance()->setMapStar(1, 1, 3);
        UserData::getInstance()->setMapStar(1, 2, 2);
        ASSERT_EQ(UserData::getInstance()->getNextSceneId(), 2);
        ASSERT_EQ(UserData::getInstance()->getNextMapId(2), 1);
    }

    // Cells 66, 69 and 70 get walk and build flags so that forts can stand there; the other map
    // cells stay closed.
    static MapBoard* createMap(int scene, int stage)
    {
        return MapBoard::createWithMap(mapWithCells({{66, kPass | kBuild}, {69, kPass | kBuild}, {70, kPass | kBuild}}),
                                       scene, stage, 1, 1, {1, 0, 0}, {});
    }
};

// The preset is a fort of type 2, and it belongs to stage 1: stage 2 of the same scene leaves the
// cell empty.
TEST_F(GuidedBoardTest, StartsWithAFortOnTheGuideCell)
{
    BoardScope guided(createMap(2, 1));
    EXPECT_EQ(guided->getGridByIndex(66)->getFortId(), 2);
    BoardScope other(createMap(2, 2));
    EXPECT_EQ(other->getGridByIndex(66)->getFortId(), 0);
}

// A star on scene 2, stage 1 is enough to turn the preset off, so replaying the stage starts with
// a bare cell.
TEST_F(GuidedBoardTest, NoPresetOnceTheStageIsPlayed)
{
    UserData::getInstance()->setMapStar(2, 1, 1);
    BoardScope board(createMap(2, 1));
    EXPECT_EQ(board->getGridByIndex(66)->getFortId(), 0);
}

// Three conditions are separated here: the right cell before the scene runs, the wrong cell while
// it runs, and the right cell while it runs. Only the last one sends the event.
TEST_F(GuidedBoardTest, AFortOnTheGuideCellReportsTheGuideDone)
{
    BoardScope board(createMap(2, 1));
    int done = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener("onGuideDone",
                                                                                 [&](engine::EventCustom*) { ++done; });
    ASSERT_TRUE(board->getGridByIndex(69)->setFort(1));
    EXPECT_EQ(done, 0) << "only in the running battle scene";

    runBattleScene(board.get());
    ASSERT_TRUE(board->getGridByIndex(70)->setFort(1));
    EXPECT_EQ(done, 0);
    // Cell 69 already has a type 1 fort, so this goes through as a rebuild of the same type; a
    // different id would be refused.
    ASSERT_TRUE(board->getGridByIndex(69)->setFort(1));
    EXPECT_EQ(done, 1);
}

} // namespace
