#pragma once

#include "BulletBase.h"

#include "engine/base/Vector.h"

class Enemy;

/// What the grenade, the sonic wave and the particle share: a straight battle flight to the end of the
/// path with a contact test every 0.05 s, a 100-point demonstration flight, and for the piercing kinds
/// the list of enemies already hurt.
class GunBullet : public BulletBase {
public:
    static constexpr float kCheckInterval = 0.05f;
    static constexpr float kDemoDistance = 100;
    /// Speed until setBullet gives the gun's.
    static constexpr int kSpeed = 300;

    void start() override;
    void demoStart() override;

    /// One contact test.
    virtual void check(float elapsed) = 0;
    virtual void hit(Enemy* enemy) = 0;
    /// Ends the battle flight.
    void remove();

    /// The enemies this shot hurt that survived; each is hurt only once.
    const engine::Vector<Enemy*>& getHitList() const { return hitList; }

protected:
    GunBullet(int id, engine::Vec2 start, engine::Vec2 end);

    /// Hits every live enemy in contact that is not yet on the hit list, all in the same tick.
    void hitFreshContacts();
    /// Hurts `enemy` and keeps it on the hit list when it survived; true when it survived.
    bool hurtOnce(Enemy* enemy, int damage);
    /// Sparks on a soldier, the explosion on anything else.
    void showImpact(const Enemy* enemy) const;
    /// True while the upgrade screen exists, where shots only fly for show.
    static bool onUpgradeScreen();

    engine::Vector<Enemy*> hitList;
};
