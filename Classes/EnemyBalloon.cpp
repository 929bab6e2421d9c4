/*
 * Turns the warplane base into an airship with its own picture, shadow and looping flames, and
 * gives it a timed rocket launch. init dresses the node; start lets the base class enter the board
 * first and then sets a repeating timer whose callback, fire, makes, places and starts one rocket.
 */
#include "EnemyBalloon.h"

#include "EnemyArt.h"
#include "EnemyBossBullet.h"
#include "Enemys.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace {

constexpr int kTwinEngineId = 19;
constexpr float kFlameScale = 3;
const engine::Vec2 kRocketLaunch{-70, 40};

} // namespace

EnemyBalloon* EnemyBalloon::create(int id)
{
    auto* enemy = new EnemyBalloon(id);
    return engine::finishCreate(enemy, enemy->init());
}

bool EnemyBalloon::init()
{
    if (!EnemyWarplane::init())
        return false;
    const std::string stem = EnemyArt::stem(resId);
    body->setSpriteFrame(stem + ".png");
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    shadow = EnemyArt::addFrame(this, stem + "_yz.png", centre + engine::Vec2(63, -63), -1);
    addFlame(centre + engine::Vec2(0, 85));
    if (id == kTwinEngineId) {
        addFlame(centre + engine::Vec2(58, 40));
        addFlame(centre + engine::Vec2(-58, 40));
    }
    return true;
}

void EnemyBalloon::addFlame(engine::Vec2 position)
{
    engine::Sprite* flame = engine::Sprite::create();
    if (!EnemyArt::loopFrames(flame, {}, "bullet_3_effect_"))
        return;
    flame->setPosition(position);
    flame->setRotation(180);
    flame->setScale(kFlameScale);
    addChild(flame, -1);
}

void EnemyBalloon::start(int gridIndex, Direction dir)
{
    EnemyWarplane::start(gridIndex, dir);
    // Without a parent the airship is not on the board, and a freq of 0 would divide by zero
    // below.
    if (!getParent() || freq <= 0)
        return;
    // freq counts rockets per minute: 12 gives one every 5 seconds after the first.
    schedule([this](float dt) { fire(dt); }, "fire", 60.0f / static_cast<float>(freq),
             engine::REPEAT_FOREVER, kFirstRocketDelay);
}

void EnemyBalloon::fire(float)
{
    engine::RefPtr<Enemy> made(Enemys::createBullet(kRocketId));
    auto* rocket = dynamic_cast<EnemyBossBullet*>(made.get());
    if (!rocket)
        return;
    // Must come before start, which sets off from the stored offset, point and angle.
    rocket->setBullet(kRocketLaunch, getPosition(), 0);
    rocket->start();
}
