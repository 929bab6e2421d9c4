/*
 * Launches one wave from the top centre of the gun, real and demo shots sharing one routine; when
 * no wave can be made, only the sound is left.
 */
#include "GunSonic.h"

#include "GunBulletSonic.h"

#include "engine/base/Create.h"

namespace {

constexpr int kArtId = 5;
constexpr int kHitRadius = 55;
constexpr int kSpeed = 1500;

} // namespace

GunSonic* GunSonic::create()
{
    auto* gun = new GunSonic();
    return engine::finishCreate(gun, gun->initGun());
}

GunSonic::GunSonic() : Gun(kId) {}

void GunSonic::fire(float)
{
    shoot(false);
}

void GunSonic::demoFire(float)
{
    shoot(true);
}

void GunSonic::shoot(bool demo)
{
    playFireVoice();
    GunBulletSonic* wave = GunBulletSonic::create(kArtId, shotStart({width() / 2, height()}, demo), angle);
    if (!wave)
        return;
    wave->setScale(getBulletScale(1.3f));
    // A speed factor of 1.5 gives a real wave 2250; the demo stays at 1500.
    wave->setBullet(getAtk(), kHitRadius, demo ? kSpeed : static_cast<int>(getBulletSpeed(2) * kSpeed), 0);
    launch(wave, demo);
}
