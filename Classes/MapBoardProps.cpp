#include "MapBoard.h"

#include "Enemy.h"
#include "Gun.h"

#include "engine/actions/Actions.h"

#include <algorithm>

namespace {

constexpr int kDoubleAtkTicks = 60;
constexpr float kIndicatorScale = 0.72f;
constexpr float kIndicatorPulseScale = 1.14f;
constexpr float kIndicatorPulseSeconds = 0.1f;
// A row strike: seven circles across the board, one band of rows 150 points high from y 311.
constexpr int kRowStrikeRadius = 75;
constexpr float kRowStrikeStep = 75;
constexpr int kRowStrikeCircles = 7;
constexpr float kRowStrikeHeight = 150;
constexpr float kRowStrikeBottom = 311;

} // namespace

void MapBoard::useFullHP()
{
    hp = maxHp;
}

void MapBoard::beginGunDoubleAtk()
{
    doubleAtkTicks = kDoubleAtkTicks;
    if (doubleAtkEffect || !gun)
        return;
    // Without its picture the indicator is an empty sprite, so the clock still ends the double attack.
    doubleAtkEffect = engine::Sprite::create("res/double_atk.png");
    if (!doubleAtkEffect)
        doubleAtkEffect = engine::Sprite::create();
    // On the gun's holder, over the gun's centre: a gun switched meanwhile does not take it along.
    const engine::Size size = gun->getContentSize();
    doubleAtkEffect->setPosition(gunLayer->convertToNodeSpace(gun->convertToWorldSpace({size.width / 2, size.height / 2})));
    doubleAtkEffect->setScale(kIndicatorScale);
    gunLayer->addChild(doubleAtkEffect.get(), 1);
    doubleAtkEffect->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kIndicatorPulseSeconds, kIndicatorPulseScale),
                              engine::FadeTo::create(kIndicatorPulseSeconds, 127)),
        engine::Spawn::create(engine::ScaleTo::create(kIndicatorPulseSeconds, kIndicatorScale),
                              engine::FadeTo::create(kIndicatorPulseSeconds, 255)))));
    gun->setColor(engine::Color3B::RED);
    // Rescheduled at the doubled rate.
    gun->start();
}

void MapBoard::endGunDoubleAtk()
{
    doubleAtkTicks = 0;
}

void MapBoard::beginAbsDfs()
{
    absDefence = true;
}

void MapBoard::endAbsDfs()
{
    absDefence = false;
}

void MapBoard::useBombHurt(engine::Vec2 point, int radius, int damage)
{
    // Everyone in reach is chosen first: a death may add enemies (cargo, debris) to the list.
    engine::Vector<Enemy*> struck;
    for (Enemy* enemy : enemies)
        if (!enemy->isGone() && enemy->detectCollision(point, radius) && !bombHitEnemies.contains(enemy))
            struck.pushBack(enemy);
    for (Enemy* enemy : struck) {
        bombHitEnemies.pushBack(enemy);
        enemy->hurt(damage);
    }
}

void MapBoard::useBombSlow(engine::Vec2 point, int radius, int period, int value)
{
    for (Enemy* enemy : enemies)
        if (!enemy->isGone() && enemy->detectCollision(point, radius))
            enemy->addBuff(Buff::Slow, period, 1, value);
}

void MapBoard::useBombRow(int row, int damage)
{
    const float y = kRowStrikeHeight * static_cast<float>(row) + kRowStrikeBottom;
    for (int i = 1; i <= kRowStrikeCircles; ++i)
        useBombHurt({kRowStrikeStep * static_cast<float>(i), y}, kRowStrikeRadius, damage);
}

void MapBoard::useBombClear()
{
    bombHitEnemies.clear();
}

void MapBoard::shake(engine::Vec2 offset, float seconds, int times)
{
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(seconds, offset), engine::MoveBy::create(seconds, -offset)),
        static_cast<unsigned>(std::max(times, 1))));
}
