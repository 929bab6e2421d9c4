#pragma once

#include "BulletBase.h"

class Enemy;

/// A homing missile: every step it turns at most 20 degrees towards its target (or towards the last
/// place the target was seen alive) and explodes on contact.
class BulletMissile : public BulletBase {
public:
    static constexpr int kSpeed = 200;
    static constexpr float kStepInterval = 0.02f;
    /// The most the heading changes in one step, in degrees.
    static constexpr float kMaxTurn = 20;
    /// Closer than this to its goal the missile has arrived.
    static constexpr float kArrivalDistance = 10;

    /// Autoreleased; null when init fails.
    static BulletMissile* create(int id, engine::Vec2 start, engine::Vec2 end);
    static BulletMissile* create(int id, engine::Vec2 start, int angle);

    using BulletBase::setBullet;
    /// The target is held; the missile keeps its end point until its first step.
    void setBullet(int atk, int hitRadius, int speed, int splashRadius, Enemy* target);

    void start() override;
    void demoStart() override;

    /// One steering step of `elapsed` seconds.
    void updatePos(float elapsed);
    void check();
    void hit(Enemy* enemy);
    void remove();

    float getHeading() const { return heading; }

private:
    BulletMissile(int id, engine::Vec2 start, engine::Vec2 end);
    void addExhaust();
    bool hasArrived() const;

    float heading;
};
