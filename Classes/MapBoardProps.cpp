#include "MapBoard.h"

#include "BoardView.h"
#include "Gun.h"
#include "UIGlobal.h"

#include "engine/actions/Actions.h"

namespace {

constexpr int kDoubleAtkTicks = 60;
constexpr float kIndicatorScale = 0.72f;
constexpr float kIndicatorPulseScale = 1.14f;
constexpr float kIndicatorPulseSeconds = 0.1f;

} // namespace

void MapBoard::useFullHP()
{
    hp = maxHp;
    if (BoardView* view = UIGlobal::boardView)
        view->RefreshHp(100);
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
