#pragma once

#include "EnemyBossBullet.h"

/// The shell: thrown out quickly, then straight at the gun; it has no hit-point bar.
class EnemyBossBullet_2 : public EnemyBossBullet {
public:
    /// Seconds the launch offset takes.
    static constexpr float kLaunchSeconds = 0.2f;

    /// Autoreleased; null when init fails.
    static EnemyBossBullet_2* create(int id);

    using EnemyBossBullet::start;
    void start() override;
    void restartMove() override;

protected:
    explicit EnemyBossBullet_2(int id);
};
