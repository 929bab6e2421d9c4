#pragma once

#include "Gun.h"

/// Charges at the muzzle, then launches one particle that flies through every enemy on its way and
/// leaves the survivors burning. Without its charge frames it fires nothing.
class GunParticle : public Gun {
public:
    static constexpr int kId = 6;

    /// Autoreleased; null when init fails.
    static GunParticle* create();

    void fire(float elapsed) override;
    void demoFire(float elapsed) override;

private:
    GunParticle();
    bool initGun() override;
    /// Plays the charge at `secondsPerFrame`, then launches and drops the charge.
    void startCharge(float secondsPerFrame, bool demo);
    void launch(bool demo);

    engine::Vec2 muzzle;
};
