#pragma once

#include "engine/base/Ref.h"

/// Timed effects that forts, shots and skills put on an enemy. The numbers are stored in data and
/// passed around as ints, so they stay fixed.
enum class Buff : int {
    None = 0,
    /// Speed held at `value` percent of the base speed.
    Slow = 1,
    /// `value` damage at the end of each period.
    Hurt = 2,
};

/// One buff on one enemy, counted in battle ticks of 0.1 s.
class EnemyBuff : public engine::Ref {
public:
    /// Autoreleased; the countdown starts at `period`.
    static EnemyBuff* create(Buff kind, int period, int times, int value);

    Buff kind = Buff::None;
    int period = 0;
    int countdown = 0;
    /// Periods left.
    int times = 0;
    int value = 0;

    /// Counts one tick; true when a period has just ended (the countdown has restarted and `times`
    /// has gone down).
    bool tick();

private:
    EnemyBuff(Buff kind, int period, int times, int value);
};
