/*
 * Locks a beam onto one enemy and hurts it on a timer until it is gone or out of range. A shot
 * only builds the beam and its two glows and swaps the search timer for the hit timer; each hit
 * tick checks the target, moves the beam and deals the damage. Losing the target swaps the timers
 * back. The beam and the impact glow live on the board's effect layer and must be removed by hand,
 * while the muzzle glow hangs on the barrel.
 */
#include "FortLaser.h"

#include "Common.h"
#include "Enemy.h"
#include "Forts.h"
#include "MapBoard.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/content/Animate.h"

#include <string>

namespace {

constexpr float kGlowScale = 1.2f;
constexpr float kGlowBeat = 0.1f;
constexpr float kFollowSeconds = 0.1f;
// Enemies around the target take 30 / 500 of the beam's attack.
constexpr int kSplashShare = 30;
constexpr int kSplashDivisor = 500;
constexpr float kDemoImpactAbove = 150;

} // namespace

FortLaser* FortLaser::create(int typeId, int level)
{
    auto* fort = new FortLaser(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortLaser::FortLaser(int typeId, int level) : Fort(typeId, level, false) {}

FortLaser::~FortLaser()
{
    unschedule("hitEnemy");
}

bool FortLaser::init()
{
    // The base builds the barrel, which the idle picture is centred on and attached to.
    if (!Fort::init())
        return false;
    const Res::Frames frames = Res::createFramesWithFrameName("fort_" + std::to_string(typeId) + "_fire_");
    idleSprite = Res::createSpriteWithFrames(frames);
    if (idleSprite) {
        const engine::Size barrel = barrelSize();
        idleSprite->setAnchorPoint({0.5f, 0.5f});
        idleSprite->setPosition(barrel.width / 2, barrel.height / 2);
        barrelNode()->addChild(idleSprite.get());
        idleSprite->runAction(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 0));
    }
    return true;
}

engine::Vec2 FortLaser::muzzle() const
{
    return {barrelSize().width / 2, kMuzzleY};
}

engine::Sprite* FortLaser::makeGlow() const
{
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("fort_" + std::to_string(typeId) + "_hit.png");
    if (!glow)
        return nullptr;
    glow->setAnchorPoint({0.5f, 0.5f});
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kGlowBeat, kGlowScale), engine::ScaleTo::create(kGlowBeat, 1.0f))));
    return glow;
}

engine::Sprite* FortLaser::makeBeam() const
{
    const Res::Frames frames = Res::createFramesWithFrameName("fort_" + std::to_string(typeId) + "_effect_");
    engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
    if (!sprite)
        return nullptr;
    // Anchored at its top edge, the beam keeps that end on the muzzle while it is stretched and
    // turned.
    sprite->setAnchorPoint({0.5f, 1.0f});
    sprite->runAction(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 0));
    return sprite;
}

void FortLaser::aimBeam(engine::Vec2 from, engine::Vec2 to)
{
    if (!beam)
        return;
    // The beam hangs from the muzzle, so it is turned half round towards the target.
    beam->setRotation(getAngle(from, to) - 180);
    const float height = beam->getContentSize().height;
    if (height > 0)
        beam->setScaleY(from.distance(to) / height);
}

void FortLaser::fire(Enemy* enemy)
{
    MapBoard* board = MapBoard::getInstance();
    if (enemy->isGone() || !board)
        return;
    target = enemy;
    muzzleGlow = makeGlow();
    if (muzzleGlow) {
        muzzleGlow->setPosition(muzzle());
        barrelNode()->addChild(muzzleGlow.get());
    }
    const engine::Vec2 at = enemy->getPos();
    impactGlow = makeGlow();
    if (impactGlow) {
        impactGlow->setPosition(at);
        board->effectLayer->addChild(impactGlow.get());
    }
    const engine::Vec2 from = barrelPointToBoard(muzzle());
    beam = makeBeam();
    if (beam) {
        beam->setPosition(from);
        board->effectLayer->addChild(beam.get());
    }
    angle = static_cast<int>(getAngle(from, at));
    aimBeam(from, at);
    // The search has to stop while the beam is locked, or it would fire again and replace the
    // sprites still on the board.
    unschedule("findEnemy");
    // No damage is dealt in this method; it comes with the timer. A rate of 120 shots a minute
    // gives 1 / (120 / 60) = 0.5 seconds between hits.
    schedule([this](float dt) { hitEnemy(dt); }, "hitEnemy", 1.0f / (static_cast<float>(freq) / 60.0f));
}

void FortLaser::hitEnemy(float)
{
    // The range is measured from the fort, not from the muzzle, and is checked before any damage,
    // so an enemy that has walked out takes no further hit.
    if (!target || target->isGone() || !target->detectCollision(getPosition(), raduis)) {
        releaseTarget();
        return;
    }
    // The hit may remove the enemy, and it is compared against the neighbours afterwards. Its
    // position is copied before the hit for the same reason, as the centre of the splash.
    engine::RefPtr<Enemy> held = target;
    const engine::Vec2 from = barrelPointToBoard(muzzle());
    const engine::Vec2 at = held->getPos();
    angle = static_cast<int>(getAngle(from, at));
    if (impactGlow)
        impactGlow->runAction(engine::MoveTo::create(kFollowSeconds, at));
    if (beam) {
        const float height = beam->getContentSize().height;
        const float stretch = height > 0 ? from.distance(at) / height : beam->getScaleY();
        // The beam glides to its new length and angle in 0.1 seconds. At 540 shots a minute the
        // hits are about 0.111 seconds apart, so one glide ends before the next begins.
        beam->runAction(engine::Spawn::create(engine::ScaleTo::create(kFollowSeconds, 1.0f, stretch),
                                              engine::RotateTo::create(kFollowSeconds, getAngle(from, at) - 180)));
    }
    const int atk = getAtk();
    held->hurt(atk);
    for (Enemy* enemy : enemiesAround(at, xplRaduis))
        if (enemy != held.get())
            enemy->hurt(atk * kSplashShare / kSplashDivisor);
}

void FortLaser::releaseTarget()
{
    if (muzzleGlow)
        muzzleGlow->removeFromParent();
    muzzleGlow = nullptr;
    dropBeam();
    target = nullptr;
    // The search resumes with the same rhythm, so the fort can lock onto another enemy.
    scheduleSearch();
    unschedule("hitEnemy");
}

void FortLaser::dropBeam()
{
    if (beam)
        beam->removeFromParent();
    if (impactGlow)
        impactGlow->removeFromParent();
    beam = nullptr;
    impactGlow = nullptr;
}

void FortLaser::remove()
{
    // The fort must outlive its own removal from the board. The beam and the hit timer go first,
    // as the base knows nothing of them.
    engine::RefPtr<Fort> self(this);
    dropBeam();
    target = nullptr;
    unschedule("hitEnemy");
    Fort::remove();
}

void FortLaser::demoFire(float)
{
    // The picture keeps animating by itself after the first shot.
    if (muzzleGlow || beam)
        return;
    playFireSound();
    const engine::Size barrel = barrelSize();
    const engine::Vec2 from = muzzle();
    // The pretend target stands 150 points above the barrel's centre: a barrel of 40 by 60 puts it
    // at (20, 180).
    const engine::Vec2 at{barrel.width / 2, barrel.height / 2 + kDemoImpactAbove};
    muzzleGlow = makeGlow();
    if (muzzleGlow) {
        muzzleGlow->setPosition(from);
        barrelNode()->addChild(muzzleGlow.get());
    }
    impactGlow = makeGlow();
    if (impactGlow) {
        impactGlow->setPosition(at);
        // The higher order keeps the glow in front of the beam, which is added after it.
        barrelNode()->addChild(impactGlow.get(), 1);
    }
    beam = makeBeam();
    if (beam) {
        beam->setPosition(from);
        barrelNode()->addChild(beam.get());
    }
    aimBeam(from, at);
}

template <>
Fort* Forts::make<FortLaser>(int typeId, int level)
{
    return FortLaser::create(typeId, level);
}
