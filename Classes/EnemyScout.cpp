/*
 * Dresses a passer with a still picture and a shadow 75 units to the right of and below its
 * centre; the flight itself comes from the base class.
 */
#include "EnemyScout.h"

#include "EnemyArt.h"

#include "engine/base/Create.h"

#include <string>

EnemyScout* EnemyScout::create(int id)
{
    auto* enemy = new EnemyScout(id);
    return engine::finishCreate(enemy, enemy->init());
}

bool EnemyScout::init()
{
    if (!EnemyPass::init())
        return false;
    const std::string stem = EnemyArt::stem(resId);
    body->setSpriteFrame(stem + ".png");
    const engine::Size size = getContentSize();
    shadow = EnemyArt::addFrame(this, stem + "_yz.png", {size.width / 2 + 75, size.height / 2 - 75}, -1);
    return true;
}
