/*
 * Burns the enemies around the fort on each shot, not just the one that was found, and pulses a
 * ring to show it. The same ring sprite serves later shots too. In battle it belongs to the cover
 * layer rather than the fort, which is why the destructor removes it.
 */
#include "FortHeat.h"

#include "Enemy.h"
#include "EnemyBuff.h"
#include "Forts.h"
#include "MapBoard.h"

#include "engine/base/Create.h"

namespace {

constexpr int kRingZ = 99;
constexpr float kBattleRingScale = 0.4f;
constexpr float kDemoRingScale = 0.01f;

} // namespace

FortHeat* FortHeat::create(int typeId, int level)
{
    auto* fort = new FortHeat(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortHeat::FortHeat(int typeId, int level) : Fort(typeId, level, false) {}

FortHeat::~FortHeat()
{
    // The ring lives on another layer.
    if (ring)
        ring->removeFromParent();
}

void FortHeat::fire(Enemy*)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    for (Enemy* enemy : enemiesAround(getPosition(), raduis))
        enemy->addBuff(Buff::Hurt, 0, 1, getAtk());
    pulseRing(ring, board->coverLayer, barrelCentreOn(board->coverLayer), kRingZ, kBattleRingScale);
}

void FortHeat::demoFire(float)
{
    playFireSound();
    const engine::Size barrel = barrelSize();
    // On the barrel the ring needs no conversion: a barrel of 40 by 60 puts it at (20, 30).
    pulseRing(ring, barrelNode(), {barrel.width / 2, barrel.height / 2}, 0, kDemoRingScale);
}

template <>
Fort* Forts::make<FortHeat>(int typeId, int level)
{
    return FortHeat::create(typeId, level);
}
