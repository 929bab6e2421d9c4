#include "BulletMissile.h"

#include "Common.h"
#include "Enemy.h"
#include "Res.h"
#include "SoundMgr.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/content/Animate.h"
#include "engine/content/SpriteFrameCache.h"

#include <cmath>
#include <string>

namespace {

constexpr int kTargetPercent = 100;
constexpr int kOthersPercent = 30;
constexpr float kFrameDelay = 0.05f;
constexpr float kDemoDistance = 100;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr const char* kExhaustSheet = "guns.plist";
constexpr int kUpgradeSceneTag = 4;

} // namespace

BulletMissile* BulletMissile::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* missile = new BulletMissile(id, start, end);
    return engine::finishCreate(missile,
                                        missile->initWithFrameName("bullet_" + std::to_string(id) + ".png"));
}

BulletMissile* BulletMissile::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

BulletMissile::BulletMissile(int id, engine::Vec2 start, engine::Vec2 end)
    : BulletBase(id, start, end, kSpeed), heading(getAngle(start, end))
{
}

void BulletMissile::setBullet(int atk_, int hitRadius_, int speed_, int splashRadius_, Enemy* enemy)
{
    setBullet(atk_, hitRadius_, speed_, splashRadius_);
    holdTarget(enemy, false);
}

void BulletMissile::start()
{
    joinBoard();
    setRotation(getAngle(startPos, endPos));
    schedule([this](float dt) { updatePos(dt); }, "updatePos", kStepInterval);
    addExhaust();
}

void BulletMissile::addExhaust()
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->isSpriteFramesWithFileLoaded(kExhaustSheet))
        cache->addSpriteFramesWithFile(kExhaustSheet);
    const Res::Frames frames = Res::createFramesWithFrameName("bullet_" + std::to_string(id) + "_effect_");
    engine::Sprite* exhaust = Res::createSpriteWithFrames(frames);
    if (!exhaust)
        return;
    exhaust->setAnchorPoint({0.5f, 1.0f});
    exhaust->setPosition(getContentSize().width * 0.5f - 1, 20);
    addChild(exhaust, -1);
    exhaust->runAction(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 0));
}

void BulletMissile::updatePos(float elapsed)
{
    stopAllActions();
    startPos = getPosition();
    if (target && !target->isGone())
        endPos = target->getPos();
    // Plain subtraction: the angles run from -270 to 90, so a turn may go the long way round.
    const float desired = getAngle(getPosition(), endPos);
    const float difference = desired - heading;
    if (difference > kMaxTurn)
        heading += kMaxTurn;
    else if (difference < -kMaxTurn)
        heading -= kMaxTurn;
    else
        heading = desired;
    setRotation(heading);
    const float step = static_cast<float>(speed) * elapsed;
    const float radians = heading * kDegreesToRadians;
    const engine::Vec2 next = getPosition() + engine::Vec2(step * std::sin(radians), step * std::cos(radians));
    runAction(engine::Sequence::create(engine::MoveTo::create(elapsed * 0.5f, next), engine::CallFunc::create([this] {
                                           if (hasArrived()) {
                                               hit(target.get());
                                               remove();
                                           }
                                       })));
    check();
}

bool BulletMissile::hasArrived() const
{
    return startPos.distance(endPos) < kArrivalDistance;
}

void BulletMissile::check()
{
    if ((target && target->detectCollision(getPosition(), hitRadius)) || hasArrived()) {
        hit(target.get());
        remove();
        return;
    }
    if (getPositionX() < 0 || getPositionY() < 0)
        remove();
}

void BulletMissile::hit(Enemy*)
{
    hurtTargetAround(kTargetPercent, kOthersPercent);
    explode(1.0f, true);
}

void BulletMissile::remove()
{
    unschedule("updatePos");
    leaveBoard();
}

void BulletMissile::demoStart()
{
    endPos = startPos + engine::Vec2(0, kDemoDistance);
    setPosition(startPos);
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] {
                                           if (runningSceneHasTag(kUpgradeSceneTag))
                                               SoundMgr::getInstance()->playSound(SoundBomb, false);
                                           playOnSelfAndVanish("effect_die_xpl_", false);
                                       })));
}
