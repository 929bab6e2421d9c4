/*
 * Runs a fort on the board: it finds targets on a timer, fires at them, and can be upgraded or
 * sold by touch. init() needs both a record and a layout entry, then copies the figures of the
 * type. start() schedules findEnemy(), which leads to fire() either directly or, for a fort that
 * turns, by way of turnAndFire(). A touch on a placed fort opens a panel whose actions end in
 * onTouchUpgrade() or onTouchSell(). The last functions are helpers for barrel positions, area
 * hits and effects, and they work through the shared MapBoard.
 */
#include "Fort.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "Common.h"
#include "Enemy.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "PublicPopWin.h"
#include "Res.h"
#include "SoundMgr.h"
#include "Sys.h"
#include "UserData.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/content/Animate.h"
#include "engine/content/Animation.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace {

constexpr const char* kLayoutFile = Fort::kLayoutFile;
constexpr int kUpgradeGoldReason = 8;
constexpr int kFireSoundBase = 11;

/// Where the barrel and the base of one fort type sit in the fort's 75 x 75 space.
struct FortLayout {
    engine::Vec2 base;
    engine::Vec2 gun;
    // The point of the barrel it rotates about; read only for forts that turn.
    engine::Vec2 gunAnchor;
};

bool hasKeys(const engine::ValueMap& entry, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (engine::valueAt(entry, key).isNull())
            return false;
    return true;
}

/// The entry of the type, by its place in the "fort" array. False, with a log line, when the file has
/// no entry there or the entry lacks a position the type needs: a fort must not be built at made-up
/// positions.
bool readLayout(int typeId, bool withBase, FortLayout& layout)
{
    // A battle reads the file once; a fort shown outside one reads it itself.
    engine::ValueMap own;
    MapBoard* board = MapBoard::getInstance();
    // `own` is declared outside this expression so that a map read from the file outlives it; the
    // entries used below are references into that map.
    const engine::ValueMap& root =
        board ? board->getFortLayout() : (own = engine::FileUtils::getInstance()->getValueMapFromFile(kLayoutFile));
    const engine::ValueVector& entries = engine::valueAt(root, "fort").asValueVector();
    // Types count from 1: with 3 entries, type 3 reads index 2 and type 4 is refused. The test for
    // less than 1 comes first, so a negative type is never cast to an unsigned one.
    if (typeId < 1 || static_cast<std::size_t>(typeId) > entries.size()) {
        engine::log("%s has no entry for fort type %d", kLayoutFile, typeId);
        return false;
    }
    const engine::ValueMap& entry = entries[static_cast<std::size_t>(typeId - 1)].asValueMap();
    // A fort that does not turn needs only the gun position; its base and anchor stay unset in
    // `layout`.
    if (!hasKeys(entry, {"gunX", "gunY"}) ||
        (withBase && !hasKeys(entry, {"baseX", "baseY", "gunAnchorX", "gunAnchorY"}))) {
        engine::log("%s: the entry of fort type %d lacks a position", kLayoutFile, typeId);
        return false;
    }
    auto number = [&entry](const char* key) { return engine::valueAt(entry, key).asFloat(); };
    layout.gun = {number("gunX"), number("gunY")};
    if (withBase) {
        layout.base = {number("baseX"), number("baseY")};
        layout.gunAnchor = {number("gunAnchorX"), number("gunAnchorY")};
    }
    return true;
}

float intervalOf(int freq)
{
    // freq is in shots per minute: 120 gives 1 / (120 / 60) = 0.5 seconds. A freq of 0 would give
    // no usable interval, so the callers return before asking for one.
    return 1.0f / (static_cast<float>(freq) / 60.0f);
}

} // namespace

Fort::Fort(int typeId_, int level_, bool turns) : typeId(typeId_), level(level_), turnsBeforeFiring(turns) {}

Fort::~Fort() = default;

bool Fort::init()
{
    if (!Node::init())
        return false;
    angle = 0;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kSize, kSize});
    // Checked here because loadData() returns silently without a record, which would leave a fort
    // with no figures.
    if (!record()) {
        engine::log("no record for fort type %d", typeId);
        return false;
    }
    if (!placeArt())
        return false;
    loadData();
    listenForTouches();
    return true;
}

// Fails only for a missing layout. A missing picture is accepted, so gunSprite and baseSprite may
// be null and every user of them has to test for it.
bool Fort::placeArt()
{
    FortLayout layout;
    if (!readLayout(typeId, turnsBeforeFiring, layout))
        return false;
    gunSprite = engine::Sprite::createWithSpriteFrameName(barrelFrameName());
    if (!gunSprite)
        return true;
    addChild(gunSprite, 1);
    if (!turnsBeforeFiring) {
        gunSprite->setAnchorPoint({0, 0});
        gunSprite->setPosition(layout.gun);
        return true;
    }
    baseSprite = engine::Sprite::createWithSpriteFrameName(baseFrameName());
    // Without its base the barrel stays where a plain sprite sits.
    if (!baseSprite)
        return true;
    baseSprite->setAnchorPoint({0, 0});
    baseSprite->setPosition(layout.base);
    addChild(baseSprite, 0);
    // RotateTo turns a sprite about its anchor, so this is what keeps the barrel on its mount
    // while it aims.
    gunSprite->setAnchorPoint(layout.gunAnchor);
    gunSprite->setPosition(layout.gun);
    return true;
}

void Fort::listenForTouches()
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

SysFort* Fort::record() const
{
    return Sys::getInstance()->getFortById(typeId);
}

void Fort::loadData()
{
    const SysFort* data = record();
    if (!data)
        return;
    // The figures are copied, so start() can cap freq for this fort without changing the record.
    freq = data->freq;
    atk1 = data->atk1;
    atk2 = data->atk2;
    atk3 = data->atk3;
    raduis = data->raduis;
    xplRaduis = data->xplRaduis;
}

int Fort::getAtk() const
{
    switch (level) {
    case 2: return atk2;
    case 3: return atk3;
    // Level 1, and any level other than 2 or 3, uses the first value.
    default: return atk1;
    }
}

std::string Fort::barrelFrameName() const
{
    return "fort_" + std::to_string(typeId) + "_" + std::to_string(level) + ".png";
}

std::string Fort::baseFrameName() const
{
    return "fort_base_" + std::to_string(typeId) + "_" + std::to_string(level) + ".png";
}

void Fort::start()
{
    // Capped before scheduling, because the interval is worked out from freq once, in
    // scheduleSearch().
    if (freq > kMaxFreq)
        freq = kMaxFreq;
    started = true;
    scheduleSearch();
    // A fort started while the board is paused is paused too; otherwise it would go on searching
    // in a board that stands still.
    if (MapBoard* board = MapBoard::getInstance(); board && board->isPaused())
        pauseNode(this);
}

void Fort::scheduleSearch()
{
    if (freq <= 0)
        return;
    schedule([this](float dt) { findEnemy(dt); }, "findEnemy", intervalOf(freq));
}

void Fort::demoStart()
{
    // Uses freq as it stands: the cap belongs to start(), which a demo does not go through.
    if (freq <= 0)
        return;
    schedule([this](float dt) { demoFire(dt); }, "demoFire", intervalOf(freq));
}

void Fort::findEnemy(float)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    Enemy* target = nullptr;
    // Takes the first match in list order, not the nearest, and keeps no target between ticks.
    // Firing waits until the loop has ended, so a shot that changes board->enemies cannot upset
    // the iteration.
    for (Enemy* enemy : board->enemies) {
        if (!enemy->isGone() && enemy->detectCollision(getPosition(), raduis)) {
            target = enemy;
            break;
        }
    }
    if (!target)
        return;
    if (turnsBeforeFiring) {
        turnAndFire(target);
        return;
    }
    playFireSound();
    fire(target);
}

void Fort::turnAndFire(Enemy* enemy)
{
    // The callback below keeps a copy, so the enemy object outlives the turn even if the board
    // lets go of it. fire() may therefore be handed an enemy that has died in the meantime.
    engine::RefPtr<Enemy> held(enemy);
    if (!gunSprite) {
        fire(enemy);
        return;
    }
    // Cut to whole degrees: 47.9 becomes 47.
    angle = static_cast<int>(getAngle(getPosition(), enemy->getPos()));
    // Drops a turn still in progress together with its shot. The firing interval must stay longer
    // than kTurnSeconds, or each tick would cancel the shot of the one before.
    gunSprite->stopAllActions();
    gunSprite->runAction(engine::Sequence::create(engine::RotateTo::create(kTurnSeconds, static_cast<float>(angle)),
                                                  engine::CallFunc::create([this, held] {
                                                      playFireSound();
                                                      fire(held.get());
                                                  })));
}

void Fort::playFireSound() const
{
    // The fire sounds follow each other by type: type 3 plays sound 14.
    SoundMgr::getInstance()->playSound(kFireSoundBase + typeId, false);
}

void Fort::upgrade()
{
    if (level >= kMaxLevel)
        return;
    // Raised before the frames are set, because their names contain the level: type 3 going from 1
    // to 2 gets fort_3_2.png. Attack needs no update, as getAtk() looks at the level on each call.
    ++level;
    if (gunSprite)
        gunSprite->setSpriteFrame(barrelFrameName());
    if (baseSprite)
        baseSprite->setSpriteFrame(baseFrameName());
}

int Fort::getUpgradeCost() const
{
    return upgradeCostOf(record(), level);
}

int Fort::getSellGold() const
{
    return sellGoldOf(record(), level);
}

int Fort::upgradeCostOf(const SysFort* data, int level)
{
    if (!data || level < 0 || level >= kMaxLevel || static_cast<std::size_t>(level) >= data->costs.size())
        return 0;
    // costs[0] is the price of level 1, so the entry at the current level is the price of the next
    // one. With costs 100, 150, 200 a level 1 fort pays 150.
    return data->costs[static_cast<std::size_t>(level)];
}

int Fort::sellGoldOf(const SysFort* data, int level)
{
    if (!data)
        return 0;
    long long paid = 0;
    // Adds up what was paid to reach this level; the size test covers a record with fewer costs
    // than levels.
    for (std::size_t i = 0; i < data->costs.size() && static_cast<int>(i) < level; ++i)
        paid += data->costs[i];
    // Three tenths of the total, rounded up: 100 + 150 at level 2 gives 75, and a total of 125
    // gives 37.5, so 38.
    return static_cast<int>(std::ceil(static_cast<double>(paid) * 3 / 10));
}

void Fort::onTouchUpgrade()
{
    if (level >= kMaxLevel)
        return;
    // The gold is taken first; when that is refused, neither the level nor the picture changes.
    if (!UserData::getInstance()->subGold(getUpgradeCost(), kUpgradeGoldReason))
        return;
    showUpgradeFlash();
    upgrade();
    // Comes after upgrade(), so the trace holds the new level. A fort without a cell is traced as
    // -1.
    BattleTrace::upgrade(grid ? grid->getIndex() : -1, level);
    SoundMgr::getInstance()->playSound(SoundFortUpgrade, false);
}

void Fort::showUpgradeFlash() const
{
    MapBoard* board = MapBoard::getInstance();
    if (!board || !grid)
        return;
    const Res::Frames frames = Res::createFramesWithFrameName("ta_sj");
    engine::Sprite* flash = Res::createSpriteWithFrames(frames);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, kFrameDelay, 1);
    if (!flash || !play)
        return;
    flash->setAnchorPoint({0.5f, 0.5f});
    flash->setPosition(grid->getPosition());
    // Placed on the effect layer and not on the fort, so removing the fort does not cut the flash
    // short.
    board->effectLayer->addChild(flash);
    flash->runAction(engine::Sequence::create(play, engine::RemoveSelf::create()));
}

void Fort::onTouchSell()
{
    // Keeps the fort alive to the end of the call, since remove() may release its last owner.
    engine::RefPtr<Fort> self(this);
    const int gold = getSellGold();
    // Read before remove(), which sets grid to null; afterwards the trace would get -1.
    const int cell = grid ? grid->getIndex() : -1;
    UserData::getInstance()->addGold(gold);
    remove();
    BattleTrace::sell(cell, gold);
    SoundMgr::getInstance()->playSound(SoundSell, false);
}

void Fort::remove()
{
    // Both clearFort() and removeFromParent() may drop a reference, and the members are still used
    // in between.
    engine::RefPtr<Fort> self(this);
    // The key must match the one in scheduleSearch(), or the search would keep running.
    unschedule("findEnemy");
    if (grid) {
        grid->clearFort();
        // From here the fort counts as unplaced: touches are ignored and a second remove() skips
        // the cell.
        grid = nullptr;
    }
    removeFromParent();
}

PosType Fort::getPosType() const
{
    if (!grid)
        return PosInner;
    // With 8 columns, cell 16 is on the left edge, 23 on the right and 20 inside.
    switch (grid->getIndex() % MapBoard::kColumns) {
    case 0: return PosLeft;
    case MapBoard::kColumns - 1: return PosRight;
    default: return PosInner;
    }
}

bool Fort::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Only a fort standing on a cell is the player's: a picture of one (the build preview) must not
    // open a panel, let alone sell.
    if (!runningSceneHasTag(BoardView::kSceneTag) || !getParent() || !grid)
        return false;
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the fort's own.
    return getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
}

void Fort::onTouchEnded(engine::Touch*, engine::Event*)
{
    // The panel's actions hold the fort, because it may leave the board while the panel is open.
    engine::RefPtr<Fort> self(this);
    auto* upgradeAction = engine::CallFunc::create([self] { self->onTouchUpgrade(); });
    auto* sellAction = engine::CallFunc::create([self] { self->onTouchSell(); });
    PublicPopWin::showUpgradeFortWin(typeId, level, this, upgradeAction, sellAction, getPosType());
}

engine::Vec2 Fort::barrelPointToBoard(engine::Vec2 point) const
{
    // The point is given in the barrel's own space, so the result follows its rotation. Without a
    // barrel sprite the fort node stands in, as in the other barrel helpers; without a board the
    // result stays in world space.
    const engine::Node* barrel = gunSprite ? static_cast<const engine::Node*>(gunSprite) : this;
    const engine::Vec2 world = barrel->convertToWorldSpace(point);
    MapBoard* board = MapBoard::getInstance();
    return board ? board->convertToBoardSpace(world) : world;
}

engine::Size Fort::barrelSize() const
{
    return gunSprite ? gunSprite->getContentSize() : getContentSize();
}

engine::Node* Fort::barrelNode()
{
    return gunSprite ? static_cast<engine::Node*>(gunSprite) : this;
}

void Fort::pulseRing(engine::RefPtr<engine::Sprite>& ring, engine::Node* parent, engine::Vec2 position, int z,
                     float initialScale) const
{
    // The ring is made on the first call and kept by the caller. Later calls only replay it, so
    // parent, position, z and initialScale have no effect then.
    if (!ring) {
        ring = engine::Sprite::createWithSpriteFrameName("fort_" + std::to_string(typeId) + "_fire.png");
        if (!ring || !parent)
            return;
        ring->setAnchorPoint({0.5f, 0.5f});
        ring->setScale(initialScale);
        ring->setPosition(position);
        parent->addChild(ring, z);
    }
    // A new shot may come during the last pulse: that one is stopped, and the opacity it may have
    // faded to 50 is put back.
    ring->stopAllActions();
    ring->setOpacity(255);
    // A plain pointer is enough, as the ring owns the action; a RefPtr would make the ring hold
    // itself through it.
    engine::Sprite* pulsing = ring.get();
    // The pulse lasts 0.16 + 0.6 + 0.2 = 0.96 seconds. It ends by shrinking the ring to almost
    // nothing instead of removing it, so the next pulse grows from there.
    ring->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.16f, 1.0f), engine::ScaleTo::create(0.6f, 1.07f),
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.1f), engine::FadeTo::create(0.2f, 50)),
        engine::CallFunc::create([pulsing] { pulsing->setScale(0.01f); })));
}

engine::Vec2 Fort::barrelCentreOn(const engine::Node* layer) const
{
    const engine::Node* barrel = gunSprite ? static_cast<const engine::Node*>(gunSprite) : this;
    const engine::Size size = barrel->getContentSize();
    // Goes through world space, so the layer need not be related to the fort, but it must not be
    // null.
    return layer->convertToNodeSpace(barrel->convertToWorldSpace({size.width / 2, size.height / 2}));
}

engine::Vector<Enemy*> Fort::enemiesAround(engine::Vec2 point, int radius)
{
    // A separate list, so a caller can deal damage while the board's own list changes. Unlike
    // findEnemy(), this makes no isGone() test.
    engine::Vector<Enemy*> found;
    if (MapBoard* board = MapBoard::getInstance())
        for (Enemy* enemy : board->enemies)
            if (enemy->detectCollision(point, radius))
                found.pushBack(enemy);
    return found;
}

void Fort::showHitBurst(std::string_view prefix, engine::Vec2 centre, int count, BurstSpread spread)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    const Res::Frames frames = Res::createFramesWithFrameName(prefix);
    if (frames.empty())
        return;
    // Sparks only show: when no frame is ever drawn they are not made, but their random draws are.
    const bool shown = Res::effectsShown();
    // The sparks play one animation, each with an action of its own.
    engine::Animation* animation = shown ? Res::createAnimationWithFrames(frames, kFrameDelay, 1) : nullptr;
    for (int i = 0; i < count; ++i) {
        // Each spark takes three draws, x, y and delay, in this order. Adding, dropping or
        // reordering one would shift the numbers that later calls of random() get. A spread from
        // -20 to 20 draws 0 to 40 and subtracts 20.
        const float dx = static_cast<float>(random(0, spread.high - spread.low) + spread.low);
        const float dy = static_cast<float>(random(0, spread.high - spread.low) + spread.low);
        // Tenths of a second: a maximum of 5 delays a spark by 0 to 0.5 seconds.
        const float delay = static_cast<float>(random(0, spread.maxDelayTenths)) / 10.0f;
        if (!shown)
            continue;
        engine::Sprite* spark = Res::createSpriteWithFrames(frames);
        engine::Animate* play = engine::Animate::create(animation);
        // Invisible until its delay is over; the very short fade-in then shows it just as the
        // animation starts.
        spark->setOpacity(0);
        spark->setAnchorPoint({0.5f, 0.5f});
        spark->setPosition(centre + engine::Vec2(dx, dy));
        spark->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.01f), play,
                                                  engine::RemoveSelf::create()));
        // `centre` must therefore be in the effect layer's space.
        board->effectLayer->addChild(spark);
    }
}
