/*
 * Flies an aircraft in two straight legs: move() aims it ten rows down its column, and
 * onMoveDone() re-aims it once at a middle column of the last row, each leg being timed by
 * restartMove() from the distance still left.
 */
#include "EnemyWarplane.h"

#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/actions/Actions.h"

#include <cmath>

EnemyWarplane::EnemyWarplane(int id) : Enemy(id)
{
    isAir = true;
    kind = kOrdinary;
}

void EnemyWarplane::move(MapGrid* grid)
{
    target = MapGrid::centreOf(grid->getIndex() + kDiveCells);
    restartMove();
}

void EnemyWarplane::restartMove()
{
    const engine::Vec2 delta = target - getPosition();
    const float distance = std::hypot(delta.x, delta.y);
    // An attacking aircraft keeps its place whatever its speed.
    if (distance <= 0 || isAttacking)
        return;
    // Done before the speed test, so a speed of 0 halts the aircraft where it is.
    stopAllActions();
    if (speed <= 0)
        return;
    runAction(engine::Sequence::create(engine::MoveTo::create(distance / static_cast<float>(speed), target),
                                       engine::CallFunc::create([this] { onMoveDone(); })));
}

void EnemyWarplane::onMoveDone()
{
    if (turned)
        return;
    turned = true;
    const int column = static_cast<int>(getPositionX() / MapBoard::kCellSize);
    // With 8 columns, column 2 goes to 3 and column 6 to 4.
    const int goalColumn = column < MapBoard::kColumns / 2 ? 3 : 4;
    target = MapGrid::centreOf((MapBoard::kRows - 1) * MapBoard::kColumns + goalColumn);
    restartMove();
}
