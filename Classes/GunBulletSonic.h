#pragma once

#include "GunBullet.h"

class Enemy;

/// The sonic gun's wave: it flies through everything to the end of its path, hurting each enemy it
/// crosses once, aircraft by half as much again.
class GunBulletSonic : public GunBullet {
public:
    /// Aircraft take this share of the attack, in percent.
    static constexpr int kAirPercent = 150;

    /// Autoreleased; null when init fails.
    static GunBulletSonic* create(int id, engine::Vec2 start, engine::Vec2 end);
    static GunBulletSonic* create(int id, engine::Vec2 start, int angle);

    void check(float elapsed) override;
    void hit(Enemy* enemy) override;

private:
    GunBulletSonic(int id, engine::Vec2 start, engine::Vec2 end);
    /// The first frame of the numbered sequence, else the single frame.
    bool initBody();
};
