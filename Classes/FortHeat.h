#pragma once

#include "Fort.h"

class Enemy;

/// The heat fort: each shot pulses a ring that sets every enemy in range burning for one blow.
class FortHeat : public Fort {
public:
    /// Autoreleased; null when init fails.
    static FortHeat* create(int typeId, int level);

    void fire(Enemy* enemy) override;
    void demoFire(float elapsed) override;

private:
    FortHeat(int typeId, int level);
    ~FortHeat() override;

    /// Lives on the board's cover layer, made on the first shot.
    engine::RefPtr<engine::Sprite> ring;
};
