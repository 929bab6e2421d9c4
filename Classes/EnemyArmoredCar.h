#pragma once

#include "EnemyGround.h"

/// Armoured car: animated when its sheet has the frames, else a single turned picture; dies in the common explosion.
class EnemyArmoredCar : public EnemyGround {
public:
    /// Autoreleased; null when init fails.
    static EnemyArmoredCar* create(int id);
    void playFireEffect() override;

protected:
    explicit EnemyArmoredCar(int id);
    bool init() override;
};
