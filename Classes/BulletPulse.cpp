#include "BulletPulse.h"

#include "Common.h"
#include "Enemy.h"
#include "Fort.h"
#include "MapBoard.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

#include <string>

namespace {

constexpr int kBurstSparks = 5;

} // namespace

BulletPulse* BulletPulse::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* pulse = new BulletPulse(id, start, end);
    return engine::finishCreate(pulse, pulse->initWithFrameName("bullet_" + std::to_string(id) + ".png"));
}

BulletPulse* BulletPulse::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

BulletPulse::BulletPulse(int id, engine::Vec2 start, engine::Vec2 end) : BulletBase(id, start, end, 0) {}

void BulletPulse::setBullet(int atk_, int hitRadius_, int speed_)
{
    BulletBase::setBullet(atk_, hitRadius_, speed_, 0);
}

void BulletPulse::start()
{
    joinBoard();
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] { remove(); })));
    schedule([this](float dt) { check(dt); }, "check", kCheckInterval);
}

void BulletPulse::check(float)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board || board->enemies.empty())
        return;
    for (Enemy* candidate : board->enemies) {
        if (candidate->isGone() || hitList.contains(candidate) || !candidate->detectCollision(getPosition(), hitRadius))
            continue;
        engine::RefPtr<Enemy> enemy(candidate);
        hit(enemy.get());
        // Soldiers let the pulse through; anything else stops it.
        if (!enemy->ownDeath)
            remove();
        return;
    }
}

void BulletPulse::hit(Enemy* enemy)
{
    if (!enemy->hurt(atk))
        hitList.pushBack(enemy);
    if (enemy->ownDeath)
        Fort::showHitBurst("bullet_1_hit_", getPosition(), kBurstSparks);
    else
        explode(1.0f, true);
}

void BulletPulse::remove()
{
    unschedule("check");
    leaveBoard();
}

void BulletPulse::demoStart()
{
    setPosition(startPos);
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Spawn::create(flyTo(endPos),
        engine::Sequence::create(
            engine::DelayTime::create(kDemoSeconds), engine::CallFunc::create([this] { leaveParent(); }))));
}
