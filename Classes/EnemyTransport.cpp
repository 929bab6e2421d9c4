/*
 * Flies a carrier along one row, cell by cell, and lets its cargo go on the way. start() places it
 * one cell outside its lane; from there moveGrid() and onMoveGridDone() call each other in turn: a
 * timed move to the centre of `cell`, a look at the cargo for that column, then the next cell. At
 * the end leave() flies it on and removes it. The plane itself is not counted as an enemy;
 * dropCargo() adds those of its drops that are.
 */
#include "EnemyTransport.h"

#include "EnemyArt.h"
#include "EnemyDrop.h"
#include "Enemys.h"
#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

constexpr int kResId = 16;
constexpr int kLayerZ = 9999;
constexpr int kSoldier = 2;
constexpr int kTank = 9;

using Cargo = std::array<int, EnemyTransport::kColumns>;

/// `id` in the listed columns, 0 elsewhere.
Cargo load(int id, std::initializer_list<int> columns)
{
    // Zeroed first, because dropCargo() takes 0 as nothing to drop.
    Cargo cargo{};
    for (int column : columns)
        cargo[static_cast<std::size_t>(column)] = id;
    return cargo;
}

} // namespace

Cargo EnemyTransport::cargoOf(int id)
{
    // The index is the column, not the order of flight: id 33 started leftward in column 7 drops
    // that column's soldier first.
    switch (id) {
    case 16: return load(kSoldier, {1, 2, 5, 6});
    case 17: return load(38, {3});
    case 31: return load(kSoldier, {1, 2, 3, 4, 5, 6});
    case 32: return load(kSoldier, {0, 1, 2, 3, 4, 5, 6, 7});
    case 33: return load(kSoldier, {0, 2, 5, 7});
    case 34: return load(kTank, {1, 2, 5, 6});
    case 35: return load(kTank, {0, 2, 5, 7});
    case 36: return load(kSoldier, {0, 1, 2, 5, 6, 7});
    case 37: return load(kTank, {0, 1, 2, 3, 4, 5, 6, 7});
    case 41: return load(43, {3});
    case 42: return load(44, {3});
    default: return {};
    }
}

EnemyTransport* EnemyTransport::create(int id)
{
    auto* enemy = new EnemyTransport(id);
    return engine::finishCreate(enemy, enemy->init());
}

EnemyTransport::EnemyTransport(int id) : Enemy(id), cargo(cargoOf(id))
{
    resId = kResId;
    isAir = true;
    kind = kTransport;
}

bool EnemyTransport::init()
{
    if (!Enemy::init())
        return false;
    isCounted = false;
    const std::string stem = EnemyArt::stem(resId);
    body->setSpriteFrame(stem + ".png");
    const engine::Size size = getContentSize();
    shadow = EnemyArt::addFrame(this, stem + "_yz.png", {size.width / 2 + 82, size.height / 2 - 82}, -1);
    return true;
}

void EnemyTransport::start(int gridIndex, Direction dir)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board || !board->getGridByIndex(gridIndex) || (dir != Right && dir != Left))
        return;
    cell = gridIndex;
    heading = dir;
    if (dir == Left) {
        // Body and shadow are turned separately, not the plane node, so the shadow keeps its place
        // to the lower right.
        body->setRotation(180);
        if (shadow)
            shadow->setRotation(180);
    }
    const float side = dir == Left ? MapBoard::kCellSize : -MapBoard::kCellSize;
    setPosition(MapGrid::centreOf(gridIndex) + engine::Vec2(side, 0));
    board->airLayer->addChild(this, kLayerZ);
    moveGrid();
}

void EnemyTransport::moveGrid()
{
    // The floor of 1 keeps a speed of 0 from dividing by zero.
    const float seconds = MapBoard::kCellSize / static_cast<float>(std::max(speed, 1));
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, MapGrid::centreOf(cell)),
                                       engine::CallFunc::create([this] { onMoveGridDone(); })));
}

void EnemyTransport::onMoveGridDone()
{
    dropCargo();
    const int next = heading == Right ? cell + 1 : cell - 1;
    if (next != 0 && next % kColumns != kColumns - 1) {
        cell = next;
        moveGrid();
        return;
    }
    leave();
}

void EnemyTransport::dropCargo()
{
    // Cell 19 is column 3, where id 17 carries crate 38.
    const int id = cargo[static_cast<std::size_t>(cell % kColumns)];
    if (id <= 0)
        return;
    // Held for the call: a drop that does not come down (no cell, or one it may not land on) is let go
    // by its last owner.
    engine::RefPtr<Enemy> made(Enemys::create(id));
    auto* drop = dynamic_cast<EnemyDrop*>(made.get());
    if (!drop)
        return;
    drop->startDrop(getPosition(), cell);
    MapBoard* board = MapBoard::getInstance();
    // Only a drop that has a parent after startDrop() is on the board; counting one that was let
    // go would leave the count too high.
    if (board && drop->isCounted && drop->getParent())
        ++board->countedEnemies;
}

void EnemyTransport::leave()
{
    const float distance = heading == Right ? kLeaveDistance : -kLeaveDistance;
    // Timed to keep the flying speed: 225 at speed 75 takes 3 seconds.
    runAction(engine::Sequence::create(
        engine::MoveBy::create(kLeaveDistance / static_cast<float>(std::max(speed, 1)), engine::Vec2(distance, 0)),
        engine::RemoveSelf::create()));
}
