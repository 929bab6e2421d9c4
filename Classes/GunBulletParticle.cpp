/*
 * Pierces: each check hurts the fresh contacts and the shot flies on, since hit() never calls
 * remove(). On the upgrade screen it tests nothing.
 */
#include "GunBulletParticle.h"

#include "Enemy.h"

#include "engine/base/Create.h"

#include <string>

GunBulletParticle* GunBulletParticle::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* particle = new GunBulletParticle(id, start, end);
    return engine::finishCreate(particle,
                                        particle->initWithFrameName("gun_bullet_" + std::to_string(id) + ".png"));
}

GunBulletParticle* GunBulletParticle::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

GunBulletParticle::GunBulletParticle(int id, engine::Vec2 start, engine::Vec2 end) : GunBullet(id, start, end) {}

void GunBulletParticle::check(float)
{
    if (!onUpgradeScreen())
        hitFreshContacts();
}

void GunBulletParticle::hit(Enemy* enemy)
{
    // Only survivors get the lasting damage: an attack of 50 gives 50 * 30 / 100 = 15 a blow.
    if (hurtOnce(enemy, atk))
        enemy->addBuff(Buff::Hurt, kBuffPeriod, kBuffTimes, atk * kBuffPercent / 100);
    showImpact(enemy);
}
