#pragma once

#include "BulletBase.h"

#include "engine/base/Vector.h"

class Enemy;

/// The pulse fort's shot: it flies straight on, hurting each soldier it passes once, and stops at the
/// first enemy that is not a soldier.
class BulletPulse : public BulletBase {
public:
    static constexpr float kCheckInterval = 0.05f;
    static constexpr float kDemoSeconds = 0.15f;

    /// Autoreleased; null when init fails.
    static BulletPulse* create(int id, engine::Vec2 start, engine::Vec2 end);
    static BulletPulse* create(int id, engine::Vec2 start, int angle);

    /// A pulse never splashes.
    void setBullet(int atk, int hitRadius, int speed);

    void start() override;
    void demoStart() override;

    void check(float elapsed);
    void hit(Enemy* enemy);
    void remove();

    /// The enemies already hurt that survived.
    const engine::Vector<Enemy*>& getHitList() const { return hitList; }

private:
    BulletPulse(int id, engine::Vec2 start, engine::Vec2 end);

    engine::Vector<Enemy*> hitList;
};
