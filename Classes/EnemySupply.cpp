#include "EnemySupply.h"

#include "BoardView.h"
#include "EnemyArt.h"
#include "MapBoard.h"
#include "UIGlobal.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

#include <string>

namespace {

constexpr float kBurstRise = 200;
constexpr float kBurstScale = 1.5f;
constexpr float kBurstSeconds = 2.0f;

} // namespace

EnemySupply* EnemySupply::create(int id)
{
    auto* enemy = new EnemySupply(id);
    return engine::finishCreate(enemy, enemy->init());
}

bool EnemySupply::init()
{
    if (!EnemyDrop::init())
        return false;
    kind = kSupply;
    isCounted = false;
    const std::string stem = EnemyArt::stem(id);
    if (id == kEmptyId)
        body->setSpriteFrame(stem + ".png");
    else
        body->setTexture("res/" + stem + ".png");
    return true;
}

void EnemySupply::onDropDone(MapGrid*)
{
    if (MapBoard* board = MapBoard::getInstance())
        EnemyArt::reparent(this, board->groundLayer, getLocalZOrder());
}

void EnemySupply::remove()
{
    if (isDead)
        return;
    removeParachute();
    switch (id) {
    case kPowerId:
        isDead = true;
        collect(true, &EnemySupply::onPowerArrived);
        return;
    case kRepairId:
        // The base is whole again at once, before the crate has even reached the gun.
        if (MapBoard* board = MapBoard::getInstance())
            board->useFullHP();
        isDead = true;
        collect(false, &EnemySupply::onRepairArrived);
        return;
    default:
        EnemyDrop::remove();
        // Nothing in it: it simply goes, so a crate shot while falling never holds the wave open.
        removeSelf();
        return;
    }
}

void EnemySupply::collect(bool easeIn, void (EnemySupply::*arrived)())
{
    MapBoard* board = MapBoard::getInstance();
    stopAllActions();
    body->stopAllActions();
    // A crate that came in by a lane has the checks of an enemy; on its way to the gun it must not
    // stop there and open fire.
    unschedule("checkBuff");
    unschedule("checkDistance");
    if (!board || !getParent()) {
        (this->*arrived)();
        return;
    }
    const engine::Vec2 gun = EnemyArt::convert(board->gunLayer, getParent(), board->getGunAtkPos());
    engine::ActionInterval* fly = engine::MoveTo::create(kCollectSeconds, gun);
    if (easeIn)
        fly = engine::EaseExponentialIn::create(fly);
    // Held until it has arrived: the board may let go of dead crates in the meantime.
    engine::RefPtr<EnemySupply> self(this);
    runAction(engine::Sequence::create(fly, engine::CallFunc::create([self, arrived] { (self.get()->*arrived)(); })));
}

void EnemySupply::onPowerArrived()
{
    removeFromParent();
    MapBoard* board = MapBoard::getInstance();
    if (board) {
        engine::Vec2 at = board->getGunAtkPos();
        if (board->gunBase)
            at = EnemyArt::convert(board->gunBase->getParent(), board->effectLayer, board->gunBase->getPosition());
        if (engine::Sprite* burst = EnemyArt::addImage(board->effectLayer, "res/baozou.png", at + engine::Vec2(0, kBurstRise)))
            burst->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::EaseExponentialOut::create(engine::ScaleTo::create(kBurstSeconds, kBurstScale)),
                                      engine::FadeOut::create(kBurstSeconds)),
                engine::RemoveSelf::create()));
        board->beginGunDoubleAtk();
    }
    EnemyDrop::remove();
}

void EnemySupply::onRepairArrived()
{
    removeFromParent();
    if (BoardView* hud = UIGlobal::boardView)
        hud->startHpRefill();
    EnemyDrop::remove();
}
