#pragma once

#include "Gun.h"

/// One grenade with a blast at the muzzle; the grenade bursts on the first enemy it touches.
class GunGrenade : public Gun {
public:
    static constexpr int kId = 2;

    /// Autoreleased; null when init fails.
    static GunGrenade* create();

    void fire(float elapsed) override;
    void demoFire(float elapsed) override;

private:
    GunGrenade();
    void shoot(bool demo);
};
