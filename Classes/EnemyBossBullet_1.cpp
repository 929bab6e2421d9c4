/*
 * A rocket with a looping flame on its body: it is turned by its launch angle while moving off,
 * then turns to face target as the flight there begins.
 */
#include "EnemyBossBullet_1.h"

#include "Common.h"
#include "EnemyArt.h"

#include "engine/base/Create.h"

namespace {

constexpr int kResId = 20;

} // namespace

EnemyBossBullet_1* EnemyBossBullet_1::create(int id)
{
    auto* bullet = new EnemyBossBullet_1(id);
    return engine::finishCreate(bullet, bullet->init());
}

EnemyBossBullet_1::EnemyBossBullet_1(int id) : EnemyBossBullet(id) { resId = kResId; }

bool EnemyBossBullet_1::init()
{
    if (!EnemyBossBullet::init())
        return false;
    engine::Sprite* flame = engine::Sprite::create();
    if (EnemyArt::loopFrames(flame, {}, "bullet_3_effect_")) {
        flame->setAnchorPoint(engine::Vec2(0.5f, 1));
        flame->setPosition(body->getContentSize().width / 2 - 23, 20);
        body->addChild(flame, -1);
    }
    return true;
}

void EnemyBossBullet_1::start()
{
    setRotation(angle + 180);
    launch(kLaunchSeconds);
}

void EnemyBossBullet_1::restartMove()
{
    setRotation(::getAngle(getPosition(), target));
    flyToTarget();
}
