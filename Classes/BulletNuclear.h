#pragma once

#include "BulletBase.h"

class Enemy;

/// The nuclear fort's shell: it rises a little out of the barrel, turns towards its target and flies
/// there, and its explosion hits everything around.
class BulletNuclear : public BulletBase {
public:
    static constexpr float kRiseSeconds = 0.75f;
    static constexpr float kRise = 15;

    /// The shell of a fort of `level`. Autoreleased; null when init fails.
    static BulletNuclear* create(int id, int level, engine::Vec2 start, engine::Vec2 end);
    static BulletNuclear* create(int id, int level, engine::Vec2 start, int angle);

    using BulletBase::setBullet;
    /// A target is held and the shell aims at where it stands now.
    void setBullet(int atk, int hitRadius, int speed, int splashRadius, Enemy* target);

    void start() override;
    void demoStart() override;

    /// Turns towards the target where it stands now and flies there.
    void updatePos(float elapsed);
    void hit(Enemy* enemy);

    int getLevel() const { return level; }

private:
    BulletNuclear(int id, int level, engine::Vec2 start, engine::Vec2 end);
    /// The turn and the flight to `endPos`, then `arrive`.
    void flyToEnd(void (BulletNuclear::*arrive)());
    void arrive();
    void arriveInDemo();

    int level;
};
