/*
 * Runs the four battle props: a released button is checked, paid for from stock or with gold,
 * greyed out and handed to its effect. The effects advance in scheduled callbacks, one key each,
 * and every callback unschedules itself when its work is over. The shield, the double attack and
 * the air strike free their button at the end, while the repair leaves its button spent. Callbacks
 * look the board up again on each tick and cope with its absence.
 */
#include "BoardView.h"

#include "BattleTrace.h"
#include "Common.h"
#include "GameEvent.h"
#include "MapBoard.h"
#include "SkillControl.h"
#include "Sys.h"
#include "SysProps.h"
#include "UserData.h"

#include "engine/actions/Actions.h"
#include "engine/content/LabelAtlas.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// The keys differ so that several effects can run side by side and each can stop its own timer
// alone.
constexpr const char* kDefendKey = "UpteDefendState";
constexpr const char* kDoubleAtkKey = "UpdateDoubleAtk";
constexpr const char* kStrikeKey = "PlayClearAllBomb";
constexpr const char* kRefillKey = "UpdateHpNum";

constexpr std::uint8_t kShieldOpacity = 125;
// Below zero, so the shield is drawn behind children of the effect layer with z 0 or more.
constexpr int kShieldZ = -1;

// Five small planes in a wedge fly up the board ahead of the strike.
constexpr std::array<engine::Vec2, 5> kPlanes{{{-220, -140}, {-110, -80}, {0, 0}, {110, -80}, {220, -140}}};
constexpr float kPlanesFlight = 0.8f;
// The wedge's origin stops this far above the layer's top. The rear planes sit 140 lower, so even
// they are 80 past the edge when the wedge is removed.
constexpr float kPlanesOvershoot = 220;
constexpr int kPlanesZ = 8;
constexpr float kStrikeDelay = 0.3f;
constexpr float kStrikeInterval = 0.08f;
constexpr engine::Vec2 kStrikeShake{10, 10};
constexpr float kStrikeShakeSeconds = 0.03f;
constexpr std::array<float, 6> kBlastColumns{-220, -110, 0, 110, 220, 330};
// A row's blasts go off at 154 * row + 161, rows counted from 1: row 1 at y 315, row 6 at y 1085.
constexpr float kBlastRowHeight = 154;
constexpr float kBlastBottom = 161;
constexpr float kBlastScale = 1.4f;
constexpr int kBlastZ = 10;
constexpr float kCraterDelay = 0.16f;
constexpr float kCraterStay = 0.5f;
constexpr float kCraterFade = 0.6f;

constexpr float kRefillInterval = 0.01f;
constexpr float kRefillFlash = 0.16f;
constexpr int kRefillFlashes = 3;

// The double attack's seconds are drawn from their left edge: one digit sits half a glyph further right
// than two, so both are centred under the indicator.
constexpr float kSecondsGlyphWidth = 19;

// Prop 3 gives "props3.png" while usable and "props3no.png" while spent.
std::string propArt(int id, bool spent)
{
    return "props" + std::to_string(id) + (spent ? "no.png" : ".png");
}

} // namespace

void BoardView::bindPropButtons()
{
    for (int id = 1; id <= kPropCount; ++id) {
        // The id is captured by value, so each button keeps its own number after the loop has
        // moved on.
        bindButton(propButton(id), [this, id] { onTouchProps(id); }, false);
        buttons.push_back(propButton(id));
    }
}

// One badge shows per prop: with 2 owned the count reads "2" and the price is hidden, with 0 owned
// the price takes its place.
void BoardView::RefreshPropsNum()
{
    UserData* profile = UserData::getInstance();
    for (int n = 1; n <= kPropCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const int owned = profile->getPropsCnt(n);
        if (auto* count = dynamic_cast<engine::LabelAtlas*>(propCounts[i]->getChildByTag(kPropCountTag)))
            count->setString(std::to_string(owned));
        propCounts[i]->setVisible(owned > 0);
        propPrices[i]->setVisible(owned <= 0);
    }
}

bool BoardView::isPropReady(int id) const
{
    // The range test has to come first, because it guards the index id - 1 into propsSpent.
    return id >= 1 && id <= kPropCount && !battleEnded && pauseCount == 0 &&
           !propsSpent[static_cast<std::size_t>(id - 1)] && MapBoard::getInstance();
}

// Each refusal returns before the button is marked spent, so a failed payment leaves the prop
// usable.
void BoardView::onTouchProps(int id)
{
    if (!isPropReady(id))
        return;
    UserData* profile = UserData::getInstance();
    MapBoard* board = MapBoard::getInstance();
    if (profile->getNextSceneId() == 1 && profile->getNextMapId(1) == 1 && board->getWaveIndex() == 1 &&
        runningSceneHasTag(kSceneTag))
        GameEvent::dispatch(GameEvent::onGuideDone);
    // Gold is asked for only when none is owned. A bought prop goes straight to its effect without
    // passing through the stock.
    bool paid = false;
    if (profile->getPropsCnt(id) > 0) {
        if (!profile->subProps(id, 1))
            return;
    } else {
        const SysProps* prop = Sys::getInstance()->getPropById(id);
        if (!prop || !profile->subGold(prop->price, kPropGoldReason))
            return;
        paid = true;
    }
    // Follows the payment, so that using up the last owned prop swaps its count for the price.
    RefreshPropsNum();
    // Marked before the effect starts, since the effect's end clears the mark through
    // UpdatePropsState. Until then isPropReady turns further presses down.
    showPropSpent(id, true);
    BattleTrace::prop(id, paid);
    usePropsById(id);
}

// Keeps the flag, the touch state and the art in step; changing one of them elsewhere would let
// the button look usable while presses are refused, or the reverse.
void BoardView::showPropSpent(int id, bool spent)
{
    propsSpent[static_cast<std::size_t>(id - 1)] = spent;
    engine::ui::Widget* button = propButton(id);
    button->setTouchEnabled(!spent);
    if (auto* art = dynamic_cast<engine::ui::Button*>(button))
        art->loadTextureNormal({propArt(id, spent)});
}

void BoardView::UpdatePropsState(int id)
{
    showPropSpent(id, false);
}

// Charges nothing and does not ask isPropReady; onTouchProps has done both. The null check here
// also covers raiseShield, startDoubleAttack and startAirStrike, which use the board without
// testing it.
void BoardView::usePropsById(int id)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return;
    switch (id) {
    case PropAbsDfs: raiseShield(); break;
    case PropDoubleAtk: startDoubleAttack(); break;
    case PropFullHP:
        // Once a battle: its button stays spent.
        board->useFullHP();
        // The climb reads its goal from the board's hit points, so the board is told of the repair
        // first.
        startHpRefill();
        break;
    case PropInvincible: startAirStrike(); break;
    default: break;
    }
}

void BoardView::raiseShield()
{
    MapBoard* board = MapBoard::getInstance();
    board->beginAbsDfs();
    shieldCount = kShieldSeconds;
    // Leaves a single sprite under this tag, which is how UpteDefendState finds the shield.
    board->effectLayer->removeChildByTag(kShieldTag);
    if (engine::Sprite* shield = engine::Sprite::createWithSpriteFrameName("defend.png")) {
        shield->setAnchorPoint({0.5f, 0.5f});
        shield->setOpacity(kShieldOpacity);
        // The bottom centre of the visible screen is a world point, so it is converted into the
        // effect layer's own space.
        const engine::Vec2 bottom(winSize.width / 2, engine::Director::getInstance()->getVisibleOrigin().y);
        shield->setPosition(board->effectLayer->convertToNodeSpace(bottom));
        board->effectLayer->addChild(shield, kShieldZ, kShieldTag);
        // An endless action has no end for a Sequence to wait for, so the pulse is started by a
        // callback once the fade-in is done. The callback runs as the shield's own action, so the
        // captured pointer is valid then.
        shield->runAction(engine::Sequence::create(engine::FadeIn::create(0.12f), engine::CallFunc::create([shield] {
            shield->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(0.3f, 199), engine::FadeTo::create(0.3f, 255))));
        })));
    }
    schedule([this](float dt) { UpteDefendState(dt); }, kDefendKey, 1.0f);
}

// The count starts at 10: ticks 1 to 10 take it to 0 and tick 11 ends the effect, so the shield
// stands for 11 seconds. If the sprite or the board is gone, the next tick ends the effect
// whatever the count.
void BoardView::UpteDefendState(float)
{
    MapBoard* board = MapBoard::getInstance();
    engine::Node* shield = board ? board->effectLayer->getChildByTag(kShieldTag) : nullptr;
    if (shield && shieldCount > 0) {
        --shieldCount;
        return;
    }
    if (shield)
        shield->removeFromParent();
    UpdatePropsState(PropAbsDfs);
    if (board)
        board->endAbsDfs();
    unschedule(kDefendKey);
}

void BoardView::startDoubleAttack()
{
    // Paired with endGunDoubleAtk in UpdateDoubleAtk, which runs when the countdown is over.
    MapBoard::getInstance()->beginGunDoubleAtk();
    doubleCount = kDoubleAttackSeconds;
    engine::ui::Widget* indicator = widget("doubleAttack");
    indicator->setVisible(true);
    widget("doubleAttackTitle")->setVisible(true);
    if (engine::Node* glow = indicator->getChildByTag(kDoubleAttackGlowTag)) {
        // Ends a blink left from an earlier use, so two do not fight over the opacity.
        glow->stopAllActions();
        glow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f))));
    }
    showDoubleCount();
    schedule([this](float dt) { UpdateDoubleAtk(dt); }, kDoubleAtkKey, 1.0f);
}

void BoardView::showDoubleCount()
{
    engine::ui::Widget* indicator = widget("doubleAttack");
    if (engine::Node* seconds = indicator->getChildByTag(kDoubleAttackTimeTag)) {
        setLabelText(seconds, std::to_string(std::max(doubleCount, 0)));
        // With an indicator 100 wide, two digits start at 50 - 19 = 31 and a single digit at 40.5.
        const float x = indicator->getContentSize().width / 2 - kSecondsGlyphWidth;
        seconds->setPositionX(doubleCount < 10 ? x + kSecondsGlyphWidth / 2 : x);
    }
}

// Counts down before testing: from 15, the first tick shows 14 and the fifteenth reaches 0 and
// ends the effect.
void BoardView::UpdateDoubleAtk(float)
{
    --doubleCount;
    showDoubleCount();
    if (doubleCount >= 1)
        return;
    engine::ui::Widget* indicator = widget("doubleAttack");
    indicator->setVisible(false);
    widget("doubleAttackTitle")->setVisible(false);
    if (engine::Node* glow = indicator->getChildByTag(kDoubleAttackGlowTag))
        glow->stopAllActions();
    UpdatePropsState(PropDoubleAtk);
    if (MapBoard* board = MapBoard::getInstance())
        board->endGunDoubleAtk();
    unschedule(kDoubleAtkKey);
}

void BoardView::startAirStrike()
{
    MapBoard* board = MapBoard::getInstance();
    board->setInvincible(kStrikeInvincibleTicks);
    strikeRow = 0;
    engine::Layer* effects = board->effectLayer;
    const engine::Size size = effects->getContentSize();
    // The planes hang on one plain node, so a single move carries the formation and a single
    // RemoveSelf takes all of them away.
    engine::Node* wedge = engine::Node::create();
    for (engine::Vec2 at : kPlanes)
        if (engine::Sprite* plane = engine::Sprite::createWithSpriteFrameName("xiaofeiji.png")) {
            plane->setAnchorPoint({0.5f, 0.5f});
            plane->setPosition(at);
            wedge->addChild(plane);
        }
    wedge->setPosition(size.width / 2, 0);
    effects->addChild(wedge, kPlanesZ);
    wedge->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPlanesFlight, {size.width / 2, size.height + kPlanesOvershoot}), engine::RemoveSelf::create()));
    // Repeats without a limit; PlayClearAllBomb counts the rows and stops the timer itself.
    schedule([this](float dt) { PlayClearAllBomb(dt); }, kStrikeKey, kStrikeInterval, engine::REPEAT_FOREVER, kStrikeDelay);
}

void BoardView::PlayClearAllBomb(float)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board) {
        unschedule(kStrikeKey);
        return;
    }
    board->shake(kStrikeShake, kStrikeShakeSeconds, 1);
    ++strikeRow;
    // Ticks 1 to 6 bomb a row each; the seventh frees the button, stops the timer and lets the
    // board finish the strike.
    if (strikeRow > kStrikeRows) {
        UpdatePropsState(PropInvincible);
        unschedule(kStrikeKey);
        board->useBombClear();
        return;
    }
    // strikeRow is already raised and counts from 1, while the board's rows count from 0.
    board->useBombRow(strikeRow - 1, kStrikeDamage);
    const float middle = board->effectLayer->getContentSize().width / 2;
    const float y = kBlastRowHeight * static_cast<float>(strikeRow) + kBlastBottom;
    for (float column : kBlastColumns) {
        const engine::Vec2 at(middle + column, y);
        SkillControl::playExplosion(board->effectLayer, at, kBlastScale, kBlastZ);
        // Craters lie on the ground layer and blasts on the effect layer, so the point goes
        // through world space to land on the same spot.
        SkillControl::addCrater(board->groundLayer, board->groundLayer->convertToNodeSpace(board->effectLayer->convertToWorldSpace(at)),
                                -1, 1, kCraterDelay, kCraterStay, kCraterFade);
    }
}

void BoardView::startHpRefill()
{
    schedule([this](float dt) { UpdateHpNum(dt); }, kRefillKey, kRefillInterval);
}

// Moves to the next whole percent, capped at the goal: with 75 of 200 hit points the goal is 37.5,
// and a bar at 36.2 goes to 37, then 37.5. A bar already above the goal drops to it at once.
// Without a board, or with maxHp 0, the goal is 100, which also avoids dividing by zero.
void BoardView::UpdateHpNum(float)
{
    const MapBoard* board = MapBoard::getInstance();
    // The bar climbs to what the base has: a hit taken on the way lowers the goal.
    const float goal =
        board && board->maxHp > 0 ? static_cast<float>(board->hp) / static_cast<float>(board->maxHp) * 100 : 100;
    const float now = getHpPercent();
    setHpBar(now < goal ? std::min(std::trunc(now) + 1, goal) : goal);
    if (getHpPercent() < goal)
        return;
    unschedule(kRefillKey);
    // A climb that ended short of full gets no flash.
    if (goal < 100)
        return;
    hpFrame->removeChildByTag(kRefillFlashTag);
    engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("jx.png");
    if (!flash)
        return;
    flash->setAnchorPoint({0.5f, 0.5f});
    flash->setPosition(hpBar->getPosition());
    flash->setOpacity(0);
    hpFrame->addChild(flash, 1, kRefillFlashTag);
    // Three blinks of 0.16 s in and 0.16 s out last 0.96 s, then the sprite removes itself.
    flash->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::FadeIn::create(kRefillFlash), engine::FadeOut::create(kRefillFlash)),
                               kRefillFlashes),
        engine::RemoveSelf::create()));
}
