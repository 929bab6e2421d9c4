#include "BulletBase.h"

#include "BoardView.h"
#include "Common.h"
#include "Enemy.h"
#include "MapBoard.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/content/Animate.h"
#include "engine/content/SpriteFrameCache.h"

#include <cmath>

namespace {

constexpr float kFrameDelay = 0.05f;
// Shots are aimed with this value of pi.
constexpr float kRoughPi = 3.14f;

} // namespace

engine::Vec2 BulletBase::endPointFor(engine::Vec2 start, int angle)
{
    const float radians = static_cast<float>(angle) * kRoughPi / 180.0f;
    return start + engine::Vec2(kRange * std::sin(radians), kRange * std::cos(radians));
}

BulletBase::BulletBase(int id_, engine::Vec2 start, engine::Vec2 end, int speed_)
    : id(id_), speed(speed_), startPos(start), endPos(end)
{
}

BulletBase::~BulletBase() = default;

bool BulletBase::initWithFrameName(const std::string& frameName)
{
    return initWithSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void BulletBase::setBullet(int atk_, int hitRadius_, int speed_, int splashRadius_)
{
    atk = atk_;
    hitRadius = hitRadius_;
    speed = speed_;
    splashRadius = splashRadius_;
}

void BulletBase::holdTarget(Enemy* enemy, bool aimAtIt)
{
    if (!enemy)
        return;
    target = enemy;
    if (aimAtIt)
        endPos = enemy->getPos();
}

void BulletBase::joinBoard()
{
    if (MapBoard* board = MapBoard::getInstance()) {
        board->bullets.pushBack(this);
        board->effectLayer->addChild(this);
    }
    setPosition(startPos);
}

void BulletBase::leaveBoard()
{
    // The board's list may hold the last reference; keep the shot to the end of the frame.
    retain();
    autorelease();
    stopAllActions();
    if (MapBoard* board = MapBoard::getInstance())
        board->bullets.eraseObject(this);
    removeFromParent();
}

void BulletBase::leaveParent()
{
    retain();
    autorelease();
    removeFromParent();
}

engine::FiniteTimeAction* BulletBase::flyTo(engine::Vec2 point) const
{
    const float distance = getPosition().distance(point);
    const float seconds = speed > 0 ? distance / static_cast<float>(speed) : 0.0f;
    return engine::MoveTo::create(seconds, point);
}

void BulletBase::hurtTargetAround(int targetPercent, int othersPercent)
{
    if (!target || target->isGone())
        return;
    if (splashRadius <= 0) {
        target->hurt(atk);
        return;
    }
    for (Enemy* enemy : enemiesInSplash())
        enemy->hurt(atk * (enemy == target.get() ? targetPercent : othersPercent) / 100);
}

void BulletBase::hurtAround()
{
    for (Enemy* enemy : enemiesInSplash())
        enemy->hurt(atk);
}

engine::Vector<Enemy*> BulletBase::enemiesInSplash() const
{
    // Collected first: a death may change the board's list.
    engine::Vector<Enemy*> struck;
    if (MapBoard* board = MapBoard::getInstance())
        for (Enemy* enemy : board->enemies)
            if (enemy->detectCollision(getPosition(), splashRadius))
                struck.pushBack(enemy);
    return struck;
}

void BulletBase::explode(float scale, bool onlyInBattle) const
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    const Res::Frames frames = Res::createFramesWithFrameName("effect_die_xpl_");
    if (frames.empty())
        return;
    board->playBombSound();
    if (onlyInBattle && !runningSceneHasTag(BoardView::kSceneTag))
        return;
    engine::Sprite* blast = Res::createSpriteWithFrames(frames);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1);
    blast->setAnchorPoint({0.5f, 0.5f});
    blast->setPosition(getPosition());
    blast->setScale(scale);
    board->effectLayer->addChild(blast);
    blast->runAction(engine::Sequence::create(play, engine::RemoveSelf::create()));
}

void BulletBase::playOnSelfAndVanish(std::string_view prefix, bool leaveList)
{
    auto vanish = [this, leaveList] {
        if (leaveList)
            leaveBoard();
        else
            leaveParent();
    };
    const Res::Frames frames = Res::createFramesWithFrameName(prefix);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1);
    if (!play) {
        vanish();
        return;
    }
    setSpriteFrame(Res::getFirstFrame(frames));
    runAction(engine::Sequence::create(play, engine::CallFunc::create(vanish)));
}
