/*
 * Dresses a warplane as a helicopter, with a still body, a shadow set off down and to the right,
 * and a rotor that turns without end. Each shot adds two flashes to the base effect.
 */
#include "EnemyLightCopter.h"

#include "EnemyArt.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

#include <string>

namespace {

constexpr float kRotorStep = 90;
constexpr float kRotorStepSeconds = 0.1f;

} // namespace

EnemyLightCopter* EnemyLightCopter::create(int id)
{
    auto* enemy = new EnemyLightCopter(id);
    return engine::finishCreate(enemy, enemy->init());
}

bool EnemyLightCopter::init()
{
    if (!EnemyWarplane::init())
        return false;
    const std::string stem = EnemyArt::stem(resId);
    body->setSpriteFrame(stem + ".png");
    const engine::Size size = getContentSize();
    shadow = EnemyArt::addFrame(this, stem + "_yz.png", {size.width / 2 + 45, size.height / 2 - 45}, -1);
    // The rotor hangs on the body and so follows its turns; 90 degrees in 0.1 s makes two and a
    // half turns a second.
    if (engine::Sprite* rotor = EnemyArt::addFrame(body.get(), stem + "_peller.png", {60, 70}))
        rotor->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRotorStepSeconds, kRotorStep)));
    return true;
}

void EnemyLightCopter::playFireEffect()
{
    EnemyWarplane::playFireEffect();
    // A body 90 wide gives 40, so the flashes sit at x 41 and 52.
    const float muzzle = body->getContentSize().width * 4 / 9;
    EnemyArt::flash(body.get(), "enemy_1_fire.png", {muzzle + 1, -12});
    EnemyArt::flash(body.get(), "enemy_1_fire.png", {muzzle + 12, -12});
}
