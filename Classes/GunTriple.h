#pragma once

#include "Gun.h"

/// Three straight shots side by side, with a muzzle flash each; it sounds on every few shots only.
class GunTriple : public Gun {
public:
    static constexpr int kId = 1;

    /// Autoreleased; null when init fails.
    static GunTriple* create();

    void fire(float elapsed) override;
    void demoFire(float elapsed) override;

private:
    GunTriple();
    /// The three bullets and flashes; `demo` keeps them inside the gun.
    void shoot(bool demo);
};
