#pragma once

#include "EnemyGround.h"

/// Light tank: a single picture turned to its heading; dies in the common explosion.
class EnemyLightTank : public EnemyGround {
public:
    /// Autoreleased; null when init fails.
    static EnemyLightTank* create(int id);
    void playFireEffect() override;

protected:
    explicit EnemyLightTank(int id);
    bool init() override;
};
