/*
 * Runs a boss from entry to wreck. start locks the board, lets the concrete kind add its parts and
 * sends the boss towards target; the parts carry the hit points, so total and maxHp are sums over
 * them. Reaching target loses the battle in onMoveDone. Losing the last part in removePart leads
 * instead through remove, the bursts, Crash and finishCrash. Both ways end in removeSelf, which
 * gives back the board's lock. The burst and blast callbacks hold a reference to the boss, so it
 * lives until they have run.
 */
#include "EnemyBoss.h"

#include "BattleTrace.h"
#include "Common.h"
#include "EnemyArt.h"
#include "EnemyBossPart.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Animate.h"
#include "engine/content/LayerColor.h"
#include "engine/content/ProgressTimer.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

constexpr float kFrameDelay = 0.05f;
constexpr float kEntryHeight = 150;
constexpr float kCentreX = 300;
constexpr float kFlashSeconds = 0.08f;
constexpr float kRingScale = 6.24f;
constexpr float kCrashScale = 3.4f;
const engine::Vec2 kCoinGoal{300, 161};
// Five launch offsets 45 degrees apart over the lower half circle, all about 145 long (102 * sqrt
// 2 is 144).
const engine::Vec2 kFan[] = {{145, 0}, {-145, 0}, {102, -102}, {-102, -102}, {0, -145}};
const char* const kDebris[] = {"boss_debris_2.png", "boss_debris_1.png", "boss_debris_3.png"};

Res::Frames explosionFrames() { return Res::createFramesWithPList("res/effect_die_xpl.plist", "effect_die_xpl_"); }

} // namespace

EnemyBoss::EnemyBoss(int id, int artId) : Enemy(id)
{
    resId = artId;
    isAir = true;
    kind = kBoss;
}

EnemyBoss::~EnemyBoss()
{
    // The parts may outlive the boss in the board's enemy list, so their way back to it is cut
    // here.
    for (EnemyBossPart* part : parts)
        part->forgetBoss();
}

bool EnemyBoss::init()
{
    if (!Enemy::init())
        return false;
    // The boss's hit points are what its parts bring.
    maxHp = 0;
    total = 0;
    return true;
}

// Art id 21 loads res/enemy_21.png and res/enemy_21_yz.png; a distance of 45 puts the shadow 45
// right of and 45 below the centre, behind the body.
void EnemyBoss::buildArt(float shadowDistance)
{
    const std::string file = "res/" + EnemyArt::stem(resId);
    body->setTexture(file + ".png");
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    shadow = EnemyArt::addImage(this, file + "_yz.png", centre + engine::Vec2(shadowDistance, -shadowDistance), -1);
}

void EnemyBoss::addParts(std::initializer_list<PartSpec> specs)
{
    std::size_t index = 0;
    for (const PartSpec& spec : specs) {
        EnemyBossPart* part = EnemyBossPart::create(this, spec.position, spec.bulletId, id);
        if (!part)
            continue;
        if (spec.fan)
            for (const engine::Vec2& launch : kFan)
                part->setBulletAttri(launch, 0);
        else
            part->setBulletAttri(spec.offset, spec.angle);
        // Parts from the third on share the last picture: five parts get debris 2, 1, 3, 3, 3.
        part->setBrokenRes(kDebris[std::min(index, std::size(kDebris) - 1)]);
        ++index;
        addPart(part);
    }
}

// Loading the parts here and not in init keeps them off the board's enemy list until the boss
// itself enters. restartMove comes last, as it needs the target, the position and the speeds of
// the parts.
void EnemyBoss::start(int, Direction)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board || getParent())
        return;
    board->setLock();
    holdsLock = true;
    BattleTrace::spawn(this, -1);
    const engine::Vec2 from(kCentreX, MapGrid::centreOf(0).y + kEntryHeight);
    target = from - engine::Vec2(0, kDescent);
    loadParts();
    setPosition(from);
    board->airLayer->addChild(this);
    restartMove();
}

// The part goes on the board's list as an enemy of its own and becomes a child so that it moves
// along. Its hp is added to total and maxHp alike, so the two stay equal until the first damage.
void EnemyBoss::addPart(EnemyBossPart* part)
{
    if (MapBoard* board = MapBoard::getInstance())
        board->enemies.pushBack(part);
    BattleTrace::spawn(part, -1);
    parts.pushBack(part);
    addChild(part, 1);
    total += part->hp;
    maxHp += part->hp;
    part->attack();
    part->scheduleOnce([part](float) { part->setAim(); }, "setAim", EnemyBossPart::kAimDelay);
}

void EnemyBoss::removePart(EnemyBossPart* part)
{
    engine::RefPtr<EnemyBossPart> keep(part);
    parts.eraseObject(part);
    part->forgetBoss();
    part->removeFromParent();
    if (parts.empty())
        remove();
}

void EnemyBoss::takePartDamage(int damage)
{
    total -= damage;
    if (hpBarBg)
        hpBarBg->setVisible(true);
    // Parts with 300 hit points in all that lose 75 leave total at 225 and the bar at 75 percent;
    // the maxHp test avoids dividing by zero.
    if (hpBar && maxHp > 0)
        hpBar->setPercentage(static_cast<float>(total) / static_cast<float>(maxHp) * 100);
}

void EnemyBoss::hurt()
{
    // The zero-second tints switch the colour at once, with the red held for kFlashSeconds. They
    // run on body, so they are separate from the descent, which runs on the boss node and is
    // stopped and started by restartMove.
    body->runAction(engine::Sequence::create(engine::TintTo::create(0, engine::Color3B::RED),
                                             engine::DelayTime::create(kFlashSeconds),
                                             engine::TintTo::create(0, engine::Color3B::WHITE)));
}

// The boss flies at the lowest speed among itself and its parts: with 600 units left and speeds of
// 60 and 40, the rest takes 15 seconds. The distance is measured from the current position, so a
// call in mid-flight carries on from there at the new pace.
void EnemyBoss::restartMove()
{
    const engine::Vec2 delta = target - getPosition();
    const float distance = std::hypot(delta.x, delta.y);
    if (distance <= 0 || isDead)
        return;
    stopAllActions();
    int slowest = speed;
    for (EnemyBossPart* part : parts)
        slowest = std::min(slowest, part->speed);
    // The old move is already stopped at this point, so a speed of 0 leaves the boss hanging still
    // until the next call.
    if (slowest <= 0)
        return;
    runAction(engine::Sequence::create(engine::MoveTo::create(distance / static_cast<float>(slowest), target),
                                       engine::CallFunc::create([this] { onMoveDone(); })));
}

void EnemyBoss::onMoveDone()
{
    engine::RefPtr<EnemyBoss> keep(this);
    if (MapBoard* board = MapBoard::getInstance())
        board->showGameOver(false);
    removeSelf();
}

void EnemyBoss::removeSelf()
{
    // The layer may hold the last reference, and the lock is let go after leaving it.
    engine::RefPtr<EnemyBoss> keep(this);
    // Parts still flying with it go too: nothing may aim at them any more.
    for (EnemyBossPart* part : parts) {
        part->isDead = true;
        part->forgetBoss();
    }
    removeFromParent();
    MapBoard* board = MapBoard::getInstance();
    // The flag is cleared below, so a second call does not give back a lock the boss no longer
    // holds.
    if (holdsLock && board)
        board->unLock();
    holdsLock = false;
}

engine::Vec2 EnemyBoss::positionOn(const engine::Node* layer) const
{
    return EnemyArt::convert(getParent(), layer, getPosition());
}

void EnemyBoss::remove()
{
    if (isDead)
        return;
    // Held for the whole removal: without explosion frames the wreck leaves the board within this call.
    engine::RefPtr<EnemyBoss> self(this);
    Enemy::remove();
    burstCount = 0;
    burst.clear();
    MapBoard* board = MapBoard::getInstance();
    const Res::Frames frames = explosionFrames();
    // Without a board or explosion frames no burst callback would ever come, so the crash is
    // started directly.
    if (!board || frames.empty()) {
        setVisible(false);
        Crash();
        return;
    }
    const engine::Vec2 at = positionOn(board->effectLayer);
    // Each burst lies up to 100 units from the boss on either axis and starts after a drawn number
    // of tenths of a second: 7 waits 0.7 seconds.
    for (int i = 0; i < kBursts; ++i) {
        engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // One draw per statement: the order of two draws in one call would be the compiler's choice.
        const auto dx = static_cast<float>(::random(0, 200) - 100);
        const auto dy = static_cast<float>(::random(0, 200) - 100);
        sprite->setPosition(at + engine::Vec2(dx, dy));
        board->effectLayer->addChild(sprite);
        burst.pushBack(sprite);
        sprite->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(::random(0, 10)) / 10),
            Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1),
            engine::CallFunc::create([self] { self->onBurstDone(); }), engine::RemoveSelf::create()));
    }
}

void EnemyBoss::onBurstDone()
{
    // remove starts kBursts sprites and each reports once, so the eighth report moves on to Crash.
    if (++burstCount < kBursts)
        return;
    setVisible(false);
    Crash();
}

// The effects go on the effect layer, so they play on after the boss has left the board. The boss
// stays, hidden, until the blast has played; without frames for the blast it leaves at once.
void EnemyBoss::Crash()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board) {
        finishCrash();
        return;
    }
    engine::Node* effects = board->effectLayer;
    const engine::Vec2 at = positionOn(effects);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B{255, 255, 255, 255}, screen.width, screen.height);
    white->setPosition(-20, 20);
    effects->addChild(white);
    white->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::FadeOut::create(0.08f),
                                              engine::RemoveSelf::create()));
    if (engine::Sprite* ring = EnemyArt::addFrame(effects, "circle.png", at))
        ring->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(1.0f), engine::ScaleTo::create(1.0f, kRingScale)),
            engine::RemoveSelf::create()));
    if (engine::Sprite* flat = EnemyArt::addFrame(effects, "circle.png", at)) {
        // ScaleBy multiplies, so the half-height circle stays flat and grows from 1 by 0.5 to 6.24
        // by 3.12; ScaleTo would make it round.
        flat->setScaleY(0.5f);
        flat->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleBy::create(0.5f, kRingScale),
                                  engine::RotateTo::create(0.5f, 30)),
            engine::RemoveSelf::create()));
    }
    addGoldEffect();
    const Res::Frames frames = explosionFrames();
    engine::Sprite* blast = Res::createSpriteWithFrames(frames);
    if (!blast) {
        finishCrash();
        return;
    }
    blast->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    blast->setPosition(at);
    blast->setScale(kCrashScale);
    effects->addChild(blast);
    engine::RefPtr<EnemyBoss> self(this);
    blast->runAction(engine::Sequence::create(Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1),
                                              engine::CallFunc::create([self] { self->finishCrash(); }),
                                              engine::RemoveSelf::create()));
}

void EnemyBoss::finishCrash()
{
    isDead = true;
    removeSelf();
}

void EnemyBoss::addGoldEffect()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    const engine::Vec2 at = positionOn(board->effectLayer);
    // Counts on through all three diamonds, so their coins leave one after another: 0 to 12, 13 to
    // 25 and 26 to 38.
    int order = 0;
    showerDiamond(at + engine::Vec2(-100, 140), order);
    showerDiamond(at + engine::Vec2(100, 140), order);
    showerDiamond(at, order);
}

void EnemyBoss::showerDiamond(engine::Vec2 top, int& order)
{
    static constexpr int kRowCoins[] = {1, 3, 5, 3, 1};
    constexpr float kStep = 40;
    constexpr int kSpins = 5;
    MapBoard* board = MapBoard::getInstance();
    for (std::size_t row = 0; row < std::size(kRowCoins); ++row) {
        for (int i = 0; i < kRowCoins[row]; ++i, ++order) {
            engine::Sprite* coin = engine::Sprite::create("pop/effect_gold.png");
            if (!coin)
                return;
            // Centres the row on top.x: five coins stand at -80, -40, 0, 40 and 80 from it, a
            // single one at 0.
            const float x = top.x + (static_cast<float>(i) - static_cast<float>(kRowCoins[row] - 1) / 2) * kStep;
            coin->setScaleY(0.5f);
            coin->setPosition(x, top.y - kStep * static_cast<float>(row));
            board->effectLayer->addChild(coin, 10);
            coins.pushBack(coin);
            auto* spin = engine::Sequence::create(engine::ScaleTo::create(0.25f, 0.24f, 0.5f),
                                                  engine::ScaleTo::create(0.25f, 1, 0.5f));
            auto* drop = engine::Sequence::create(engine::MoveBy::create(0.1f, engine::Vec2(0, -20)),
                                                  engine::Repeat::create(spin, kSpins));
            // Coin 0 waits 1 second and coin 38 waits 2.9. The drop's own move ends after 0.1
            // seconds, so the two moves of a coin do not overlap.
            auto* collect = engine::Sequence::create(
                engine::DelayTime::create(1.0f + 0.05f * static_cast<float>(order)), engine::ScaleTo::create(0.01f, 1),
                engine::MoveTo::create(0.2f, kCoinGoal), engine::RemoveSelf::create());
            coin->runAction(engine::Spawn::create(drop, collect));
        }
    }
}
