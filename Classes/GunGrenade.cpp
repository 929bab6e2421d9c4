/*
 * Fires one grenade from the top centre of the gun and plays a short blast there. Real and demo
 * shots share one routine, whose flag picks the start point, the radii and the blast's size.
 */
#include "GunGrenade.h"

#include "GunBulletGrenade.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

namespace {

constexpr int kArtId = 4;
constexpr int kHitRadius = 40;
constexpr int kDemoHitRadius = 15;
constexpr int kSpeed = 2000;
constexpr float kBlastAbove = 15;
constexpr float kBlastScale = 0.7f;
constexpr float kFrameDelay = 0.05f;

} // namespace

GunGrenade* GunGrenade::create()
{
    auto* gun = new GunGrenade();
    return engine::finishCreate(gun, gun->initGun());
}

GunGrenade::GunGrenade() : Gun(kId) {}

void GunGrenade::fire(float)
{
    shoot(false);
}

void GunGrenade::demoFire(float)
{
    shoot(true);
}

void GunGrenade::shoot(bool demo)
{
    playFireVoice();
    const engine::Vec2 muzzle{width() / 2, height()};
    if (GunBulletGrenade* grenade = GunBulletGrenade::create(kArtId, shotStart(muzzle, demo), angle)) {
        grenade->setScale(getBulletScale(1.3f));
        // The demo passes its radii unscaled. A real shot multiplies both by upgrade factors and
        // the casts drop the fraction: a factor of 1.5 turns the hit radius of 40 into 60.
        if (demo)
            grenade->setBullet(getAtk(), kDemoHitRadius, kSpeed, xplRaduis);
        else
            grenade->setBullet(getAtk(), static_cast<int>(getBulletRaduis(3) * kHitRadius), kSpeed,
                               static_cast<int>(static_cast<float>(xplRaduis) * getBulletRaduis(2)));
        launch(grenade, demo);
    }
    // The blast does not depend on the grenade, so it still plays when none could be made.
    const Res::Frames frames = Res::createFramesWithPList(kBlastSheet, "effect_die_xpl_");
    if (engine::Sprite* blast =
            playFramesOnce(frames, muzzle + engine::Vec2(0, kBlastAbove), kFrameDelay, engine::RemoveSelf::create()))
        blast->setScale(kBlastScale * (demo ? 1.0f : getBulletScale(1.3f)));
}
