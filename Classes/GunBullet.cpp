/*
 * Flies a gun's shot straight from startPos to endPos while check(), scheduled beside the flight,
 * tests for contacts. The flight ends in remove(), at the end of the path or earlier when a
 * subclass calls it. Piercing subclasses call hitFreshContacts(), which calls their hit(); that
 * uses hurtOnce() to fill hitList, so the next test passes over those enemies.
 */
#include "GunBullet.h"

#include "Common.h"
#include "Enemy.h"
#include "Fort.h"
#include "MapBoard.h"
#include "UIGlobal.h"

#include "engine/actions/Actions.h"

namespace {

constexpr int kSparks = 2;
constexpr const char* kCheckKey = "check";

} // namespace

GunBullet::GunBullet(int id, engine::Vec2 start, engine::Vec2 end) : BulletBase(id, start, end, kSpeed) {}

void GunBullet::start()
{
    joinBoard();
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] { remove(); })));
    schedule([this](float dt) { check(dt); }, kCheckKey, kCheckInterval);
}

void GunBullet::demoStart()
{
    // Replaces the end given at creation with a point straight above, so the demonstration ignores
    // the aim.
    endPos = startPos + engine::Vec2(0, kDemoDistance);
    setPosition(startPos);
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] { leaveParent(); })));
}

void GunBullet::remove()
{
    unschedule(kCheckKey);
    leaveBoard();
}

void GunBullet::hitFreshContacts()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board || board->enemies.empty())
        return;
    // Collected first: a death may change the board's list.
    engine::Vector<Enemy*> touched;
    for (Enemy* enemy : board->enemies)
        if (!enemy->isGone() && !hitList.contains(enemy) && enemy->detectCollision(getPosition(), hitRadius))
            touched.pushBack(enemy);
    for (Enemy* enemy : touched)
        hit(enemy);
}

bool GunBullet::hurtOnce(Enemy* enemy, int damage)
{
    // A true result from hurt() means the enemy died, so it is not listed.
    if (enemy->hurt(damage))
        return false;
    hitList.pushBack(enemy);
    return true;
}

void GunBullet::showImpact(const Enemy* enemy) const
{
    if (enemy->ownDeath)
        Fort::showHitBurst("bullet_1_hit_", getPosition(), kSparks);
    else
        explode(1.0f, false);
}

bool GunBullet::onUpgradeScreen()
{
    return UIGlobal::strengthenView != nullptr;
}
