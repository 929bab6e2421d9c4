#pragma once

#include "EnemyGround.h"

/// Foot soldier: walks with its own animation, fires with a muzzle flash and falls over when killed.
class EnemySoldier : public EnemyGround {
public:
    /// Autoreleased; null when init fails.
    static EnemySoldier* create(int id);
    void attack() override;
    void playFireEffect() override;
    void remove() override;

protected:
    explicit EnemySoldier(int id);
    bool init() override;
};
