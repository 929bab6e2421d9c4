#pragma once

#include "Fort.h"

class Enemy;

/// The missile fort: it turns and launches one homing missile at its target.
class FortMissile : public Fort {
public:
    /// Autoreleased; null when init fails.
    static FortMissile* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;

private:
    FortMissile(int typeId, int level);

    engine::RefPtr<Enemy> target;
};
