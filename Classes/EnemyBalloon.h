#pragma once

#include "EnemyWarplane.h"

/// An airship: flies like the attack aircraft and, from its tenth second on the board, launches
/// rockets at the gun instead of shooting it.
class EnemyBalloon : public EnemyWarplane {
public:
    /// Seconds after entry before the first rocket.
    static constexpr float kFirstRocketDelay = 10.0f;
    /// Id of the airship's rocket.
    static constexpr int kRocketId = 40;

    /// Autoreleased; null when init fails.
    static EnemyBalloon* create(int id);

    void start(int gridIndex, Direction dir) override;
    void fire(float elapsed) override;
    void playFireEffect() override {}

protected:
    explicit EnemyBalloon(int id) : EnemyWarplane(id) {}
    bool init() override;

private:
    void addFlame(engine::Vec2 position);
};
