#pragma once

#include "Enemy.h"

#include "engine/base/Math.h"

/// A shot of a boss part or an airship: it leaves its launcher by a fixed offset, then flies to where
/// the gun stood when it was made and hurts the base on arrival. It is on the board's enemy list, so
/// it can be shot down on the way, paying nothing.
class EnemyBossBullet : public Enemy {
public:
    using Enemy::start;
    /// Sets off from `from` (air-layer space), turned by `angle`.
    virtual void start() = 0;
    void setBullet(engine::Vec2 launchOffset, engine::Vec2 startPoint, float launchAngle);

    engine::Vec2 offset;
    engine::Vec2 from;
    float angle = 0;
    /// The gun's attack point when the shot was made.
    engine::Vec2 target;

protected:
    explicit EnemyBossBullet(int id);
    bool init() override;

    /// Puts the shot on the air layer and the enemy list, then runs the launch and `restartMove`.
    void launch(float launchSeconds);
    /// Flies to the target at the shot's speed and bursts there.
    void flyToTarget();

private:
    void onArrived();
};
