/*
 * Walks an enemy from cell to cell until the gun is within reach. move searches for a route and
 * starts the first step; each step is one action that ends in onMoveGridDone, which either attacks
 * or calls moveGrid again. pathIndex marks the cell being walked to and goes back to zero with
 * each search. If the next cell is closed a new route is sought, and if there is none a timer
 * keeps trying. The looks shared by soldiers and vehicles, and the soldiers' fall, are kept here
 * too.
 */
#include "EnemyGround.h"

#include "BattleTrace.h"
#include "AStar.h"
#include "EnemyArt.h"
#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/actions/Actions.h"

#include <cmath>
#include <string>

namespace {

constexpr float kFireFrameDelay = 0.1f;
constexpr float kDeathSlideSeconds = 0.12f;
constexpr float kDeathFadeSeconds = 0.3f;
// isWaitingForPath in the header asks for the timer by this same text, so both must change
// together.
constexpr const char* kRetryKey = "tryFindPath";
constexpr const char* kCheckGridKey = "checkCurrGrid";

} // namespace

bool EnemyGround::init()
{
    if (!EnemyDrop::init())
        return false;
    isAir = false;
    setLocalZOrder(-1);
    return true;
}

void EnemyGround::buildBody(bool animated)
{
    const std::string stem = EnemyArt::stem(resId);
    const engine::Size size = getContentSize();
    body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    body->setPosition(size.width / 2, size.height / 2);
    if (animated && EnemyArt::loopFrames(body.get(), "res/" + stem + ".plist", stem + "_u_"))
        return;
    body->setSpriteFrame(stem + ".png");
}

void EnemyGround::addShadow(engine::Vec2 position)
{
    shadow = EnemyArt::addFrame(this, EnemyArt::stem(resId) + "_yz.png", position, -1);
}

void EnemyGround::dressAsSoldier()
{
    ownDeath = true;
    buildBody(true);
    addShadow({getContentSize().width / 2, 0});
}

void EnemyGround::dressAsVehicle(bool animated)
{
    buildBody(animated);
    const engine::Size size = getContentSize();
    addShadow({size.width / 2 + 5, size.height / 2 - 5});
}

void EnemyGround::move(MapGrid* cell)
{
    // The cell has to be set before the search, which starts from it.
    grid = cell;
    findPath();
    moveGrid();
    schedule([this](float dt) { checkCurrGrid(dt); }, kCheckGridKey, 0.1f);
    // Entering while every route is closed: wait for one like a walker whose way was cut off.
    if (path.empty() && grid && grid->getXY() != AStar::goalFor(grid->getXY()))
        schedule([this](float dt) { tryFindPath(dt); }, kRetryKey, kRetrySeconds);
}

void EnemyGround::findPath()
{
    // The old route goes first, so without a board or a cell the walker is left with an empty one.
    path.clear();
    pathIndex = 0;
    MapBoard* board = MapBoard::getInstance();
    if (!board || !grid)
        return;
    const engine::Vec2 from = grid->getXY();
    path = AStar::create(board)->findPath(from, AStar::goalFor(from));
}

void EnemyGround::faceCell(int index)
{
    // Cells are numbered row by row from the top. With 10 columns, say, cell 24 lies above cell 34
    // and cell 35 to its right. An index that is no direct neighbour leaves the facing as it is.
    const int here = grid->getIndex();
    if (index == here - 1)
        setDirection(Left);
    else if (index == here + 1)
        setDirection(Right);
    else if (index == here - MapBoard::kColumns)
        setDirection(Up);
    else if (index == here + MapBoard::kColumns)
        setDirection(Down);
}

void EnemyGround::moveGrid()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board || pathIndex >= path.size() || isAttacking)
        return;
    // Brought up to date before a possible search, so that a new route starts where the walker
    // really stands.
    updateGrid();
    const int next = path[pathIndex];
    if (grid)
        faceCell(next);
    MapGrid* nextGrid = board->getGridByIndex(next);
    // The cell is tested at each step, because it may have closed since the route was found.
    if (!nextGrid || !nextGrid->enablePass()) {
        findPath();
        if (!path.empty())
            moveGrid();
        else
            schedule([this](float dt) { tryFindPath(dt); }, kRetryKey, kRetrySeconds);
        return;
    }
    // No action is started at zero speed, so no callback follows either; the walk goes on only
    // when moveGrid is called again, as restartMove does.
    if (speed <= 0)
        return;
    const engine::Vec2 target = MapGrid::centreOf(next);
    const engine::Vec2 delta = target - getPosition();
    // Timed from the present position: 80 units at speed 40 take 2 s, and a step resumed halfway
    // takes 1 s.
    const float seconds = std::hypot(delta.x, delta.y) / static_cast<float>(speed);
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                       engine::CallFunc::create([this] { onMoveGridDone(); })));
}

void EnemyGround::onMoveGridDone()
{
    // Raised on arrival, not at the start of the step, so a restart in mid-step heads for the same
    // cell again.
    ++pathIndex;
    MapBoard* board = MapBoard::getInstance();
    if (board && detectCollision(board->getGunAtkPos(), board->getGunRaduis())) {
        // Close enough already: it stops here, even with steps of its route left.
        unschedule("checkDistance");
        attack();
        isAttacking = true;
        return;
    }
    moveGrid();
}

void EnemyGround::tryFindPath(float)
{
    findPath();
    if (path.empty())
        return;
    // Stopped before moveGrid, which may schedule a new wait under the same key; the other way
    // round, that wait would be cancelled.
    unschedule(kRetryKey);
    moveGrid();
}

void EnemyGround::restartMove()
{
    // Drops the unfinished step together with its callback; otherwise two steps would run side by
    // side and both would advance the route.
    stopAllActions();
    moveGrid();
}

void EnemyGround::updateGrid()
{
    if (MapBoard* board = MapBoard::getInstance())
        if (MapGrid* under = board->getGridByCoord(getPosition()))
            grid = under;
}

void EnemyGround::checkCurrGrid(float)
{
    updateGrid();
    // Walkers lower on the board are drawn over those higher up: one at height 100 gets an order
    // 200 above one at height 300.
    setLocalZOrder(static_cast<int>(kDepthTop - getPositionY()));
}

MapGrid* EnemyGround::getGrid() { return grid.get(); }

void EnemyGround::onDropDone(MapGrid* cell)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    // Facing up first, so that facing down below builds the art again.
    direction = Up;
    stopAllActions();
    // The body shrinks in an action of its own, which may not have reached its end in this frame.
    body->setScale(1);
    EnemyArt::reparent(this, board->groundLayer, getLocalZOrder());
    setDirection(Down);
    board->enemies.pushBack(this);
    BattleTrace::spawn(this, cell ? cell->getIndex() : -1);
    onEnterDone(cell);
}

bool EnemyGround::canLandOn(const MapGrid& cell) const
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return false;
    const engine::Vec2 from = cell.getXY();
    const engine::Vec2 goal = AStar::goalFor(from);
    // A landing on the goal itself needs no walk, so it is accepted before an empty route can
    // count as a closed one.
    return from == goal || !AStar::createOverGround(board)->findPath(from, goal).empty();
}

void EnemyGround::remove()
{
    EnemyDrop::remove();
    // A route found now would set the fallen enemy walking again.
    unschedule(kRetryKey);
    // A soldier plays its fall on the board; it must not take aim meanwhile.
    unschedule("checkDistance");
}

void EnemyGround::standAndFire()
{
    // Keeps the firing frames from replacing the death picture.
    if (isDead)
        return;
    stopAllActions();
    body->stopAllActions();
    const std::string stem = EnemyArt::stem(resId);
    EnemyArt::loopFrames(body.get(), "res/" + stem + ".plist", stem + "_fire_", kFireFrameDelay);
}

void EnemyGround::dieOnFoot(const std::array<engine::Vec2, 4>& anchors)
{
    static constexpr std::array<engine::Vec2, 4> kSlides{engine::Vec2{0, 30}, engine::Vec2{30, 0},
                                                         engine::Vec2{0, -30}, engine::Vec2{-30, 0}};
    body->stopAllActions();
    isDead = true;
    // The facing is an index in the order up, right, down, left, while the pictures count from 1:
    // facing right is 1, which takes "_die_2.png" and slides 30 units to the right.
    const auto facing = static_cast<std::size_t>(direction);
    body->setSpriteFrame(EnemyArt::stem(resId) + "_die_" + std::to_string(facing + 1) + ".png");
    body->setAnchorPoint(anchors[facing]);
    body->runAction(engine::Sequence::create(engine::MoveBy::create(kDeathSlideSeconds, kSlides[facing]),
                                             engine::FadeOut::create(kDeathFadeSeconds)));
    // Waits 0.12 + 0.3 = 0.42 s, the length of the body's slide and fade, so the enemy goes only
    // once its picture has faded.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDeathSlideSeconds + kDeathFadeSeconds),
                                       engine::CallFunc::create([this] { removeSelf(); })));
}
