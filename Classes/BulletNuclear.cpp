#include "BulletNuclear.h"

#include "Common.h"
#include "Enemy.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

#include <string>

namespace {

constexpr int kTargetPercent = 120;
constexpr int kOthersPercent = 80;
constexpr float kBlastScale = 1.2f;
constexpr float kTurnSeconds = 0.1f;
const engine::Vec2 kDemoFlight{20, 75};

} // namespace

BulletNuclear* BulletNuclear::create(int id, int level, engine::Vec2 start, engine::Vec2 end)
{
    auto* shell = new BulletNuclear(id, level, start, end);
    return engine::finishCreate(
        shell, shell->initWithFrameName("bullet_" + std::to_string(id) + "_" + std::to_string(level) + ".png"));
}

BulletNuclear* BulletNuclear::create(int id, int level, engine::Vec2 start, int angle)
{
    return create(id, level, start, endPointFor(start, angle));
}

BulletNuclear::BulletNuclear(int id, int level_, engine::Vec2 start, engine::Vec2 end)
    : BulletBase(id, start, end, 0), level(level_)
{
}

void BulletNuclear::setBullet(int atk_, int hitRadius_, int speed_, int splashRadius_, Enemy* enemy)
{
    setBullet(atk_, hitRadius_, speed_, splashRadius_);
    holdTarget(enemy, true);
}

void BulletNuclear::start()
{
    joinBoard();
    runAction(engine::Sequence::create(engine::MoveBy::create(kRiseSeconds, {0, kRise}),
                                       engine::CallFunc::create([this] { updatePos(0); })));
}

void BulletNuclear::updatePos(float)
{
    // Dead or alive, the shell goes where its target is now.
    if (target)
        endPos = target->getPos();
    flyToEnd(&BulletNuclear::arrive);
}

void BulletNuclear::flyToEnd(void (BulletNuclear::*then)())
{
    startPos = getPosition();
    runAction(engine::Sequence::create(engine::RotateTo::create(kTurnSeconds, getAngle(startPos, endPos)),
        flyTo(endPos), engine::CallFunc::create([this, then] { (this->*then)(); })));
}

void BulletNuclear::arrive()
{
    hit(target.get());
    playOnSelfAndVanish("effect_die_xpl_", true);
}

void BulletNuclear::hit(Enemy*)
{
    hurtTargetAround(kTargetPercent, kOthersPercent);
    explode(kBlastScale, false);
}

void BulletNuclear::demoStart()
{
    setPosition(startPos);
    runAction(
        engine::Sequence::create(engine::MoveBy::create(kRiseSeconds, {0, kRise}), engine::CallFunc::create([this] {
            endPos = getPosition() + kDemoFlight;
            flyToEnd(&BulletNuclear::arriveInDemo);
        })));
}

void BulletNuclear::arriveInDemo()
{
    playOnSelfAndVanish("effect_die_xpl_", false);
}
