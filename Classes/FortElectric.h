#pragma once

#include "Fort.h"

class Enemy;

/// The electric fort: it turns and fires a bolt at where its target stands.
class FortElectric : public Fort {
public:
    /// Autoreleased; null when init fails.
    static FortElectric* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;

private:
    FortElectric(int typeId, int level);

    engine::RefPtr<Enemy> target;
};
