#pragma once

#include "Gun.h"

#include "engine/base/Vector.h"

class Enemy;

/// Three homing missiles at the enemies nearest the gun base; it never follows the player's aim.
class GunMissile : public Gun {
public:
    static constexpr int kId = 4;
    static constexpr int kMaxTargets = 3;

    /// Autoreleased; null when init fails.
    static GunMissile* create();

    void fire(float elapsed) override;
    void demoFire(float elapsed) override;

    /// Up to three live enemies of the board, nearest to the gun base first; equal distances keep the
    /// board's order.
    static engine::Vector<Enemy*> chooseTargets();
    /// The target of each of the three missiles: the nearest, the second to last (or the nearest), the
    /// last.
    static engine::Vector<Enemy*> missileTargets(const engine::Vector<Enemy*>& targets);

private:
    GunMissile();
};
