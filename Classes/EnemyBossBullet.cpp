/*
 * Flies a shot in two stages: launch puts it on the board and moves it by offset, then the
 * subclass's restartMove takes over and can call flyToTarget for the rest. setBullet must come
 * before start, since launch begins at the stored point. Arrival hurts the board by atk and
 * removes the shot.
 */
#include "EnemyBossBullet.h"

#include "BattleTrace.h"
#include "EnemyArt.h"
#include "MapBoard.h"

#include "engine/actions/Actions.h"

#include <cmath>
#include <string>

EnemyBossBullet::EnemyBossBullet(int id) : Enemy(id)
{
    isAir = true;
}

bool EnemyBossBullet::init()
{
    if (!Enemy::init())
        return false;
    isCounted = false;
    body->setSpriteFrame("boss_bullet_" + std::to_string(resId) + ".png");
    // Read once here, so the shot keeps flying to this point even if the gun's attack point
    // changes later.
    if (MapBoard* board = MapBoard::getInstance())
        target = board->getGunAtkPos();
    return true;
}

void EnemyBossBullet::setBullet(engine::Vec2 launchOffset, engine::Vec2 startPoint, float launchAngle)
{
    offset = launchOffset;
    from = startPoint;
    angle = launchAngle;
}

void EnemyBossBullet::launch(float launchSeconds)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    setPosition(from);
    board->airLayer->addChild(this);
    board->enemies.pushBack(this);
    BattleTrace::spawn(this, -1);
    runAction(engine::Sequence::create(engine::MoveBy::create(launchSeconds, offset),
                                       engine::CallFunc::create([this] { restartMove(); })));
}

void EnemyBossBullet::flyToTarget()
{
    const engine::Vec2 delta = target - getPosition();
    const float distance = std::hypot(delta.x, delta.y);
    if (distance <= 0) {
        onArrived();
        return;
    }
    stopAllActions();
    if (speed <= 0)
        return;
    // The time follows from the distance: 600 units at speed 300 take 2 seconds.
    runAction(engine::Sequence::create(engine::MoveTo::create(distance / static_cast<float>(speed), target),
                                       engine::CallFunc::create([this] { onArrived(); })));
}

void EnemyBossBullet::onArrived()
{
    if (MapBoard* board = MapBoard::getInstance())
        board->hurt(atk);
    remove();
}
