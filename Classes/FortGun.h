#pragma once

#include "Fort.h"

class Enemy;

/// The machine-gun fort: it turns, fires, and the enemy is hit at once.
class FortGun : public Fort {
public:
    /// Autoreleased; null when init fails.
    static FortGun* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;

private:
    FortGun(int typeId, int level);
    void showMuzzleFlash();
};
