/*
 * Shows the detail window of one gun, fort or ability: description, value bars or numbers, and a
 * running demonstration. The window keeps its own copy of the level, while buying and equipping
 * are passed on to the list row it was opened from. After a purchase it compares levels and, if
 * they differ, rebuilds its contents through refreshUI. Everything that depends on the level is
 * attached through detail, whose tag lets clearDetails remove it all before the next build. A
 * picture that cannot be created is skipped and the rest is still shown.
 */
#include "UpgradeWin.h"

#include "Fort.h"
#include "Forts.h"
#include "Gun.h"
#include "Guns.h"
#include "EnemyArt.h"
#include "Res.h"
#include "StrengthenList.h"
#include "Sys.h"

#include "engine/base/Create.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/content/Animate.h"
#include "engine/content/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kBarFile = "strengthen/desc/bar.plist";
// The value at which a speed or range bar is full: 77 gives a fill scale of 0.5.
constexpr float kFullBarValue = 154;
constexpr float kFullAttack = 100;
constexpr float kBarTopY = 149;
// Distance between bars, counted downwards from the top one: they sit at y 149, 114 and 79.
constexpr float kBarStep = 35;
constexpr float kBarBackgroundX = 278;
constexpr float kWallBarBackgroundX = 273;
constexpr float kWallBarFillX = 277;
constexpr float kWallBarY = 140;
constexpr int kEffectAbility = 2;
constexpr int kWallAbility = 4;
// The freeze lasts, and the fort limit stands at, the level plus this.
constexpr int kLevelOffset = 4;
constexpr float kPictureScale = 0.8f;
constexpr engine::Vec2 kGunBaseAt{103, 30};
constexpr engine::Vec2 kGunAt{98, 50};
constexpr engine::Vec2 kFortAt{98, 40};
// The fort's shots and the laser's beam end here, so the demonstration enemy stands in their way.
constexpr engine::Vec2 kEnemyAt{98, 212};
constexpr float kEnemyScale = 1.5f;
constexpr int kHitSparks = 2;
constexpr int kDemoEnemyResId = 1;
constexpr float kHitTintSeconds = 0.05f;
constexpr engine::Vec2 kSkillAt{98, 140};
constexpr float kSkillFrameSeconds = 0.05f;
constexpr float kFreezeFrameSeconds = 0.12f;
constexpr float kWalkFrameSeconds = 0.1f;
constexpr int kBarrage = 1;
constexpr int kFreeze = 2;
constexpr int kNuke = 3;
// Offsets from the effect node at kSkillAt, not window positions.
constexpr engine::Vec2 kBarrageHits[] = {{-40, 30}, {35, -20}, {0, 45}};
constexpr float kBarrageScale = 0.6f;
constexpr float kBarrageSeconds = 0.9f;
constexpr float kNukeScale = 1.4f;
constexpr float kNukeSeconds = 1.6f;

const StrengthenItem::Places kWindowPlaces{
    .touchArea = "mask2.png",
    .touchAt = {98, 141},
    .marksAt = {97, 284},
    .priceBackground = "wordbg",
    .priceAt = {211, 41},
    .priceAnchor = {0.0f, 0.5f},
    .captionAt = {250, 41},
    .goldAt = {304, 40},
    .starAt = {304, 41},
    .upButtonAt = {505, 141},
    .maxLevelAt = {510, 120},
    .levelBarY = 277,
    .nameAt = {205, 277},
};

const char* descPrefix(int type)
{
    switch (type) {
    case StrengthenItem::kGun: return "gun_desc_";
    case StrengthenItem::kFort: return "fort_desc_";
    default: return "abi_desc_";
    }
}

/// Entry `id` - 1 of a list of "strengthen/desc/bar.plist"; 0 when the file or the entry is missing.
float barValue(const char* list, int id)
{
    // The file is asked for on each call, so a refresh that draws the gun bars asks twice, once
    // per list.
    const engine::ValueMap bars = engine::FileUtils::getInstance()->getValueMapFromFile(kBarFile);
    const engine::Value& values = engine::valueAt(bars, list);
    if (values.getType() != engine::Value::Type::Vector) {
        engine::log("%s: no list %s", kBarFile, list);
        return 0;
    }
    const engine::ValueVector& entries = values.asValueVector();
    const auto index = static_cast<std::size_t>(id - 1);
    // Testing id first matters: id 0 wraps to a huge index and must never reach the list. Id 1
    // reads entry 0.
    return id >= 1 && index < entries.size() ? entries[index].asFloat() : 0;
}

// Adds the sprite straight to the parent and returns null if the frame is unavailable, a result
// that detail accepts.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, engine::Vec2 at, engine::Vec2 anchor)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

/// Plays a frame sequence once at `at` on `parent`, then removes it.
void playOnce(engine::Node* parent, std::string_view prefix, engine::Vec2 at, float scale, float secondsPerFrame)
{
    const Res::Frames frames = Res::createFramesWithFrameName(prefix);
    engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, secondsPerFrame, 1);
    // Checked together before anything is attached, so a missing animation cannot leave a still
    // sprite behind that nothing would remove.
    if (!sprite || !play)
        return;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite);
    sprite->runAction(engine::Sequence::create(play, engine::RemoveSelf::create()));
}

} // namespace

UpgradeWin* UpgradeWin::create(int type, int level, int id, StrengthenList* row)
{
    auto* window = new UpgradeWin();
    window->type = type;
    window->level = level;
    window->itemId = id;
    window->row = row;
    // The members above are set first because building and refreshing read them. If init fails,
    // build is not run.
    const bool built = window->ImageView::init() && window->build(kBackground, kWindowPlaces);
    if (built) {
        window->setName(kName);
        window->refreshUI();
    }
    return engine::finishCreate(window, built);
}

UpgradeWin::~UpgradeWin() = default;

// Marks a node as replaceable content and returns it. Null passes through, so the result of
// addFrame can be handed in unchecked. A node without a parent is added here at depth 1; one that
// already has a parent stays where it is.
engine::Node* UpgradeWin::detail(engine::Node* node)
{
    if (!node)
        return nullptr;
    node->setTag(kDetailTag);
    if (!node->getParent())
        addChild(node, 1);
    return node;
}

void UpgradeWin::clearDetails()
{
    // Many nodes share the tag, so the lookup repeats until none is left. Sparks from playOnce
    // carry no such tag; they remove themselves when their animation ends.
    while (engine::Node* node = getChildByTag(kDetailTag))
        node->removeFromParent();
    // The demonstration was one of the removed nodes, so the pointer must not outlive this loop.
    demoNode = nullptr;
}

// Old details have to go before new ones are added, or both sets would lie on top of each other.
void UpgradeWin::refreshUI()
{
    refreshIcons();
    clearDetails();
    addDescription();
    addBars();
    addSkillNumbers();
    addDemo();
}

void UpgradeWin::addDescription()
{
    // Type and id choose the picture, for example "gun_desc_3.png" for gun 3. Anchored at its top
    // left, it extends down and to the right from the given point.
    detail(addFrame(this, descPrefix(type) + std::to_string(itemId) + ".png", {200, 245}, {0.0f, 1.0f}));
}

// Draws background, fill and end cap. The fill is anchored at its left edge, so scaling stretches
// it to the right only, and the cap is placed where a fill of `capRatio` ends. Callers pass the
// same value for both ratios to keep the cap on the end of the fill.
void UpgradeWin::addBar(std::string_view fill, std::string_view cap, float y, float ratio, float capRatio)
{
    detail(addFrame(this, "barbg.png", {kBarBackgroundX, y}, {0.0f, 0.5f}));
    if (engine::Sprite* bar = addFrame(this, std::string(fill), {kBarFillX, y}, {0.0f, 0.5f})) {
        detail(bar);
        // barScale looks the fill up under this name.
        bar->setName(std::string(fill));
        bar->setScaleX(ratio);
    }
    detail(addFrame(this, std::string(cap), {kBarFillX + kBarLength * capRatio, y}, {0.0f, 0.5f}));
}

float UpgradeWin::barScale(std::string_view fill) const
{
    const engine::Node* bar = part(fill);
    // -1 means there is no such bar, which keeps it apart from an empty bar with scale 0.
    return bar ? bar->getScaleX() : -1;
}

void UpgradeWin::addBars()
{
    const Sys* tables = Sys::getInstance();
    if (type == kAbility && itemId == kWallAbility) {
        const SysAbility* wall = tables->getAbilityById(itemId);
        // Level 0 has no entry in the list, so no wall bar is drawn before the first level.
        if (!wall || wall->atks.size() < static_cast<std::size_t>(kLevelBarLength) || level < 1)
            return;
        // The last level counts as full: with 100 at the current level and 400 at the last, the
        // bar is a quarter full.
        const float ratio = static_cast<float>(wall->atks[static_cast<std::size_t>(level - 1)]) /
                            static_cast<float>(wall->atks.back());
        detail(addFrame(this, "s_hp.png", {240, kWallBarY}, {0.5f, 0.5f}));
        detail(addFrame(this, "barbg.png", {kWallBarBackgroundX, kWallBarY}, {0.0f, 0.5f}));
        if (engine::Sprite* bar = addFrame(this, "wallBar", {kWallBarFillX, kWallBarY}, {0.0f, 0.5f})) {
            detail(bar);
            bar->setName("wallBar");
            bar->setScaleX(ratio);
        }
        detail(addFrame(this, "wallR", {kWallBarFillX + kBarLength * ratio, kWallBarY}, {0.0f, 0.5f}));
        return;
    }
    // Forts have no bars here, and among the remaining abilities only 1 and 3 do, the ids of
    // kBarrage and kNuke.
    if (type == kFort || (type == kAbility && itemId != 1 && itemId != 3))
        return;
    const std::vector<float>* strength = nullptr;
    if (type == kGun) {
        if (const SysGun* gun = tables->getGunById(itemId))
            strength = &gun->powerBar;
    } else if (const SysAbility* ability = tables->getAbilityById(itemId)) {
        strength = &ability->powerBar;
    }
    // An item still at level 0 shows the strength of level 1. A missing record or a list that is
    // too short gives an empty attack bar.
    const auto entry = static_cast<std::size_t>(level > 0 ? level - 1 : 0);
    const float attack = strength && entry < strength->size() ? (*strength)[entry] : 0;
    const float speed = barValue("gunSpeed", itemId);
    const float range = barValue("gunRange", itemId);
    detail(addFrame(this, "atk.png", {241, 152}, {0.5f, 0.5f}));
    detail(addFrame(this, "speed.png", {241, 117}, {0.5f, 0.5f}));
    detail(addFrame(this, "raduis.png", {241, 82}, {0.5f, 0.5f}));
    // Attack comes from the power bar as a percentage and is divided by 100; speed and range use
    // the 154 scale instead.
    addBar("yellowBar", "yellowR", kBarTopY, attack / kFullAttack, attack / kFullAttack);
    addBar("speedBar", "speedR", kBarTopY - kBarStep, speed / kFullBarValue, speed / kFullBarValue);
    addBar("rangeBar", "rangeR", kBarTopY - 2 * kBarStep, range / kFullBarValue, range / kFullBarValue);
}

void UpgradeWin::addSkillNumbers()
{
    if (type != kAbility)
        return;
    if (itemId == kEffectAbility) {
        detail(addFrame(this, "abi_effect.png", {332, 140}, {0.5f, 0.5f}));
        // The number follows the level with a fixed offset: level 1 shows 5, level 2 shows 6.
        engine::ui::TextAtlas* seconds = addNumber(this, "effectNum", std::to_string(level + kLevelOffset), {390, 140});
        detail(seconds);
        // The unit follows the number's real width with a gap of 4, so it moves along when the
        // number gains a digit. Without a number it takes the number's place.
        const float after = seconds ? 390 + seconds->getContentSize().width + 4 : 390;
        detail(addFrame(this, "second.png", {after, 140}, {0.0f, 0.5f}));
        detail(addFrame(this, "updesc.png", {315, 103}, {0.5f, 0.5f}));
    } else if (itemId == kFortLimitId) {
        detail(addFrame(this, "fortmax.png", {329, 134}, {0.5f, 0.5f}));
        detail(addNumber(this, "fortMaxNum", std::to_string(level + kLevelOffset), {395, 134}));
    }
}

std::string UpgradeWin::numberText(std::string_view name) const
{
    // A missing part and a part that is not a number label both end as null, and so as an empty
    // string.
    const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(part(name));
    return label ? label->getString() : "";
}

void UpgradeWin::addDemo()
{
    switch (type) {
    case kGun: addGunDemo(); break;
    case kFort: addFortDemo(); break;
    default: addSkillDemo(); break;
    }
    // The builders may return before setting demoNode; clearDetails has reset it, so null here
    // means there is nothing to name.
    if (demoNode)
        demoNode->setName("demo");
}

void UpgradeWin::addGunDemo()
{
    // The base is independent of the gun and stays visible even if no gun can be created for this
    // id.
    if (engine::Sprite* base = engine::Sprite::create("res/gun_base.png")) {
        base->setScale(kPictureScale);
        base->setAnchorPoint({0.5f, 0.0f});
        base->setPosition(kGunBaseAt);
        detail(base);
    }
    Gun* gun = Guns::create(itemId);
    if (!gun)
        return;
    gun->setScale(kPictureScale);
    gun->setPosition(kGunAt);
    gun->setSound(true);
    detail(gun);
    demoNode = gun;
    // Started last, once the gun has its place in the window.
    gun->demoStart();
}

void UpgradeWin::addFortDemo()
{
    // The second argument is fixed at 1, so the demonstration does not follow the level shown in
    // the window.
    Fort* fort = Forts::create(itemId, 1);
    if (!fort)
        return;
    fort->setAnchorPoint({0.5f, 0.0f});
    fort->setPosition(kFortAt);
    detail(fort);
    demoNode = fort;
    fort->demoStart();
    addDemoEnemy();
}

void UpgradeWin::addDemoEnemy()
{
    const std::string stem = EnemyArt::stem(kDemoEnemyResId);
    const std::string sheet = "res/" + stem + ".plist";
    engine::Sprite* enemy = Res::createSpriteWithFrames(Res::createFramesWithPList(sheet, stem + "_d_"));
    const SysFort* record = Sys::getInstance()->getFortById(itemId);
    // The rate is used as a divisor for the timer below, so zero or less means no enemy at all.
    if (!enemy || !record || record->freq <= 0)
        return;
    enemy->setName("demoEnemy");
    enemy->setPosition(kEnemyAt);
    enemy->setScale(kEnemyScale);
    detail(enemy);
    EnemyArt::loopFrames(enemy, sheet, stem + "_d_", kWalkFrameSeconds);
    // It flinches red at the fort's rhythm, sparks flying, as each shot lands.
    enemy->schedule(
        [this, enemy](float) {
            // Runs every 60 / freq seconds: a rate of 40 gives one hit each 1.5 s. The timer sits
            // on the enemy, itself a child of this window, and uses plain pointers to both, so it
            // must not run on after either is gone.
            enemy->runAction(engine::Sequence::create(engine::TintTo::create(kHitTintSeconds, 255, 90, 90),
                                                      engine::TintTo::create(kHitTintSeconds, 255, 255, 255)));
            // The two sparks appear at (-6, 0) and (6, 4) from the enemy. Their parent is the
            // window, so the enemy's scale and tint do not affect them.
            for (int i = 0; i < kHitSparks; ++i)
                playOnce(this, "bullet_1_hit_", enemy->getPosition() + engine::Vec2(12.0f * i - 6, 4.0f * i), 1,
                         kSkillFrameSeconds);
        },
        "hit", 60.0f / static_cast<float>(record->freq));
}

void UpgradeWin::addSkillDemo()
{
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("ability_icons_" + std::to_string(itemId) + ".png")) {
        icon->setPosition(kSkillAt);
        detail(icon);
    }
    // The other abilities show just their icon and leave demoNode null.
    if (itemId != kBarrage && itemId != kFreeze && itemId != kNuke)
        return;
    // An empty node carries the effect, so its sprites use offsets from kSkillAt and disappear
    // with it when the details are cleared.
    engine::Node* effect = engine::Node::create();
    effect->setPosition(kSkillAt);
    detail(effect);
    demoNode = effect;
    // The freeze is one endless loop and needs no timer, unlike the explosions below, which are
    // played anew each time.
    if (itemId == kFreeze) {
        if (engine::Sprite* frost = Res::createSpriteWithFrames(Res::createFramesWithFrameName("sd_"))) {
            effect->addChild(frost);
            EnemyArt::loopFrames(frost, {}, "sd_", kFreezeFrameSeconds);
        }
        return;
    }
    const bool barrage = itemId == kBarrage;
    effect->schedule(
        [effect, barrage](float) {
            // The callback holds a plain pointer to the node it is scheduled on, so the two belong
            // together. A barrage sets off three small blasts every 0.9 s, the other case one
            // large blast every 1.6 s.
            if (barrage) {
                for (const engine::Vec2 at : kBarrageHits)
                    playOnce(effect, "effect_die_xpl_", at, kBarrageScale, kSkillFrameSeconds);
            } else {
                playOnce(effect, "effect_die_xpl_", {}, kNukeScale, kSkillFrameSeconds);
            }
        },
        "skillDemo", barrage ? kBarrageSeconds : kNukeSeconds);
}

void UpgradeWin::buyBtnClick()
{
    if (!row)
        return;
    // The row carries out the purchase and reports nothing back; an unchanged level is the sign
    // that nothing was bought, and the window then stays as it is.
    row->buyBtnClick();
    if (row->level == level)
        return;
    level = row->level;
    // Going from level 0 to 1 refreshes the window without the upgrade effect; from 1 to 2 the
    // effect plays as well.
    if (level > 1)
        playUpgradeEffect({kEffectX, kEffectY});
    refreshUI();
}

void UpgradeWin::equipClick()
{
    if (!row)
        return;
    // The state is read before and after the click because the row decides whether it changes. The
    // effect and the new marking appear only on a real change. The details need no rebuild, since
    // they depend on type, id and level alone.
    const bool before = row->showsEquipped();
    row->equipClick();
    if (row->showsEquipped() != before) {
        playEquipEffect({kEffectX, kEffectY});
        showEquipped(row->showsEquipped());
    }
}
