#pragma once

#include "Direction.h"
#include "Enemy.h"

#include <array>

/// A carrier plane: crosses one row of the board from a side lane and drops its cargo by parachute
/// onto the cells it passes. It is no target: it is not on the board's enemy list.
class EnemyTransport : public Enemy {
public:
    static constexpr int kColumns = 8;
    /// How far it flies on after its last cell before it is gone.
    static constexpr float kLeaveDistance = 225;

    /// Autoreleased; null when init fails.
    static EnemyTransport* create(int id);
    /// The enemy id dropped over each column for a transport id; all 0 for other ids.
    static std::array<int, kColumns> cargoOf(int id);

    /// Only the side lanes: 1 flies rightward, 3 leftward; any other direction leaves it unplaced.
    void start(int gridIndex, Direction dir) override;
    void restartMove() override {}
    void moveGrid();
    void onMoveGridDone();

    int cell = 0;
    Direction heading = Right;
    std::array<int, kColumns> cargo{};

protected:
    explicit EnemyTransport(int id);
    bool init() override;

private:
    void dropCargo();
    void leave();
};
