#pragma once

#include "Enemy.h"

#include "engine/base/Math.h"

/// A passer: flies straight across the board from a side lane and leaves on the far side, paying
/// nothing unless it is shot down on the way.
class EnemyPass : public Enemy {
public:
    /// How far a passer flies from its lane cell before it is gone.
    static constexpr float kCrossing = 825;

    void move(MapGrid* grid) override;
    void restartMove() override;
    /// Leaves the board without a reward.
    void escape();

    engine::Vec2 target;

protected:
    explicit EnemyPass(int id);
};
