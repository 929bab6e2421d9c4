#pragma once

#include "Enemy.h"

#include "engine/base/Math.h"

/// An attack aircraft: flies ten rows straight down from its top lane, then turns toward the cell in
/// front of the gun on its half of the board, and attacks once the gun is in reach.
class EnemyWarplane : public Enemy {
public:
    /// Cells straight down to the turn: ten rows.
    static constexpr int kDiveCells = 80;

    void move(MapGrid* grid) override;
    void restartMove() override;
    void onMoveDone();

    engine::Vec2 target;
    bool turned = false;

protected:
    explicit EnemyWarplane(int id);
};
