/*
 * Answers a shot by slowing the enemies around the fort, whichever of them set it off, and pulsing
 * one ring. The ring is built once and reused. In battle it hangs on the board's cover layer, so
 * the destructor has to take it down, while a demo shot puts it on the fort itself.
 */
#include "FortFrozen.h"

#include "Enemy.h"
#include "EnemyBuff.h"
#include "Forts.h"
#include "MapBoard.h"

#include "engine/base/Create.h"

namespace {

constexpr int kRingZ = 99;
// A slow lasts this many ticks of the battle clock.
constexpr int kSlowTicks = 20;
constexpr float kHiddenScale = 0.01f;

} // namespace

FortFrozen* FortFrozen::create(int typeId, int level)
{
    auto* fort = new FortFrozen(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortFrozen::FortFrozen(int typeId, int level) : Fort(typeId, level, false) {}

FortFrozen::~FortFrozen()
{
    // The ring lives on another layer.
    if (ring)
        ring->removeFromParent();
}

void FortFrozen::fire(Enemy*)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    // A higher attack gives a smaller last value: an attack of 30 is passed as 100 - 30 = 70.
    for (Enemy* enemy : enemiesAround(getPosition(), raduis))
        enemy->addBuff(Buff::Slow, kSlowTicks, 1, 100 - getAtk());
    pulseRing(ring, board->coverLayer, barrelCentreOn(board->coverLayer), kRingZ, kHiddenScale);
}

void FortFrozen::demoFire(float)
{
    playFireSound();
    const engine::Size barrel = barrelSize();
    pulseRing(ring, this, {barrel.width / 2, barrel.height / 2}, 0, kHiddenScale);
}

template <>
Fort* Forts::make<FortFrozen>(int typeId, int level)
{
    return FortFrozen::create(typeId, level);
}
