#include "BulletElectric.h"

#include "BoardView.h"
#include "Common.h"
#include "Enemy.h"
#include "MapBoard.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/content/Animate.h"

#include <string>

namespace {

constexpr int kTargetPercent = 120;
constexpr int kOthersPercent = 80;
constexpr float kFrameDelay = 0.05f;
constexpr float kDemoDistance = 100;
// The step runs twice: once at once, once a moment later.
constexpr unsigned kStepRepeats = 1;

} // namespace

BulletElectric* BulletElectric::create(int id, engine::Vec2 start, engine::Vec2 end)
{
    auto* bolt = new BulletElectric(id, start, end);
    return engine::finishCreate(bolt, bolt->initWithFrameName("bullet_" + std::to_string(id) + ".png"));
}

BulletElectric* BulletElectric::create(int id, engine::Vec2 start, int angle)
{
    return create(id, start, endPointFor(start, angle));
}

BulletElectric::BulletElectric(int id, engine::Vec2 start, engine::Vec2 end) : BulletBase(id, start, end, 0) {}

void BulletElectric::setBullet(int atk_, int hitRadius_, int speed_, int splashRadius_, Enemy* enemy)
{
    setBullet(atk_, hitRadius_, speed_, splashRadius_);
    holdTarget(enemy, true);
}

std::string BulletElectric::hitPrefix() const
{
    return "fort_hit_" + std::to_string(id) + "_";
}

void BulletElectric::start()
{
    joinBoard();
    setRotation(getAngle(startPos, endPos));
    schedule([this](float dt) { updatePos(dt); }, "updatePos", kStepInterval, kStepRepeats);
}

void BulletElectric::updatePos(float)
{
    stopAllActions();
    startPos = getPosition();
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] { check(); })));
}

void BulletElectric::check()
{
    hit(target.get());
    remove();
}

void BulletElectric::hit(Enemy*)
{
    hurtTargetAround(kTargetPercent, kOthersPercent);
    MapBoard* board = MapBoard::getInstance();
    if (!board || !runningSceneHasTag(BoardView::kSceneTag))
        return;
    const Res::Frames frames = Res::createFramesWithFrameName(hitPrefix());
    engine::Sprite* flash = Res::createSpriteWithFrames(frames);
    if (!flash)
        return;
    flash->setAnchorPoint({0.5f, 0.5f});
    flash->setPosition(getPosition());
    board->effectLayer->addChild(flash);
    flash->runAction(engine::Sequence::create(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1),
                                              engine::RemoveSelf::create()));
}

void BulletElectric::remove()
{
    unschedule("updatePos");
    leaveBoard();
}

void BulletElectric::demoStart()
{
    endPos = startPos + engine::Vec2(0, kDemoDistance);
    setPosition(startPos);
    setRotation(getAngle(startPos, endPos));
    runAction(engine::Sequence::create(flyTo(endPos), engine::CallFunc::create([this] {
                                           playOnSelfAndVanish(hitPrefix(), false);
                                       })));
}
