/*
 * Runs each shot through charge(), which plays the barrel's charge frames on chargeSprite and
 * calls back once they are done: launch() in battle, launchInDemo() on the upgrade screens. fire()
 * stores the enemy in target, and launch() passes it to the shell and clears it. Both launches
 * then play a one-off flash over the barrel. The charge sprite is made once in init() and reused
 * from shot to shot.
 */
#include "FortNuclear.h"

#include "BulletNuclear.h"
#include "Enemy.h"
#include "Forts.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/content/Animate.h"

#include <string>

namespace {

constexpr int kHitRadius = 5;
constexpr int kSpeed = 1000;
constexpr float kMuzzleBelowTop = 40;
constexpr float kLaunchDelay = 0.2f;
constexpr float kCoolDown = 0.5f;
constexpr int kDemoShellLevel = 3;
constexpr int kChargeZ = 1;
constexpr int kPartZ = 2;
constexpr int kFlashZ = 2;
constexpr int kDemoShellZ = 3;

} // namespace

FortNuclear* FortNuclear::create(int typeId, int level)
{
    auto* fort = new FortNuclear(typeId, level);
    return engine::finishCreate(fort, fort->init());
}

FortNuclear::FortNuclear(int typeId, int level) : Fort(typeId, level, false) {}

bool FortNuclear::init()
{
    if (!Fort::init())
        return false;
    chargeSprite = Res::createSpriteWithFrames(Res::createFramesWithFrameName(chargePrefix()));
    // Missing frames are no reason to fail init(); chargeSprite then stays null and charge() turns
    // every shot away.
    if (chargeSprite) {
        chargeSprite->setAnchorPoint({0.5f, 0.5f});
        chargeSprite->setPosition(barrelCentre());
        barrelNode()->addChild(chargeSprite, kChargeZ);
    }
    return true;
}

std::string FortNuclear::chargePrefix() const
{
    return "fort_" + std::to_string(typeId) + "_d";
}

engine::Vec2 FortNuclear::muzzle() const
{
    // A barrel 60 wide and 140 high gives (30, 100), in the barrel's own space.
    const engine::Size barrel = barrelSize();
    return {barrel.width / 2, barrel.height - kMuzzleBelowTop};
}

engine::Vec2 FortNuclear::barrelCentre() const
{
    const engine::Size barrel = barrelSize();
    return {barrel.width / 2, barrel.height / 2};
}

void FortNuclear::fire(Enemy* enemy)
{
    if (enemy->isGone())
        return;
    // Keeps the enemy alive while the charge runs; it may die before launch() reads it.
    target = enemy;
    charge([this] { launch(); });
}

void FortNuclear::demoFire(float)
{
    playFireSound();
    charge([this] { launchInDemo(); });
}

// The shell leaves after one pass of the frames plus kLaunchDelay, 0.2 s; the barrel stays charged
// for kCoolDown, 0.5 s, before the frames run back. On the early return `then` is dropped and no
// shell is made.
void FortNuclear::charge(std::function<void()> then)
{
    const Res::Frames frames = Res::createFramesWithFrameName(chargePrefix());
    if (frames.empty() || !chargeSprite)
        return;
    Res::Frames backwards;
    for (auto it = frames.items().rbegin(); it != frames.items().rend(); ++it)
        backwards.pushBack(*it);
    // A shot asked for while a charge runs starts a second charge alongside.
    chargeSprite->runAction(engine::Sequence::create(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1),
                                                     engine::DelayTime::create(kLaunchDelay),
                                                     engine::CallFunc::create(std::move(then)),
                                                     engine::DelayTime::create(kCoolDown),
                                                     Res::createAnimateWithFrames(backwards, nullptr, kFrameDelay, 1)));
}

void FortNuclear::launch()
{
    BulletNuclear* shell = BulletNuclear::create(kShellArt, level, barrelPointToBoard(muzzle()), angle);
    shell->setBullet(getAtk(), kHitRadius, kSpeed, xplRaduis, target.get());
    shell->start();
    // The shell holds the target from here on.
    target = nullptr;
    showLaunchFlash();
}

void FortNuclear::launchInDemo()
{
    // The upgrade screens always show the strongest shell.
    BulletNuclear* shell = BulletNuclear::create(kShellArt, kDemoShellLevel, muzzle(), angle);
    // As a child of the barrel node the shell starts at muzzle() unconverted, whereas launch()
    // needs the point in board space.
    barrelNode()->addChild(shell, kDemoShellZ);
    shell->setBullet(getAtk(), kHitRadius, kSpeed, xplRaduis, nullptr);
    shell->demoStart();
    showLaunchFlash();
}

void FortNuclear::showLaunchFlash()
{
    const Res::Frames frames = Res::createFramesWithPList("res/effect_die_xpl.plist", "effect_die_xpl_");
    engine::Sprite* flash = Res::createSpriteWithFrames(frames);
    if (!flash)
        return;
    flash->setAnchorPoint({0.5f, 0.5f});
    flash->setPosition(barrelCentre());
    barrelNode()->addChild(flash, kFlashZ);
    // The flash removes itself after one pass, so nothing has to keep a pointer to it.
    flash->runAction(engine::Sequence::create(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1),
                                              engine::RemoveSelf::create()));
}

void FortNuclear::upgrade()
{
    const int before = level;
    Fort::upgrade();
    // The part is added only on the step that reaches kMaxLevel. A call that leaves the level
    // there unchanged must not hang a second part on the barrel.
    if (level == before || level != kMaxLevel)
        return;
    if (engine::Sprite* part
        = engine::Sprite::createWithSpriteFrameName("fort_" + std::to_string(typeId) + "_3_part.png")) {
        part->setAnchorPoint({0.5f, 0.5f});
        part->setPosition(barrelCentre());
        barrelNode()->addChild(part, kPartZ);
    }
}

template <>
Fort* Forts::make<FortNuclear>(int typeId, int level)
{
    return FortNuclear::create(typeId, level);
}
