/*
 * Makes empty autoreleased waves; the caller fills in the teams afterwards.
 */
#include "SysEnemyWave.h"

SysEnemyWave* SysEnemyWave::create()
{
    auto* wave = new SysEnemyWave();
    wave->autorelease();
    return wave;
}
