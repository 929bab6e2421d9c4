/*
 * Runs one of three battle skills: a falling bomb, a freeze or a barrage of shells. starFire
 * checks the conditions, takes the energy and starts Fire1, Fire2 or Fire3; the bomb and the
 * shells do their damage on landing, in bomb1 and bomb3. The closing effects call clearFromParent,
 * which counts the calls and removes the control once kClearAt is reached. Pending actions hold a
 * RefPtr to the control, so it stays alive until they have run. MapBoard applies the damage, the
 * slowing and the energy cost.
 */
#include "SkillControl.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "Common.h"
#include "EnemyArt.h"
#include "MapBoard.h"
#include "Res.h"
#include "SoundMgr.h"
#include "Sys.h"
#include "SysAbility.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/actions/Actions.h"
#include "engine/content/Animate.h"
#include "engine/content/LayerColor.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Opacity, out of 255, of the background while the skill is not armed: about 31 percent.
constexpr std::uint8_t kFaint = 80;
constexpr int kFreezeAbility = 2;
constexpr float kExplosionFrameSeconds = 0.05f;

// The bomb falls from 240 points above the mark.
constexpr float kBombDrop = 240;
constexpr float kBombFallSeconds = 0.4f;
constexpr float kFlashSeconds = 0.05f;
constexpr float kFlashFade = 0.01f;
constexpr engine::Vec2 kFlashPosition{-20, 20};
constexpr float kBigBlastScale = 2.3f;
// Heights above the mark: the big blast climbs from 85 to 155, 70 points in one second.
constexpr float kBigBlastFrom = 85;
constexpr float kBigBlastTo = 155;
constexpr float kBigBlastRise = 1.0f;
constexpr float kBombCraterScale = 1.8f;
constexpr float kBombCraterStay = 1.1f;
constexpr float kBombCraterFade = 0.3f;
constexpr engine::Vec2 kBombShake{15, 15};
constexpr float kBombShakeSeconds = 0.06f;

constexpr float kFreezeFrameSeconds = 0.12f;
constexpr float kFreezeFadeIn = 0.1f;
constexpr float kFreezeFadeOut = 0.16f;

// Shells come in from the upper left, each landing at its own offset from the mark.
constexpr engine::Vec2 kShellStart{-210, 210};
constexpr float kShellFlight = 0.4f;
constexpr std::array<engine::Vec2, SkillControl::kBarrageShells> kShellOffsets{
    {{0, 0}, {-60, 37}, {33, 44}, {72, -39}, {-24, -43}}};
constexpr float kShellCraterDelay = 0.16f;
constexpr float kShellCraterStay = 0.5f;
constexpr float kShellCraterFade = 0.6f;

/// A frame as a sprite, or an empty sprite without its picture, so a strike keeps its timing.
engine::Sprite* frameOrEmpty(const std::string& name)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite)
        sprite = engine::Sprite::create();
    sprite->setAnchorPoint({0.5f, 0.5f});
    return sprite;
}

} // namespace

SkillControl* SkillControl::create(int skill)
{
    // Keeping skill within 1 to kSkillCount also keeps the result of abilityOf within that range.
    if (skill < 1 || skill > kSkillCount)
        return nullptr;
    auto* control = new SkillControl();
    control->skill = skill;
    return engine::finishCreate(control, control->init());
}

bool SkillControl::init()
{
    if (!Layer::init())
        return false;
    // The background is optional, which is why the later look-ups by its tag check for null.
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("skillbg_" + std::to_string(skill) + ".png")) {
        background->setAnchorPoint({0.5f, 0.5f});
        background->setOpacity(kFaint);
        addChild(background, -1, kBackgroundTag);
    }
    return true;
}

int SkillControl::abilityOf(int skill)
{
    // Skills and abilities are numbered in opposite order: with three skills, 1 maps to 3, 2 to 2
    // and 3 to 1.
    return kSkillCount + 1 - skill;
}

int SkillControl::energyCost(int skill)
{
    const SysAbility* record = Sys::getInstance()->getAbilityById(abilityOf(skill));
    return record ? record->needEnergy : 0;
}

int SkillControl::radiusOf(int skill)
{
    switch (skill) {
    case 1: return kBombRadius;
    case 2: return kFreezeRadius;
    default: return kShellRadius;
    }
}

int SkillControl::damageOf(int skill)
{
    const int ability = abilityOf(skill);
    const SysAbility* record = Sys::getInstance()->getAbilityById(ability);
    if (!record || record->atks.empty())
        return 0;
    // Keeps the level inside the damage table: with five entries, level 0 uses the first and level
    // 7 the fifth. The empty table is ruled out above, because clamp needs an upper bound no lower
    // than 1.
    const int level = std::clamp(UserData::getInstance()->getAbilitysById(ability), 1, static_cast<int>(record->atks.size()));
    return record->atks[static_cast<std::size_t>(level - 1)];
}

int SkillControl::freezeSeconds()
{
    // Each level adds one second. If kSkillLevels were 5, level 1 would freeze for 5 seconds and
    // level 3 for 7.
    return SysAbility::kSkillLevels - 1 + UserData::getInstance()->getAbilitysById(kFreezeAbility);
}

engine::Sprite* SkillControl::playExplosion(engine::Node* layer, engine::Vec2 at, float scale, int z)
{
    const Res::Frames frames = Res::createFramesWithPList("res/effect_die_xpl.plist", "effect_die_xpl_");
    engine::Sprite* blast = Res::createSpriteWithFrames(frames);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, kExplosionFrameSeconds, 1);
    // Sprite and action are both autoreleased, so nothing is left behind when only one of them
    // could be made.
    if (!layer || !blast || !play)
        return nullptr;
    blast->setAnchorPoint({0.5f, 0.5f});
    blast->setPosition(at);
    blast->setScale(scale);
    layer->addChild(blast, z);
    // The blast removes itself after one run, so a caller may add an action to the returned sprite
    // at once but should not keep the pointer.
    blast->runAction(engine::Sequence::create(play, engine::RemoveSelf::create()));
    return blast;
}

void SkillControl::addCrater(engine::Node* parent, engine::Vec2 at, int z, float scale, float showAfter, float stay,
                             float fade, std::function<void()> finished)
{
    engine::Sprite* crater = frameOrEmpty("dankeng.png");
    crater->setPosition(at);
    crater->setScale(scale);
    crater->setVisible(showAfter <= 0);
    parent->addChild(crater, z);
    // finished runs after the fade but before the crater's own removal, so it may take the parent
    // away, and the crater with it.
    crater->runAction(engine::Sequence::create(
        engine::DelayTime::create(showAfter), engine::Show::create(), engine::DelayTime::create(stay),
        engine::FadeOut::create(fade), engine::CallFunc::create([finished = std::move(finished)] {
            if (finished)
                finished();
        }),
        engine::RemoveSelf::create()));
}

void SkillControl::setCanFire(bool armed)
{
    canFire = armed;
    if (engine::Node* background = getChildByTag(kBackgroundTag))
        background->setOpacity(armed ? 255 : kFaint);
}

void SkillControl::starFire(engine::Vec2 point)
{
    // A release during a running strike is ignored; it would otherwise take the energy a second
    // time.
    if (busy)
        return;
    MapBoard* board = MapBoard::getInstance();
    // subEnergy stands last, so energy is taken only when the skill is armed and has a board and a
    // layer to strike on.
    if (!canFire || !board || !effectLayer() || !board->subEnergy(energyCost(skill))) {
        // Starting at 10, the single call below brings the count to 11, so kClearAt must not
        // exceed 11. The bomb and the freeze start at 10 too, as each has one closing effect.
        clearCount = 10;
        clearFromParent();
        return;
    }
    setCanFire(false);
    if (engine::Node* background = getChildByTag(kBackgroundTag))
        background->setVisible(false);
    // Must be set before the switch, because Fire2 reads the target through strikePoint straight
    // away.
    target = point;
    busy = true;
    BattleTrace::skill(skill, point.x, point.y);
    switch (skill) {
    case 1:
        clearCount = 10;
        Fire1();
        break;
    case 2:
        clearCount = 10;
        Fire2();
        break;
    default:
        // The barrage counts from 0, since each shell's crater makes its own call and the control
        // has to last through them.
        clearCount = 0;
        Fire3(1);
        break;
    }
}

void SkillControl::clearFromParent()
{
    if (++clearCount < kClearAt)
        return;
    // Keeps the control alive past removeFromParent, because skill is still read below.
    engine::RefPtr<SkillControl> self(this);
    removeFromParent();
    // Reached once at the end of the strike, not between the shells of a barrage.
    if (MapBoard* board = MapBoard::getInstance())
        board->useBombClear();
    if (BoardView* hud = UIGlobal::boardView)
        hud->onSkillDone(skill);
}

engine::Node* SkillControl::effectLayer() const
{
    MapBoard* board = MapBoard::getInstance();
    // Null as well once the control has left its parent; bomb1 and bomb3 test for this before they
    // strike.
    return board && getParent() ? board->effectLayer : nullptr;
}

engine::Vec2 SkillControl::onEffectLayer() const
{
    return EnemyArt::convert(getParent(), effectLayer(), getPosition());
}

engine::Vec2 SkillControl::strikePoint() const
{
    MapBoard* board = MapBoard::getInstance();
    // The target is kept as it was given and converted anew for each hit, so a later shell uses
    // the board's position at that moment.
    return board ? board->convertToBoardSpace(target) : target;
}

void SkillControl::Fire1()
{
    const engine::Vec2 here = onEffectLayer();
    engine::Sprite* bomb = frameOrEmpty("hedan.png");
    bomb->setPosition(here + engine::Vec2(0, kBombDrop));
    effectLayer()->addChild(bomb);
    // The bomb hangs on the effect layer, not on this control, so its call-back could come after
    // the control was removed; self keeps the object valid until then.
    engine::RefPtr<SkillControl> self(this);
    // bomb1 runs before RemoveSelf, so the captured bomb pointer still refers to a live sprite.
    bomb->runAction(engine::Sequence::create(engine::MoveTo::create(kBombFallSeconds, here),
                                             engine::CallFunc::create([self, bomb] { self->bomb1(bomb); }),
                                             engine::RemoveSelf::create()));
}

void SkillControl::bomb1(engine::Sprite* bomb)
{
    MapBoard* board = MapBoard::getInstance();
    engine::Node* effects = effectLayer();
    // Hidden before the check, so the bomb disappears on landing even when there is nothing left
    // to strike.
    bomb->setVisible(false);
    if (!board || !effects)
        return;
    SoundMgr::getInstance()->playSound(SoundNuke);
    board->useBombHurt(strikePoint(), kBombRadius, damageOf(skill));
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* flash = engine::LayerColor::create({255, 255, 255, 255}, screen.width, screen.height);
    flash->setPosition(kFlashPosition);
    effects->addChild(flash);
    flash->runAction(engine::Sequence::create(engine::DelayTime::create(kFlashSeconds),
                                              engine::FadeOut::create(kFlashFade), engine::RemoveSelf::create()));
    const engine::Vec2 here = onEffectLayer();
    playExplosion(effects, here, 1, 0);
    if (engine::Sprite* rising = playExplosion(effects, here + engine::Vec2(0, kBigBlastFrom), kBigBlastScale, 0))
        rising->runAction(engine::MoveTo::create(kBigBlastRise, here + engine::Vec2(0, kBigBlastTo)));
    engine::RefPtr<SkillControl> self(this);
    // The crater is a child of this control, so the empty position is the mark itself. It ends
    // after 1.1 + 0.3 = 1.4 seconds, and the skill with it.
    addCrater(this, {}, 0, kBombCraterScale, 0, kBombCraterStay, kBombCraterFade, [self] { self->clearFromParent(); });
    board->shake(kBombShake, kBombShakeSeconds, 2);
}

void SkillControl::Fire2()
{
    // Not checked for null here, since starFire has just tested the board and calls this directly.
    MapBoard* board = MapBoard::getInstance();
    SoundMgr::getInstance()->playSound(SoundFreeze);
    const int seconds = freezeSeconds();
    // The duration is passed in tenths of a second: 6 seconds become 60.
    board->useBombSlow(strikePoint(), kFreezeRadius, seconds * 10, 0);
    engine::Sprite* effect = frameOrEmpty("skill2Effect.png");
    effect->setOpacity(0);
    // The snow inside fades with the haze.
    effect->setCascadeOpacityEnabled(true);
    addChild(effect, 1);
    const Res::Frames frames = Res::createFramesWithFrameName("sd_");
    if (engine::Sprite* snow = Res::createSpriteWithFrames(frames)) {
        snow->setAnchorPoint({0.5f, 0.5f});
        snow->setPosition(effect->getContentSize().width / 2, effect->getContentSize().height / 2);
        effect->addChild(snow, 2);
        // The snow sprite exists only when there are frames, so an action can be built here too.
        // It loops until the haze goes.
        snow->runAction(Res::createAnimateWithFrames(frames, "slowDown", kFreezeFrameSeconds, 0));
    }
    engine::RefPtr<SkillControl> self(this);
    // The delay leaves room for both fades, so the haze lasts as long as the freeze: with 6
    // seconds, 0.1 + 5.74 + 0.16. The haze has no removal of its own; as a child it goes with the
    // control.
    effect->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFreezeFadeIn),
        engine::DelayTime::create(static_cast<float>(seconds) - kFreezeFadeIn - kFreezeFadeOut),
        engine::FadeOut::create(kFreezeFadeOut), engine::CallFunc::create([self] { self->clearFromParent(); })));
}

engine::Vec2 SkillControl::retPos3(int k) const
{
    // k counts from 1, so shell 2 takes the second offset and lands at (-60, 37) from the mark. A
    // k outside the range uses the nearest end.
    return onEffectLayer() + kShellOffsets[static_cast<std::size_t>(std::clamp(k, 1, kBarrageShells) - 1)];
}

void SkillControl::Fire3(int k)
{
    const engine::Vec2 landing = retPos3(k);
    // The shells share one starting point; their paths differ by landing offset alone.
    const engine::Vec2 start = onEffectLayer() + kShellStart;
    engine::Sprite* shell = frameOrEmpty("bullet_3.png");
    shell->setPosition(start);
    shell->setRotation(getAngle(landing, start));
    effectLayer()->addChild(shell, 0, kShellTag);
    engine::RefPtr<SkillControl> self(this);
    shell->runAction(engine::Sequence::create(engine::MoveTo::create(kShellFlight, landing),
                                              engine::CallFunc::create([self, shell, k] { self->bomb3(shell, k); }),
                                              engine::RemoveSelf::create()));
}

void SkillControl::bomb3(engine::Sprite* shell, int k)
{
    MapBoard* board = MapBoard::getInstance();
    engine::Node* effects = effectLayer();
    shell->setVisible(false);
    if (!board || !effects)
        return;
    SoundMgr::getInstance()->playSound(SoundBomb);
    // Every shell strikes around the release point; the list of struck enemies keeps it to one hit each.
    board->useBombHurt(strikePoint(), kShellRadius, damageOf(skill));
    const engine::Vec2 landing = retPos3(k);
    engine::RefPtr<SkillControl> self(this);
    // The landing point is in the effect layer's space but the crater is a child of this control,
    // hence the conversion. Its call comes 0.16 + 0.5 + 0.6 = 1.26 seconds after the hit, by which
    // time later shells may have landed.
    addCrater(this, EnemyArt::convert(effects, this, landing), 1, 1, kShellCraterDelay, kShellCraterStay,
              kShellCraterFade, [self] { self->clearFromParent(); });
    playExplosion(effects, landing, 1, 2);
    // The next shell is fired when this one lands, so hits come 0.4 seconds apart and the third
    // falls about 1.2 seconds after the first was fired.
    if (k < kBarrageShells)
        Fire3(k + 1);
}
