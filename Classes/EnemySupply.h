#pragma once

#include "EnemyDrop.h"

/// A supply crate dropped by a transport. Shooting it open collects it: the power crate (43) gives the
/// gun its double attack, the repair crate (44) restores the base, the empty crate (38) is just gone.
class EnemySupply : public EnemyDrop {
public:
    static constexpr int kEmptyId = 38;
    static constexpr int kPowerId = 43;
    static constexpr int kRepairId = 44;
    /// Seconds a collected crate flies to the gun.
    static constexpr float kCollectSeconds = 1.5f;

    /// Autoreleased; null when init fails.
    static EnemySupply* create(int id);

    void remove() override;
    void restartMove() override {}
    void onDropDone(MapGrid* grid) override;

protected:
    explicit EnemySupply(int id) : EnemyDrop(id) {}
    bool init() override;

private:
    /// Flies to the gun, then leaves the board and runs `arrived`.
    void collect(bool easeIn, void (EnemySupply::*arrived)());
    void onPowerArrived();
    void onRepairArrived();
};
