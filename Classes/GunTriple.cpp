/*
 * Sends three bullets from fixed points along the gun's top and lights a brief flash at each. Real
 * and demo shots share one routine and differ in start point and speed.
 */
#include "GunTriple.h"

#include "Bullet.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

#include <array>

namespace {

constexpr std::array<float, 3> kMuzzleXs{23, 44, 64};
constexpr int kArtId = 1;
constexpr int kHitRadius = 5;
constexpr int kSpeed = 1000;
constexpr float kFlashBelowTop = 35;
constexpr float kFlashSeconds = 0.04f;
constexpr const char* kFlashFile = "res/fort_1_fire.png";

} // namespace

GunTriple* GunTriple::create()
{
    auto* gun = new GunTriple();
    return engine::finishCreate(gun, gun->initGun());
}

GunTriple::GunTriple() : Gun(kId) {}

void GunTriple::fire(float)
{
    playFireVoiceByCountdown();
    shoot(false);
}

void GunTriple::demoFire(float)
{
    playFireVoiceByCountdown();
    shoot(true);
}

void GunTriple::shoot(bool demo)
{
    const float h = height();
    // The factor applies to real shots only: 1.2 would raise 1000 to 1200.
    const int speed = demo ? kSpeed : static_cast<int>(getBulletSpeed(2) * kSpeed);
    for (float x : kMuzzleXs) {
        // Each bullet asks for its own jittered angle, so the three need not fly parallel.
        if (Bullet* bullet = Bullet::create(kArtId, shotStart({x, h}, demo), jitteredAngle())) {
            bullet->setScale(getBulletScale(1.3f));
            bullet->setBullet(getAtk(), kHitRadius, speed, xplRaduis);
            launch(bullet, demo);
        }
        // Made apart from the bullet, so a failed bullet still flashes. Anchored at its foot 35
        // below the gun's top, it removes itself after 0.04 s.
        if (engine::Sprite* flash = Res::createEffectSprite(kFlashFile)) {
            flash->setAnchorPoint({0.5f, 0.0f});
            flash->setPosition(x, h - kFlashBelowTop);
            addChild(flash);
            flash->runAction(
                engine::Sequence::create(engine::DelayTime::create(kFlashSeconds), engine::RemoveSelf::create()));
        }
    }
}
