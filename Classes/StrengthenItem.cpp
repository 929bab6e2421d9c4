/*
 * Builds the parts of an upgrade item once as named child nodes, then shows or hides them as its
 * level and equipped state change. A subclass sets type and itemId first, because build() picks
 * frames, marks and star counts from them; level must be set before refreshIcons(). Parts are
 * looked up by child name through part(), so the names given in the add functions and those used
 * in refreshIcons() have to agree. Prices come from the Sys tables, the equipped state from
 * UserData, and taps go to the two virtual click handlers.
 */
#include "StrengthenItem.h"

#include "BaseUI.h"
#include "PopGoldView.h"
#include "Sys.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/content/Animate.h"
#include "engine/content/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"

#include "Res.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kGunMaxLevel = 5;
constexpr int kSkillMaxLevel = 5;
constexpr int kFortLimitMaxLevel = 76;
constexpr int kUpgradeFrom = 1;
// The upgrade button's last level is one below the top: 4 of 5 for guns and skills, 75 of 76 for
// the fort limit. Changing a maximum above means changing its partner here too.
constexpr int kGunUpgradeTo = 4;
constexpr int kFortLimitUpgradeTo = 75;
constexpr float kLabelScale = 0.8f;
constexpr float kLevelBarX = 404;
constexpr float kLevelBarStep = 26;
constexpr float kNameXOfFortLimit = 195;
constexpr float kUpgradeFrameSeconds = 0.05f;
constexpr float kEquipEffectScale = 2.1f;
constexpr float kEquipEffectSeconds = 0.4f;
constexpr int kEffectZ = 20;

const char* namePrefix(int type)
{
    switch (type) {
    case StrengthenItem::kGun: return "guns_name_";
    case StrengthenItem::kFort: return "forts_name_";
    default: return "ability_name_";
    }
}

engine::ui::ImageView* addImage(engine::Node* parent, const char* frame, const std::string& name, engine::Vec2 at,
                                int z = 1)
{
    // A frame that can't be created adds no child, and setShown() later passes over the missing
    // name.
    engine::ui::ImageView* image = engine::ui::ImageView::create({frame, engine::ui::ImageSource::Kind::Frame});
    if (!image)
        return nullptr;
    image->setName(name);
    image->setPosition(at);
    parent->addChild(image, z);
    return image;
}

/// Where a label sits at the right edge of its icon.
engine::Vec2 rightOf(const engine::Node* icon, float rise)
{
    if (!icon)
        return {};
    // The anchor decides how much of the width lies to the right: an icon 40 wide, anchored at its
    // middle at x 308, gives 308 + 40 * 0.5 = 328. The icon's scale isn't counted.
    return {icon->getPositionX() + icon->getContentSize().width * (1 - icon->getAnchorPoint().x),
            icon->getPositionY() + rise};
}

} // namespace

engine::ui::TextAtlas* StrengthenItem::addNumber(engine::Node* parent, const std::string& name, const std::string& text,
                                                 engine::Vec2 at, float scale)
{
    engine::ui::TextAtlas* label = engine::ui::TextAtlas::create(text, "num/gold_num.png", {19, 21}, '0');
    if (!label)
        return nullptr;
    label->setName(name);
    // Anchored at its left edge, a longer price grows to the right, away from its icon.
    label->setAnchorPoint({0.0f, 0.5f});
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label, 2);
    return label;
}

int StrengthenItem::maxLevel(int type, int id)
{
    switch (type) {
    case kGun: return kGunMaxLevel;
    case kAbility: return id == kFortLimitId ? kFortLimitMaxLevel : kSkillMaxLevel;
    default: return 1;
    }
}

int StrengthenItem::nextPrice(int type, int id, int level)
{
    if (type == kFort || level <= 0 || level >= maxLevel(type, id))
        return -1;
    const Sys* tables = Sys::getInstance();
    const std::vector<int>* costs = nullptr;
    // Guns and skills keep the price of reaching level n at index n - 1, so the step from level 2
    // to 3 reads costs[2]. The fort limit's list starts with its first upgrade instead: level 1
    // reads costs[0] and level 75 reads costs[74].
    int index = level;
    if (type == kGun) {
        if (const SysGun* gun = tables->getGunById(id))
            costs = &gun->costs;
    } else if (const SysAbility* ability = tables->getAbilityById(id)) {
        costs = &ability->costs;
        if (id == kFortLimitId)
            index = level - 1;
    }
    // A missing record or a list too short for the level also counts as no price, so callers test
    // for a negative result, not for 0.
    if (!costs || index < 0 || index >= static_cast<int>(costs->size()))
        return -1;
    return (*costs)[static_cast<std::size_t>(index)];
}

bool StrengthenItem::isEquipped() const
{
    if (type == kAbility)
        return false;
    UserData* profile = UserData::getInstance();
    const std::vector<int> slots = type == kGun ? profile->getGunsEquips() : profile->getFortsEquips();
    return std::find(slots.begin(), slots.end(), itemId) != slots.end();
}

engine::Node* StrengthenItem::part(std::string_view name) const
{
    for (engine::Node* child : getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

bool StrengthenItem::build(const std::string& background, const Places& places)
{
    if (!loadTexture({background, engine::ui::ImageSource::Kind::File}))
        return false;
    // Only the pointer is kept, and refreshIcons() looks the background up by it later, so the
    // name must outlive the item, as a string literal does.
    priceBackgroundName = places.priceBackground;
    // Abilities have no equip slots, so they get neither touch area nor marks.
    if (type != kAbility) {
        if (engine::ui::ImageView* touch = addImage(this, places.touchArea, "touchArea", places.touchAt, 3)) {
            touch->setTouchEnabled(true);
            touch->addTouchEventListener([this](engine::Ref*, TouchEventType event) {
                if (event == TouchEventType::Ended)
                    equipClick();
            });
        }
        addMarks(places);
    }
    addPriceParts(places);
    if (engine::ui::Button* up =
            engine::ui::Button::create({"strengthen/s_upbtn.png", engine::ui::ImageSource::Kind::File})) {
        up->setName("upBtn");
        up->setPosition(places.upButtonAt);
        addChild(up, 3);
        BaseUI::bindButton(up, [this] { buyBtnClick(); }, false, 1.1f);
    }
    addImage(this, "max_level.png", "maxlv", places.maxLevelAt);
    addLevelBar(places.levelBarY);
    addName(places.nameAt);
    return true;
}

void StrengthenItem::addMarks(const Places& places)
{
    addImage(this, "equiped.png", "equiped", places.marksAt, 2);
    addImage(this, "no_equip.png", "noequip", places.marksAt, 2);
}

void StrengthenItem::addPriceParts(const Places& places)
{
    if (engine::ui::ImageView* price = addImage(this, "wordbg.png", places.priceBackground, places.priceAt))
        price->setAnchorPoint(places.priceAnchor);
    // The two captions share one position because refreshIcons() shows the first for an owned item
    // and the second for a locked one.
    addImage(this, "upneed.png", "upNeed", places.captionAt, 2);
    addImage(this, "unlock_need.png", "unlockNeed", places.captionAt, 2);
    engine::ui::ImageView* gold = addImage(this, "gold.png", "goldPic", places.goldAt, 2);
    engine::ui::ImageView* star = addImage(this, "s_star.png", "star", places.starAt, 2);
    const SysGun* gun = type == kGun ? Sys::getInstance()->getGunById(itemId) : nullptr;
    const SysFort* fort = type == kFort ? Sys::getInstance()->getFortById(itemId) : nullptr;
    // The gold text is a placeholder until refreshGold() writes a price; the star count is set
    // here once and is 0 for abilities.
    goldLabel = addNumber(this, "goldNum", "0", rightOf(gold, 1), kLabelScale);
    starLabel = addNumber(this, "starNum", std::to_string(gun ? gun->unlockStar : fort ? fort->unlockStar : 0),
                          rightOf(star, 0), kLabelScale);
}

void StrengthenItem::addLevelBar(float y)
{
    // Cells stand at x 430 to 534 in steps of 26, each light one over its dark one, so hiding a
    // light cell uncovers the dark. They are added for every kind, and refreshIcons() hides them
    // where no bar belongs.
    for (int i = 1; i <= kLevelBarLength; ++i) {
        const engine::Vec2 at{kLevelBarX + kLevelBarStep * static_cast<float>(i), y};
        addImage(this, "level_dark.png", "dark_" + std::to_string(i), at);
        addImage(this, "level_light.png", "light_" + std::to_string(i), at, 2);
    }
}

void StrengthenItem::addName(engine::Vec2 at)
{
    if (type == kAbility && itemId == kFortLimitId)
        at.x = kNameXOfFortLimit;
    const std::string frame = namePrefix(type) + std::to_string(itemId) + ".png";
    if (engine::ui::ImageView* name = addImage(this, frame.c_str(), "name", at))
        name->setAnchorPoint({0.0f, 0.5f});
}

void StrengthenItem::setShown(std::string_view name, bool shown)
{
    if (engine::Node* node = part(name))
        node->setVisible(shown);
}

// Works in passes, the later ones overriding the earlier: locked against owned parts first, then
// the price is hidden for owned forts and for items at the top. Call it after each change of
// level, since setStatus() only stores the number.
void StrengthenItem::refreshIcons()
{
    const bool owned = level >= 1;
    const int top = maxLevel(type, itemId);
    for (const char* name : {"unlockNeed", "star", "starNum"})
        setShown(name, !owned);
    for (const char* name : {"upNeed", "goldPic", "goldNum"})
        setShown(name, owned);
    setShown(priceBackgroundName, true);
    if (type == kFort && owned)
        for (const char* name : {"upNeed", priceBackgroundName, "goldPic", "goldNum"})
            setShown(name, false);
    const bool upgradable = type != kFort && level >= kUpgradeFrom &&
                            level <= (type == kAbility && itemId == kFortLimitId ? kFortLimitUpgradeTo : kGunUpgradeTo);
    setShown("upBtn", upgradable);
    // Forts are left out because their maximum is 1, which would mark each owned fort as full.
    const bool atTop = type != kFort && level >= top;
    setShown("maxlv", atTop);
    if (atTop)
        for (const char* name : {"upNeed", priceBackgroundName, "goldPic", "goldNum"})
            setShown(name, false);
    if (type != kAbility)
        showEquipped(isEquipped());
    // The fort limit has 76 levels against five cells, so it shows no bar. For the others, level 3
    // lights cells 1 to 3 and leaves 4 and 5 dark.
    const bool bar = owned && (type == kGun || (type == kAbility && itemId != kFortLimitId));
    for (int i = 1; i <= kLevelBarLength; ++i) {
        setShown("dark_" + std::to_string(i), bar);
        setShown("light_" + std::to_string(i), bar && i <= level);
    }
    // This can show the gold parts again, but only for a price of 0 or more; locked items, forts
    // and items at the top get -1 and keep what was hidden above.
    refreshGold();
}

void StrengthenItem::refreshGold()
{
    const int price = nextPrice(type, itemId, level);
    if (price < 0 || !goldLabel)
        return;
    goldLabel->setString(PopGoldView::groupDigits(price));
    setShown("goldPic", true);
    setShown("goldNum", true);
}

// Reads what the screen shows, while isEquipped() asks the profile. Abilities have no mark and
// give false.
bool StrengthenItem::showsEquipped() const
{
    const engine::Node* mark = part("equiped");
    return mark && mark->isVisible();
}

void StrengthenItem::showEquipped(bool equipped)
{
    setShown("equiped", equipped);
    setShown("noequip", !equipped);
}

void StrengthenItem::playUpgradeEffect(engine::Vec2 at)
{
    const Res::Frames frames = Res::createFramesWithFrameName("ta_sj");
    engine::Sprite* flash = Res::createSpriteWithFrames(frames);
    engine::Animate* play = Res::createAnimateWithFrames(frames, nullptr, kUpgradeFrameSeconds, 1);
    if (!flash || !play)
        return;
    flash->setPosition(at);
    addChild(flash, kEffectZ);
    // The sprite removes itself after the last frame, so repeated upgrades don't pile up children.
    flash->runAction(engine::Sequence::create(play, engine::RemoveSelf::create()));
}

void StrengthenItem::playEquipEffect(engine::Vec2 at)
{
    engine::Sprite* ring =
        engine::Sprite::createWithSpriteFrameName(type == kFort ? "fort_equip_effect.png" : "gun_equip_effect.png");
    if (!ring)
        return;
    ring->setPosition(at);
    addChild(ring, kEffectZ);
    // Growing and fading run together for 0.4 seconds, and the removal waits for both.
    ring->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kEquipEffectSeconds, kEquipEffectScale),
                              engine::FadeOut::create(kEquipEffectSeconds)),
        engine::RemoveSelf::create()));
}
