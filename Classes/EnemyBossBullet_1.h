#pragma once

#include "EnemyBossBullet.h"

/// The rocket: launched tail first, it turns toward the gun and homes in with its flame burning.
class EnemyBossBullet_1 : public EnemyBossBullet {
public:
    /// Seconds the launch offset takes.
    static constexpr float kLaunchSeconds = 1.0f;

    /// Autoreleased; null when init fails.
    static EnemyBossBullet_1* create(int id);

    using EnemyBossBullet::start;
    void start() override;
    void restartMove() override;

protected:
    explicit EnemyBossBullet_1(int id);
    bool init() override;
};
