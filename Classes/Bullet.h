#pragma once

#include "BulletBase.h"

class Enemy;

/// A straight shot: it flies to its end point and hits the first live enemy it touches on the way.
/// Fired three at a time by the triple gun.
class Bullet : public BulletBase {
public:
    static constexpr int kSpeed = 300;
    static constexpr float kCheckInterval = 0.01f;

    /// Autoreleased; null when init fails.
    static Bullet* create(int id, engine::Vec2 start, engine::Vec2 end);
    /// Aimed by the barrel's angle in degrees.
    static Bullet* create(int id, engine::Vec2 start, int angle);

    void start() override;
    void demoStart() override;

    /// One contact test along the way.
    void check(float elapsed);
    void hit(Enemy* enemy);
    void remove();

private:
    Bullet(int id, engine::Vec2 start, engine::Vec2 end);
};
