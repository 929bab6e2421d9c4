/*
 * Counts a buff down in ticks and reports the end of each period.
 */
#include "EnemyBuff.h"

EnemyBuff* EnemyBuff::create(Buff kind, int period, int times, int value)
{
    auto* buff = new EnemyBuff(kind, period, times, value);
    buff->autorelease();
    return buff;
}

EnemyBuff::EnemyBuff(Buff kind_, int period_, int times_, int value_)
    : kind(kind_), period(period_), countdown(period_), times(times_), value(value_)
{
}

bool EnemyBuff::tick()
{
    // With a period of 5 and 3 times, the fifth call returns true and leaves 2; the count itself
    // does not stop at zero.
    if (--countdown > 0)
        return false;
    countdown = period;
    --times;
    return true;
}
