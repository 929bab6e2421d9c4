/*
 * Brings an enemy down onto a cell. startDrop hangs a parachute on the body and runs two actions
 * of equal length: the enemy moves to the cell's centre while its body shrinks to normal size.
 * When the move ends, onLanded deals with the parachute and passes control to the onDropDone of
 * the kind.
 */
#include "EnemyDrop.h"

#include "BattleTrace.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "NewbieGuide.h"

#include "engine/actions/Actions.h"

namespace {

constexpr int kEmptyCrateId = 38;
constexpr int kPowerCrateId = 43;
constexpr float kFallScale = 1.5f;

bool isCrateId(int id) { return id == kEmptyCrateId || id == kPowerCrateId || id == 44; }

} // namespace

void EnemyDrop::startDrop(engine::Vec2 point, int gridIndex)
{
    MapBoard* board = MapBoard::getInstance();
    MapGrid* grid = board ? board->getGridByIndex(gridIndex) : nullptr;
    // Tested before anything is changed, so a refused drop leaves the enemy off the board.
    if (!grid || !canLandOn(*grid))
        return;
    const engine::Size size = getContentSize();
    body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    body->setPosition(size.width / 2, size.height / 2);
    body->setScale(kFallScale);
    removeParachute();
    parachute = engine::Sprite::create("res/parachute.png");
    if (parachute) {
        parachute->setAnchorPoint(engine::Vec2(0.5f, 0));
        const engine::Size bodySize = body->getContentSize();
        parachute->setPosition(bodySize.width / 2, bodySize.height / 2);
        body->addChild(parachute.get());
    }
    setPosition(point);
    board->airLayer->addChild(this);
    // A crate can be shot while it falls.
    if (kind == kSupply)
        board->enemies.pushBack(this);
    // Other kinds are not reported here; a walker is listed and traced in its own onDropDone, once
    // it is on the ground.
    if (kind == kSupply)
        BattleTrace::spawn(this, gridIndex);
    const float fall = isCrateId(id) ? kCrateFallSeconds : kFallSeconds;
    // The callback keeps a reference to the cell, so it is still there when the fall ends.
    engine::RefPtr<MapGrid> cell(grid);
    runAction(engine::Sequence::create(engine::MoveTo::create(fall, MapGrid::centreOf(gridIndex)),
                                       engine::CallFunc::create([this, cell] { onLanded(cell.get()); })));
    body->runAction(engine::ScaleTo::create(fall, 1));
    if (id == kPowerCrateId)
        NewbieGuide::getInstance()->showCrateOrder();
}

bool EnemyDrop::canLandOn(const MapGrid&) const { return true; }

void EnemyDrop::onLanded(MapGrid* grid)
{
    // The empty crate lies on the ground under its parachute.
    if (id != kEmptyCrateId)
        removeParachute();
    onDropDone(grid);
}

void EnemyDrop::removeParachute()
{
    if (!parachute)
        return;
    parachute->removeFromParent();
    parachute.reset();
}
