/*
 * Carries an enemy through a battle, from reading its statistics to paying out its death. start()
 * places it one cell outside its target and walks it in; onEnterDone() then starts the buff and
 * distance timers and hands over to move(). checkDistance() halts the walk and begins the firing
 * once the gun is in reach. Damage from outside or from checkBuff() goes through hurt(), which
 * calls remove() when the hit points run out. Kill, gold and combo counters are shared through
 * MapBoard, while UserData holds the player's totals.
 */
#include "Enemy.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "Common.h"
#include "Gun.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "PublicPopWin.h"
#include "Res.h"
#include "Sys.h"
#include "SysCup.h"
#include "SysEnemy.h"
#include "UserData.h"

#include "engine/actions/Actions.h"
#include "engine/content/Animate.h"
#include "engine/content/LabelAtlas.h"
#include "engine/content/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kEmptyCrateId = 38;
constexpr int kScoutId = 15;
constexpr float kCellSize = 75;
constexpr float kFrameDelay = 0.05f;
const engine::Color3B kSlowTint{0, 191, 250};
const engine::Color3B kHitTint{255, 0, 0};

bool hasHpBar(int id) { return id != 20 && id != 39; }

float difficultyFactor(int difficulty)
{
    switch (difficulty) {
    case 2: return 2.0f;
    case 3: return 3.0f;
    case 4: return 4.0f;
    default: return 1.0f;
    }
}

// The letters stand in the order of the Direction values 0 to 3, which index them directly;
// reordering either one picks the wrong art.
char directionLetter(Direction d)
{
    static constexpr char letters[] = {'u', 'r', 'd', 'l'};
    return letters[d];
}

// Step from the target cell's centre back to the starting point, against the direction of travel.
// Moving Right starts 75 to the left; moving Down starts 75 above, since y grows upward while rows
// grow downward.
engine::Vec2 entryOffset(Direction d)
{
    switch (d) {
    case Right: return {-kCellSize, 0};
    case Down: return {0, kCellSize};
    case Left: return {kCellSize, 0};
    case Up: break;
    }
    return {0, -kCellSize};
}

/// Plays the frames once on a new sprite at `position` of `layer`, which then goes away.
void playOnce(engine::Node* layer, const Res::Frames& frames, engine::Vec2 position)
{
    engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
    engine::Animate* animate = Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1);
    if (!sprite || !animate)
        return;
    sprite->setPosition(position);
    layer->addChild(sprite);
    sprite->runAction(engine::Sequence::create(animate, engine::RemoveSelf::create()));
}

} // namespace

Enemy::Enemy(int enemyId) : id(enemyId), resId(enemyId) {}

Enemy::~Enemy() = default;

bool Enemy::init()
{
    if (!Node::init())
        return false;
    setContentSize(engine::Size(kCellSize, kCellSize));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    readStatistics();
    body = engine::Sprite::create();
    body->setPosition(kCellSize / 2, kCellSize / 2);
    addChild(body.get());
    if (hasHpBar(id))
        buildHpBar();
    // Needs the hp from readStatistics(). It sets maxHp to the scaled hp as well, so the full bar
    // built above stays correct.
    scaleToBattle();
    return true;
}

void Enemy::readStatistics()
{
    // The empty crate has no record to read: attack, speed and rate of fire keep their zero
    // defaults. Being uncounted, it shows no bar when hit and books no kill.
    if (id == kEmptyCrateId) {
        hp = maxHp = 1;
        radius = 45;
        gold = 0;
        isCounted = false;
        return;
    }
    MapBoard* board = MapBoard::getInstance();
    const SysEnemy* data = board ? board->getEnemyRecord(id) : SysEnemy::create(id);
    hp = maxHp = data->hp;
    atk = data->atk;
    radius = data->raduis;
    // baseSpeed stays as the reference that checkBuff() takes its percentage of; speed is the
    // value in force now.
    baseSpeed = speed = data->speed;
    atkRadius = data->atkRaduis;
    freq = data->freq;
    gold = data->gold;
    isCounted = true;
}

void Enemy::buildHpBar()
{
    hpBarBg = engine::Sprite::createWithSpriteFrameName("boold_bg.png");
    // An empty sprite stands in for missing art, so the bar can still be built and hung on it.
    if (!hpBarBg)
        hpBarBg = engine::Sprite::create();
    hpBarBg->setPosition(37.5f, 75);
    // Hidden until the first hit; hurt() reveals it.
    hpBarBg->setVisible(false);
    addChild(hpBarBg.get(), 2);
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("boold.png");
    hpBar = engine::ProgressTimer::create(fill ? fill : engine::Sprite::create());
    hpBar->setType(engine::ProgressTimer::Type::Bar);
    // Grows from the left edge, so it empties toward its left end.
    hpBar->setMidpoint(engine::Vec2(0, 1));
    hpBar->setBarChangeRate(engine::Vec2(1, 0));
    hpBar->setPercentage(100);
    const engine::Size size = hpBarBg->getContentSize();
    hpBar->setPosition(size.width / 2, size.height / 2);
    hpBarBg->addChild(hpBar.get());
}

void Enemy::scaleToBattle()
{
    MapBoard* board = MapBoard::getInstance();
    // Outside a battle scene the enemy keeps the hit points of its record.
    if (!runningSceneHasTag(BoardView::kSceneTag) || !board)
        return;
    // Single precision, as the stages were balanced with it: 100 points at level 4 come to 129, not 130.
    const auto level = static_cast<float>(board->getEnemyLevel());
    hp = static_cast<int>(static_cast<float>(hp) * ((level - 1) / 10 + 1));
    // The difficulty multiplies the hit points already raised by level: the 129 above becomes 258
    // at difficulty 2.
    hp = static_cast<int>(std::ceil(hp * difficultyFactor(board->getDifficulty())));
    maxHp = hp;
}

// Ordinary flyers enter only downwards, other flying kinds only sideways. A ground enemy needs a
// passable cell whose side facing it is open: one moving Down comes in through the Up side.
bool Enemy::acceptsEntry(MapGrid* grid, Direction dir) const
{
    if (isAir)
        return kind == kOrdinary ? dir == Down : (dir == Right || dir == Left);
    return grid->enablePass() && grid->enablePassSide(oppositeDirection(dir));
}

void Enemy::start(int gridIndex, Direction dir)
{
    MapBoard* board = MapBoard::getInstance();
    MapGrid* grid = board ? board->getGridByIndex(gridIndex) : nullptr;
    if (!grid || !acceptsEntry(grid, dir))
        return;
    setDirection(dir);
    const engine::Vec2 target = MapGrid::centreOf(gridIndex);
    setPosition(target + entryOffset(dir));
    (isAir ? board->airLayer : board->groundLayer)->addChild(this);
    // Only an accepted enemy reaches this point, so a refused one is in neither a layer nor the
    // board's list.
    board->enemies.pushBack(this);
    BattleTrace::spawn(this, gridIndex);
    // Keeps the drawing depth right during the walk in; onEnterDone() stops it.
    schedule([this](float dt) { setCurrGridOrder(dt); }, "setCurrGridOrder", 0.1f);
    // The callback runs after the walk, so it holds its own reference to keep the cell alive until
    // then.
    engine::RefPtr<MapGrid> cell(grid);
    // Seconds to cross one cell: speed 50 gives 75 / 50 = 1.5. The floor of 1 avoids dividing by
    // zero for enemies without speed, such as the empty crate.
    const float duration = kCellSize / static_cast<float>(std::max(speed, 1));
    runAction(engine::Sequence::create(engine::MoveTo::create(duration, target),
                                       engine::CallFunc::create([this, cell] { onEnterDone(cell.get()); })));
}

// Buffs and the reach test begin only here. A buff added during the walk in is stored but does not
// count down before this point.
void Enemy::onEnterDone(MapGrid* grid)
{
    unschedule("setCurrGridOrder");
    schedule([this](float dt) { checkBuff(dt); }, "checkBuff", 0.1f);
    schedule([this](float dt) { checkDistance(dt); }, "checkDistance", 0.1f);
    move(grid);
}

// The base has no route to follow, so arrival ends in remove(); kinds that travel on override
// this.
void Enemy::move(MapGrid*) { remove(); }

void Enemy::setCurrGridOrder(float)
{
    // A smaller y gives a larger order, which puts lower enemies in front. Adding 0.5 rounds to
    // the nearest whole number: y = 200.6 counts as 201.
    setLocalZOrder(kDepthTop - static_cast<int>(getPositionY() + 0.5f));
}

MapGrid* Enemy::getGrid() { return nullptr; }

engine::Vec2 Enemy::getPos() { return getPosition(); }

void Enemy::setDirection(Direction dir)
{
    // Asking for the current direction again leaves the running animation untouched.
    if (dir == direction)
        return;
    direction = dir;
    // Built from resId, so enemies with different ids can share art. Art number 7 facing Right
    // looks for frames beginning with "enemy_7_r_".
    const std::string stem = "enemy_" + std::to_string(resId);
    const Res::Frames frames = Res::createFramesWithPList("res/" + stem + ".plist",
                                                          stem + "_" + directionLetter(dir) + "_");
    body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    body->setPosition(kCellSize / 2, kCellSize / 2);
    // Directional frames are preferred. They are drawn facing the right way, so any rotation left
    // by the single image is cleared.
    if (engine::Animate* animate = Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 0)) {
        body->stopAllActions();
        body->setSpriteFrame(Res::getFirstFrame(frames));
        body->setRotation(0);
        body->runAction(animate);
        return;
    }
    // The single image is drawn facing down.
    body->setSpriteFrame(stem + ".png");
    // Clockwise turn from facing down: Down gives 0, Left 90, Up 180 and Right 270 degrees.
    const float rotation = static_cast<float>(oppositeDirection(dir) * 90);
    body->setRotation(rotation);
    if (shadow)
        shadow->setRotation(rotation);
}

void Enemy::checkDistance(float)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    const engine::Vec2 gun = board->getGunAtkPos();
    const float reach = static_cast<float>(board->getGunRaduis() + atkRadius);
    const engine::Vec2 pos = getPosition();
    const float dx = pos.x - gun.x;
    const float dy = pos.y - gun.y;
    // The two axis tests reject most distant positions before the exact distance is worked out. A
    // distance equal to the reach counts as in range.
    if (std::abs(dx) > reach || std::abs(dy) > reach || std::hypot(dx, dy) > reach)
        return;
    stopAllActions();
    unschedule("checkDistance");
    setDirection(Down);
    // Must come before isAttacking is set, because attack() returns at once when the flag is
    // already true and no firing would be scheduled.
    attack();
    isAttacking = true;
}

void Enemy::attack()
{
    // A rate of zero or less means the enemy never fires, and it also keeps the division below
    // valid. A rate of 30 per minute gives a shot every 2 seconds.
    if (isAttacking || freq <= 0)
        return;
    schedule([this](float dt) { fire(dt); }, "fire", 60.0f / static_cast<float>(freq), engine::REPEAT_FOREVER, 0);
}

void Enemy::fire(float)
{
    playFireEffect();
    if (MapBoard* board = MapBoard::getInstance())
        board->hurt(atk);
}

void Enemy::playFireEffect()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    const Res::Frames frames = Res::createFramesWithFrameName("bullet_1_hit_");
    if (frames.empty())
        return;
    const Gun* cannon = board->getGun();
    const engine::Vec2 gun = cannon ? cannon->getPosition() : board->getGunAtkPos();
    engine::Vec2 shieldShift;
    // With the shield up, the bursts move 80 units from the gun toward the enemy. An enemy offset
    // by (300, 400) is 500 away, which gives a shift of (48, 64). At zero distance there is no
    // direction, so the shift stays zero.
    if (board->absDefence) {
        const engine::Vec2 toEnemy = getPosition() - gun;
        const float length = std::hypot(toEnemy.x, toEnemy.y);
        if (length > 0)
            shieldShift = toEnemy * (80 / length);
    }
    // Each burst takes three draws from the shared generator: two for a scatter of -35 to 35 and
    // one for a delay of up to 0.5 s. Changing their number or order alters the later draws of a
    // seeded run.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* burst = Res::createSpriteWithFrames(frames);
        // One draw per statement: the order of two draws in one call would be the compiler's choice.
        const auto dx = static_cast<float>(::random(0, 70) - 35);
        const auto dy = static_cast<float>(::random(0, 70) - 35);
        const engine::Vec2 offset(dx, dy);
        // Invisible while its delay runs; otherwise the first frame would show early.
        burst->setOpacity(0);
        burst->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        burst->setPosition(gun + offset + shieldShift);
        board->effectLayer->addChild(burst);
        burst->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(::random(0, 5)) / 10), engine::FadeIn::create(0.01f),
            Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1), engine::RemoveSelf::create()));
    }
}

bool Enemy::detectCollision(engine::Vec2 point, int extraRadius)
{
    if (isEscaped)
        return false;
    // Nearly every enemy a shot asks about is far away: that is seen before the cell is looked up.
    const engine::Vec2 pos = getPos();
    const float reach = static_cast<float>(radius + extraRadius);
    const float dx = point.x - pos.x;
    const float dy = point.y - pos.y;
    if (std::abs(dx) > reach || std::abs(dy) > reach)
        return false;
    // Enemies without a cell, such as those using the base getGrid(), skip the cover test.
    if (MapGrid* grid = getGrid(); grid && grid->getCover() > 0)
        return false;
    // The box test above lets corners through: with a reach of 40, offsets of 30 and 30 pass it,
    // but the distance of about 42.4 is a miss.
    return std::hypot(dx, dy) <= reach;
}

bool Enemy::hurt(int damage)
{
    // Also true for an escaped enemy, which takes no damage and pays nothing.
    if (isGone() || hp <= 0)
        return true;
    if (isCounted && hpBarBg)
        hpBarBg->setVisible(true);
    hp -= damage;
    if (hpBar)
        hpBar->setPercentage(static_cast<float>(hp) / static_cast<float>(maxHp) * 100);
    if (kind != kBossPart && isCounted)
        body->runAction(engine::Sequence::create(engine::TintTo::create(0, kHitTint), engine::DelayTime::create(0.06f),
                                                 engine::TintTo::create(0, engine::Color3B::WHITE)));
    if (hp < 1) {
        remove();
        return true;
    }
    return false;
}

void Enemy::addBuff(Buff buffKind, int period, int times, int value)
{
    switch (buffKind) {
    case Buff::Slow: addSlowBuff(period, times, value); break;
    case Buff::Hurt: addHurtBuff(period, times, value); break;
    case Buff::None: break;
    }
}

// The value is the percentage of base speed that remains. With 50 in force, a new 70 is ignored,
// another 50 restarts the countdown, and 30 takes over and restarts it.
void Enemy::addSlowBuff(int period, int times, int value)
{
    if (!slowBuff) {
        slowBuff = EnemyBuff::create(Buff::Slow, period, times, value);
        return;
    }
    // A lower value is a stronger slow; a weaker one never replaces the current one.
    if (slowBuff->value >= value) {
        slowBuff->value = value;
        slowBuff->countdown = period;
    }
}

// At most two are held, and only the front one ticks. With 10 and 20 queued, a new 15 is dropped,
// while 25 replaces the 20; the running front buff is left alone.
void Enemy::addHurtBuff(int period, int times, int value)
{
    constexpr std::size_t kQueueLength = 2;
    if (hurtBuffs.size() < kQueueLength) {
        hurtBuffs.pushBack(EnemyBuff::create(Buff::Hurt, period, times, value));
        return;
    }
    if (hurtBuffs.back()->value >= value)
        return;
    hurtBuffs.popBack();
    hurtBuffs.pushBack(EnemyBuff::create(Buff::Hurt, period, times, value));
}

int Enemy::tickHurtBuffs()
{
    if (hurtBuffs.empty())
        return 0;
    EnemyBuff* first = hurtBuffs.front();
    if (!first->tick())
        return 0;
    // Read before the erase, which may destroy the buff that `first` points to.
    const int damage = first->value;
    if (first->times <= 0)
        hurtBuffs.erase(hurtBuffs.begin());
    return damage;
}

// Returns the percentage of base speed for this check, 100 meaning no slowing. The check on which
// tick() reports true also gets 100, even if the buff has times left.
int Enemy::tickSlowBuff()
{
    if (!slowBuff)
        return 100;
    if (slowBuff->tick()) {
        if (slowBuff->times <= 0)
            slowBuff.reset();
        return 100;
    }
    if (slowBuff->value > 99)
        return 100;
    tintBody(kSlowTint);
    return slowBuff->value;
}

void Enemy::checkBuff(float)
{
    const int damage = tickHurtBuffs();
    const int factor = tickSlowBuff();
    // Whole-number division drops the fraction: 50 percent of 75 gives 37.
    const int newSpeed = factor * baseSpeed / 100;
    // The move restarts only when the speed changes, not on each 0.1 s check. After a slow ends,
    // this branch restores the speed, and the white tint returns on a later check that finds it
    // unchanged.
    if (newSpeed != speed) {
        speed = newSpeed;
        restartMove();
    } else if (newSpeed == baseSpeed) {
        tintBody(engine::Color3B::WHITE);
    }
    // Comes last because the damage can kill and remove the enemy, after which its move must not
    // be restarted.
    if (damage > 0)
        hurt(damage);
}

void Enemy::tintBody(const engine::Color3B& color)
{
    if (body)
        body->setColor(color);
}

void Enemy::remove()
{
    // Makes the accounting happen once per enemy and keeps an escaped one from paying.
    if (isGone())
        return;
    if (isCounted && kind != kBossPart)
        bookKill();
    isDead = true;
    unschedule("checkBuff");
    unschedule("fire");
    stopAllActions();
    // These kinds are already marked dead and booked where that applies, but they stay in the
    // scene until their own ending removes them.
    if (ownDeath || kind == kSupply || kind == kBoss)
        return;
    explode();
    removeSelf();
}

void Enemy::bookKill()
{
    MapBoard* board = MapBoard::getInstance();
    int paid = gold;
    // From the third kill within one tick on, kills pay double.
    if (board && ++board->tickKills >= 3)
        paid *= 2;
    UserData* profile = UserData::getInstance();
    profile->addGold(paid);
    profile->addKill(id, 1);
    BattleTrace::kill(this, paid);
    if (board)
        board->goldEarned += paid;
    // Follows addKill(), since the achievement test reads the updated kill count.
    bookAchievement();
    if (!board)
        return;
    ++board->killCount;
    if (id != kScoutId && kind != kBoss) {
        showGoldLabel();
        showCoin();
    }
    if (id == kScoutId)
        addGoldEffect();
    feedCombo();
}

// Compares the kills of this id with the target of the cup being tracked. Once reached, tracking
// moves to the next cup number if that cup belongs to the same id; otherwise it becomes 0, which
// makes later calls return early.
void Enemy::bookAchievement() const
{
    UserData* profile = UserData::getInstance();
    const int cup = profile->getTrackedCup(id);
    const std::map<int, int>& targets = profile->getCupThresholds(id);
    if (cup <= 0 || targets.empty())
        return;
    const auto target = targets.find(cup);
    if (target == targets.end() || profile->getKillById(id) < target->second)
        return;
    PublicPopWin::showReachAchieveWin(cup);
    const SysCup* next = Sys::getInstance()->getCupById(cup + 1);
    profile->setTrackedCup(id, next && next->type == id ? cup + 1 : 0);
}

// Needs a board, which bookKill() has checked. A kill with the window closed only opens it; kills
// inside it raise the combo and give energy. Gold 25 rounds to 3, and at combo 21 both bonuses
// apply, making 3 + 1 + 2 = 6.
void Enemy::feedCombo()
{
    MapBoard* board = MapBoard::getInstance();
    if (board->comboTicks > 0) {
        int energy = static_cast<int>(static_cast<float>(gold) / 10 + 0.5f);
        const int combo = board->combo + 1;
        board->setCombo(combo);
        if (combo > 10)
            energy += 1;
        if (combo > 20)
            energy += 2;
        board->addEnergy(energy);
    }
    board->comboTicks = kComboWindowTicks;
}

void Enemy::showGoldLabel()
{
    engine::Node* effects = MapBoard::getInstance()->effectLayer;
    // The first glyph, "/", is the plus sign drawn in front of the amount.
    engine::LabelAtlas* label = engine::LabelAtlas::create("+0123456789", "num/gain_gold.png", 30, 53, '/');
    if (!label)
        return;
    // "/" directly precedes "0" in ASCII, so with the atlas starting there the digits land on the
    // glyphs after the plus sign.
    label->setString("/" + std::to_string(gold));
    // Goes through world space because the body and the effect layer have different parents.
    label->setPosition(effects->convertToNodeSpace(body->convertToWorldSpace(engine::Vec2())));
    effects->addChild(label);
    label->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.2f, engine::Vec2(0, body->getContentSize().height)), engine::RemoveSelf::create()));
}

void Enemy::showCoin()
{
    engine::Node* effects = MapBoard::getInstance()->effectLayer;
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("gold.png");
    if (!coin)
        return;
    coin->setPosition(effects->convertToNodeSpace(convertToWorldSpace(engine::Vec2(0, getContentSize().height))));
    effects->addChild(coin);
    // A hop of 50 up and back, then a squeeze to a tenth of the width and back that looks like a
    // turn; the coin is gone after 0.8 s.
    coin->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.1f, engine::Vec2(0, 50)), engine::MoveBy::create(0.1f, engine::Vec2(0, -50)),
        engine::ScaleTo::create(0.1f, 0.1f, 1), engine::ScaleTo::create(0.1f, 1), engine::DelayTime::create(0.4f),
        engine::RemoveSelf::create()));
}

void Enemy::addGoldEffect()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    static constexpr int kRowCoins[] = {1, 3, 5, 3, 1};
    static constexpr float kRowHeights[] = {140, 100, 60, 20, -20};
    const engine::Vec2 pos = getPosition();
    int order = 0;
    for (std::size_t row = 0; row < std::size(kRowCoins); ++row) {
        for (int i = 0; i < kRowCoins[row]; ++i, ++order) {
            engine::Sprite* coin = engine::Sprite::create("pop/effect_gold.png");
            if (!coin)
                return;
            const float x = pos.x - 100 + (static_cast<float>(i) - static_cast<float>(kRowCoins[row] - 1) / 2) * 40;
            coin->setScaleY(0.5f);
            coin->setPosition(x, pos.y + kRowHeights[row]);
            board->effectLayer->addChild(coin, 10);
            coins.pushBack(coin);
            auto* spin = engine::Sequence::create(engine::ScaleTo::create(0.25f, 0.24f, 0.5f),
                                                  engine::ScaleTo::create(0.25f, 1, 0.5f));
            auto* drop = engine::Sequence::create(engine::MoveBy::create(0.1f, engine::Vec2(0, -20)),
                                                  engine::Repeat::create(spin, 4));
            // Coins leave one after another, the first after 1 s and the last after 1.6 s. Removal
            // at the end also cuts off whatever remains of the spinning.
            auto* collect = engine::Sequence::create(
                engine::DelayTime::create(1.0f + 0.05f * static_cast<float>(order)), engine::ScaleTo::create(0.01f, 1),
                engine::MoveTo::create(0.2f, engine::Vec2(300, 161)), engine::RemoveSelf::create());
            coin->runAction(engine::Spawn::create(drop, collect));
        }
    }
}

void Enemy::explode()
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    const Res::Frames frames = Res::createFramesWithFrameName("effect_die_xpl_");
    if (frames.empty())
        return;
    board->playBombSound();
    // Played on the effect layer, so the explosion outlasts the enemy, which remove() takes away
    // right afterwards.
    playOnce(board->effectLayer, frames, getPos());
}

void Enemy::removeSelf() { removeFromParent(); }
