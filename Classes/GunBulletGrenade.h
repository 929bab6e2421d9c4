#pragma once

#include "GunBullet.h"

class Enemy;

/// The grenade gun's shell: it explodes on the first live enemy it touches, hurting everything in its
/// splash radius by its full attack.
class GunBulletGrenade : public GunBullet {
public:
    /// Autoreleased; null when init fails.
    static GunBulletGrenade* create(int id, engine::Vec2 start, engine::Vec2 end);
    static GunBulletGrenade* create(int id, engine::Vec2 start, int angle);

    void check(float elapsed) override;
    void hit(Enemy* enemy) override;

private:
    GunBulletGrenade(int id, engine::Vec2 start, engine::Vec2 end);
};
