/*
 * Tests the board's enemies on each check and stops at the first live one in contact: hit() deals
 * the damage and shows the explosion, then remove() ends the flight. A splashRadius of 0 hurts
 * that enemy alone.
 */
#include "GunBulletGrenade.h"

#include "Enemy.h"
#include "MapBoard.h"

#include "engine/base/Create.h"

#include <string>

GunBulletGrenade* GunBulletGrenade::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* grenade = new GunBulletGrenade(id, start, end);
    return engine::finishCreate(grenade,
                                        grenade->initWithFrameName("gun_bullet_" + std::to_string(id) + ".png"));
}

GunBulletGrenade* GunBulletGrenade::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

GunBulletGrenade::GunBulletGrenade(int id, engine::Vec2 start, engine::Vec2 end) : GunBullet(id, start, end) {}

void GunBulletGrenade::check(float)
{
    MapBoard* board = MapBoard::getInstance();
    if (onUpgradeScreen() || !board)
        return;
    for (Enemy* enemy : board->enemies) {
        if (!enemy->isGone() && enemy->detectCollision(getPosition(), hitRadius)) {
            // The hit may take the enemy off the board's list, so this reference keeps it alive,
            // and the loop must return rather than walk a changed list.
            engine::RefPtr<Enemy> held(enemy);
            hit(enemy);
            remove();
            return;
        }
    }
}

void GunBulletGrenade::hit(Enemy* enemy)
{
    if (splashRadius == 0)
        enemy->hurt(atk);
    else
        hurtAround();
    explode(1.0f, false);
}
