#pragma once

#include "EnemyGround.h"

/// Light motorbike: a single picture turned to its heading; dies in the common explosion.
class EnemyLightMoto : public EnemyGround {
public:
    /// Autoreleased; null when init fails.
    static EnemyLightMoto* create(int id);
    void playFireEffect() override;

protected:
    explicit EnemyLightMoto(int id);
    bool init() override;
};
