/*
 * Fires four BulletPulse shots at once, one per entry of kDirections, ignoring both the enemy and
 * the fort's angle. fire() and demoFire() share firePulses(): battle passes a start in board
 * space, while a demonstration passes the local muzzle and adds each pulse to the fort before
 * starting it.
 */
#include "FortPulse.h"

#include "BulletPulse.h"
#include "Forts.h"

#include "engine/base/Create.h"

namespace {

constexpr int kPulseArt = 7;
constexpr int kHitRadius = 70;
constexpr int kSpeed = 900;
constexpr float kMuzzleShift = 6;
constexpr int kDirections[] = {0, 90, 180, 270};

} // namespace

FortPulse* FortPulse::create(int typeId, int level)
{
    auto* fort = new FortPulse(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortPulse::FortPulse(int typeId, int level) : Fort(typeId, level, false) {}

void FortPulse::fire(Enemy*)
{
    firePulses(barrelPointToBoard(muzzle()), true);
}

void FortPulse::demoFire(float)
{
    playFireSound();
    firePulses(muzzle(), false);
}

engine::Vec2 FortPulse::muzzle() const
{
    // Sits kMuzzleShift short of the barrel's centre on both axes: a barrel of 80 by 80 gives (34,
    // 34).
    const engine::Size barrel = barrelSize();
    return {barrel.width / 2 - kMuzzleShift, barrel.height / 2 - kMuzzleShift};
}

void FortPulse::firePulses(engine::Vec2 from, bool inBattle)
{
    // Every direction, whatever set the shot off.
    for (int direction : kDirections) {
        BulletPulse* pulse = BulletPulse::create(kPulseArt, from, direction);
        pulse->setBullet(getAtk(), kHitRadius, kSpeed);
        if (inBattle) {
            pulse->start();
        } else {
            addChild(pulse);
            pulse->demoStart();
        }
    }
}

template <>
Fort* Forts::make<FortPulse>(int typeId, int level)
{
    return FortPulse::create(typeId, level);
}
