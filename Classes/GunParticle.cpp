/*
 * Fires in two steps: a charge animation plays at the muzzle, and its closing call-back launches
 * the particle. Sound, attack and angle are taken at the launch, so turning the gun during the
 * charge turns the shot too.
 */
#include "GunParticle.h"

#include "GunBulletParticle.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

namespace {

constexpr const char* kChargePrefix = "gun_effect_8_";
constexpr int kArtId = 8;
constexpr int kHitRadius = 45;
constexpr int kSpeed = 1500;
constexpr float kFrameDelay = 0.05f;

} // namespace

GunParticle* GunParticle::create()
{
    auto* gun = new GunParticle();
    return engine::finishCreate(gun, gun->initGun());
}

GunParticle::GunParticle() : Gun(kId) {}

bool GunParticle::initGun()
{
    if (!Gun::initGun())
        return false;
    // Set after the base set-up has succeeded, as it depends on the gun's size.
    muzzle = {width() / 2, height()};
    return true;
}

void GunParticle::fire(float)
{
    // The factor stretches time, not speed: 0.5 makes a frame last 0.025 s and halves the charge.
    startCharge(kFrameDelay * getBulletSpeed(0.5f), false);
}

void GunParticle::demoFire(float)
{
    startCharge(kFrameDelay, true);
}

void GunParticle::startCharge(float secondsPerFrame, bool demo)
{
    const Res::Frames frames = Res::createFramesWithFrameName(kChargePrefix);
    playFramesOnce(frames, muzzle, secondsPerFrame,
                   engine::Sequence::create(engine::CallFunc::create([this, demo] { launch(demo); }),
                                            engine::RemoveSelf::create()));
}

void GunParticle::launch(bool demo)
{
    playFireVoice();
    GunBulletParticle* particle = GunBulletParticle::create(kArtId, shotStart(muzzle, demo), angle);
    if (!particle)
        return;
    particle->setBullet(getAtk(), kHitRadius, kSpeed, 0);
    // The class name is needed, since the one-argument launch here hides the base's.
    Gun::launch(particle, demo);
}
