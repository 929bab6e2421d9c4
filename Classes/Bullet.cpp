#include "Bullet.h"

#include "Common.h"
#include "Enemy.h"
#include "Fort.h"
#include "MapBoard.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/scene/Director.h"

#include <string>

namespace {

constexpr int kBurstSparks = 5;
constexpr float kDemoDistance = 100;

} // namespace

Bullet* Bullet::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* bullet = new Bullet(id, start, end);
    return engine::finishCreate(bullet, bullet->initWithFrameName("gun_bullet_" + std::to_string(id) + ".png"));
}

Bullet* Bullet::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

Bullet::Bullet(int id, engine::Vec2 start, engine::Vec2 end) : BulletBase(id, start, end, kSpeed) {}

void Bullet::start()
{
    joinBoard();
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] { remove(); })));
    schedule([this](float dt) { check(dt); }, "check", kCheckInterval);
    // Nothing moves between the check's runs within a frame: once it has missed, the frame's other runs
    // would miss too.
    engine::Director::getInstance()->getScheduler()->runOncePerFrame("check", this);
}

void Bullet::check(float)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    for (Enemy* enemy : board->enemies) {
        if (!enemy->isGone() && enemy->detectCollision(getPosition(), hitRadius)) {
            hit(enemy);
            remove();
            return;
        }
    }
}

void Bullet::hit(Enemy* enemy)
{
    engine::RefPtr<Enemy> struck(enemy);
    if (splashRadius == 0)
        enemy->hurt(atk);
    else
        hurtAround();
    Fort::showHitBurst("bullet_1_hit_", getPosition(), kBurstSparks);
}

void Bullet::remove()
{
    unschedule("check");
    leaveBoard();
}

void Bullet::demoStart()
{
    endPos = startPos + engine::Vec2(0, kDemoDistance);
    setPosition(startPos);
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] { leaveParent(); })));
}
