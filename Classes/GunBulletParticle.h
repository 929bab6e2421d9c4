#pragma once

#include "GunBullet.h"

class Enemy;

/// The particle gun's shot: it flies through everything to the end of its path, hurting each enemy it
/// crosses once and leaving the survivors two further blows of 30 % of its attack.
class GunBulletParticle : public GunBullet {
public:
    /// The lasting damage: a blow every this many ticks, this many times, this share of the attack.
    static constexpr int kBuffPeriod = 10;
    static constexpr int kBuffTimes = 2;
    static constexpr int kBuffPercent = 30;

    /// Autoreleased; null when init fails.
    static GunBulletParticle* create(int id, engine::Vec2 start, engine::Vec2 end);
    static GunBulletParticle* create(int id, engine::Vec2 start, int angle);

    void check(float elapsed) override;
    void hit(Enemy* enemy) override;

private:
    GunBulletParticle(int id, engine::Vec2 start, engine::Vec2 end);
};
