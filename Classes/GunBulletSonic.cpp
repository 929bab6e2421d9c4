/*
 * Turns an id into a wave sprite and a heading into an end point, so both ways of creating it meet
 * in one constructor.
 */
#include "GunBulletSonic.h"

#include "Enemy.h"
#include "Res.h"

#include "engine/base/Create.h"

#include <string>

GunBulletSonic* GunBulletSonic::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* wave = new GunBulletSonic(id, start, end);
    return engine::finishCreate(wave, wave->initBody());
}

GunBulletSonic* GunBulletSonic::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

GunBulletSonic::GunBulletSonic(int id, engine::Vec2 start, engine::Vec2 end) : GunBullet(id, start, end) {}

bool GunBulletSonic::initBody()
{
    const std::string name = "gun_bullet_" + std::to_string(id);
    const Res::Frames frames = Res::createFramesWithFrameName(name + "_");
    // Id 5 looks for frames starting "gun_bullet_5_" and, finding none, takes "gun_bullet_5.png".
    if (frames.empty())
        return initWithFrameName(name + ".png");
    return initWithSpriteFrame(Res::getFirstFrame(frames));
}

void GunBulletSonic::check(float)
{
    hitFreshContacts();
}

void GunBulletSonic::hit(Enemy* enemy)
{
    // An attack of 20 costs aircraft 20 * 150 / 100 = 30. The product comes first because 150 /
    // 100 alone is 1 in integers.
    hurtOnce(enemy, enemy->isAir ? atk * kAirPercent / 100 : atk);
    showImpact(enemy);
}
