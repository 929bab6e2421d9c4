#pragma once

#include "Fort.h"

class Enemy;

/// The frost fort: each shot pulses a ring that slows every enemy in range for a while.
class FortFrozen : public Fort {
public:
    /// Autoreleased; null when init fails.
    static FortFrozen* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;

private:
    FortFrozen(int typeId, int level);
    ~FortFrozen() override;

    /// Lives on the board's cover layer, made on the first shot.
    engine::RefPtr<engine::Sprite> ring;
};
