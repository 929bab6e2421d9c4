#pragma once

#include "Gun.h"

/// One sonic wave that flies through every enemy on its way.
class GunSonic : public Gun {
public:
    static constexpr int kId = 3;

    /// Autoreleased; null when init fails.
    static GunSonic* create();

    void fire(float elapsed) override;
    void demoFire(float elapsed) override;

private:
    GunSonic();
    void shoot(bool demo);
};
