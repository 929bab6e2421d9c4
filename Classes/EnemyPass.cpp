/*
 * Flies an enemy along a straight line to a target fixed once in move, then takes it off the board
 * through escape.
 */
#include "EnemyPass.h"

#include "BattleTrace.h"
#include "engine/actions/Actions.h"

#include <cmath>

EnemyPass::EnemyPass(int id) : Enemy(id)
{
    isAir = true;
    kind = kPasser;
}

void EnemyPass::move(MapGrid*)
{
    target = getPosition() + engine::Vec2(direction == Right ? kCrossing : -kCrossing, 0);
    restartMove();
}

void EnemyPass::restartMove()
{
    // Measured from the present position, so a restart flies only the rest: the full 825 units at
    // speed 165 take 5 s.
    const engine::Vec2 delta = target - getPosition();
    const float distance = std::hypot(delta.x, delta.y);
    if (distance <= 0)
        return;
    stopAllActions();
    if (speed <= 0)
        return;
    runAction(engine::Sequence::create(engine::MoveTo::create(distance / static_cast<float>(speed), target),
                                       engine::CallFunc::create([this] { escape(); })));
}

void EnemyPass::escape()
{
    isEscaped = true;
    BattleTrace::escape(this);
    unschedule("fire");
    stopAllActions();
    // Last, since leaving the parent may free the enemy.
    removeFromParent();
}
