#pragma once

#include "EnemyWarplane.h"

/// A helicopter with a turning rotor and a twin gun.
class EnemyLightCopter : public EnemyWarplane {
public:
    /// Autoreleased; null when init fails.
    static EnemyLightCopter* create(int id);

    void playFireEffect() override;

protected:
    explicit EnemyLightCopter(int id) : EnemyWarplane(id) {}
    bool init() override;
};
