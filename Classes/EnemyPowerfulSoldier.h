#pragma once

#include "EnemyGround.h"

/// Heavy soldier: the soldier's walk, fire and fall, with a double muzzle flash and no death cry.
class EnemyPowerfulSoldier : public EnemyGround {
public:
    /// Autoreleased; null when init fails.
    static EnemyPowerfulSoldier* create(int id);
    void attack() override;
    void playFireEffect() override;
    void remove() override;

protected:
    explicit EnemyPowerfulSoldier(int id);
    bool init() override;
};
