#pragma once

#include "EnemyGround.h"

/// Jeep with a twin gun: a single picture turned to its heading; dies in the common explosion.
class EnemyJeep : public EnemyGround {
public:
    /// Autoreleased; null when init fails.
    static EnemyJeep* create(int id);
    void playFireEffect() override;

protected:
    explicit EnemyJeep(int id);
    bool init() override;
};
