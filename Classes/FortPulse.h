#pragma once

#include "Fort.h"

class Enemy;

/// The pulse fort: each shot sends four pulses up, right, down and left, whatever set it off.
class FortPulse : public Fort {
public:
    /// Autoreleased; null when init fails.
    static FortPulse* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;

private:
    FortPulse(int typeId, int level);
    /// The point the pulses leave from, in the barrel's space.
    engine::Vec2 muzzle() const;
    void firePulses(engine::Vec2 from, bool inBattle);
};
