/*
 * Builds a row of the upgrade lists and carries out its purchases and equipping. A purchase goes
 * through Pay first and only then raises the row's level and redraws its parts. Equipping changes
 * UserData first; once that is accepted, the row plays the ring, tells the equipment bar if there
 * is one and sets its mark, so the screen follows the profile.
 */
#include "StrengthenList.h"

#include "Forts.h"
#include "Fort.h"
#include "Gun.h"
#include "Guns.h"
#include "Pay.h"
#include "PopBottomView.h"
#include "SoundMgr.h"
#include "StrengThenView.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"

#include <string>
#include <vector>

namespace {

constexpr float kPictureScale = 0.8f;
constexpr int kGunWithLowerMount = 3;

const StrengthenItem::Places kRowPlaces{
    .touchArea = "mask1.png",
    .touchAt = {98, 85},
    .marksAt = {97, 174},
    .priceBackground = "wordbg2",
    .priceAt = {317, 42},
    .priceAnchor = {0.5f, 0.5f},
    .captionAt = {250, 41},
    .goldAt = {308, 40},
    .starAt = {305, 41},
    .upButtonAt = {505, 107},
    .maxLevelAt = {507, 85},
    .levelBarY = 155,
    .nameAt = {205, 168},
};

PopBuyType buyTypeOf(int type)
{
    switch (type) {
    case StrengthenItem::kGun: return PopBuyType::Gun;
    case StrengthenItem::kFort: return PopBuyType::Fort;
    default: return PopBuyType::Skill;
    }
}

PopBottomView* equipmentBar()
{
    StrengThenView* view = StrengThenView::getInstance();
    return view ? view->bottomView : nullptr;
}

} // namespace

StrengthenList* StrengthenList::create(int type, int level, int id)
{
    auto* row = new StrengthenList();
    row->type = type;
    row->level = level;
    row->itemId = id;
    // The base is initialised before build() loads a texture into it; if either fails, picture and
    // refresh are skipped.
    const bool built = row->ImageView::init() && row->build(kBackground, kRowPlaces);
    if (built) {
        row->addPicture();
        row->refreshIcons();
    }
    return engine::finishCreate(row, built);
}

void StrengthenList::addPicture()
{
    engine::Node* picture = nullptr;
    if (type == kGun) {
        // The base gets no name, so part("picture") finds the gun alone.
        if (engine::Sprite* base = engine::Sprite::create("res/gun_base.png")) {
            base->setScale(kPictureScale);
            base->setAnchorPoint({0.5f, 0.0f});
            base->setPosition(103, 10);
            addChild(base);
        }
        if (Gun* gun = Guns::create(itemId)) {
            gun->setScale(kPictureScale);
            gun->setAnchorPoint({0.5f, 0.0f});
            gun->setPosition(98, itemId == kGunWithLowerMount ? 26 : 30);
            picture = gun;
        }
    } else if (type == kFort) {
        if (Fort* fort = Forts::create(itemId, 1)) {
            fort->setAnchorPoint({0.5f, 0.0f});
            fort->setPosition(98, 38);
            picture = fort;
        }
    } else if (engine::Sprite* icon =
                   engine::Sprite::createWithSpriteFrameName("ability_icons_" + std::to_string(itemId) + ".png")) {
        icon->setPosition(95, 88);
        picture = icon;
    }
    if (picture) {
        picture->setName("picture");
        addChild(picture, 1);
    }
}

bool StrengthenList::buy()
{
    // Forts are ordered with level 0, the others with the level they are leaving. For a gun at
    // level 2, success makes it 3 and refreshIcons() then shows costs[3].
    if (!Pay::orderByGold(buyTypeOf(type), itemId, type == kFort ? 0 : level))
        return false;
    ++level;
    // Going from 0 to 1 is an unlock, not an upgrade, so it plays no flash.
    if (level > 1)
        playUpgradeEffect({kEffectX, kEffectY});
    refreshIcons();
    return true;
}

void StrengthenList::buyBtnClick()
{
    SoundMgr::getInstance()->playSound(SoundButton);
    buy();
}

void StrengthenList::equipClick() { toggleEquipped(); }

// Slots count from 1. A gun slot is cleared whatever gun it holds, so pass the one holding this
// item; forts are removed by id, and their slot number only serves the bar.
bool StrengthenList::takeOut(int slot)
{
    UserData* profile = UserData::getInstance();
    if (type == kFort)
        profile->removeForts(itemId);
    else if (!profile->equipGuns(slot, 0)) // the profile keeps the last gun: a battle needs one
        return false;
    playEquipEffect({kEffectX, kEffectY});
    if (PopBottomView* bar = equipmentBar()) {
        if (type == kGun)
            bar->RemoveGunCallBack(slot);
        else
            bar->RemoveFortGunCallBack(slot);
    }
    // Asks the profile again instead of assuming the item is gone, so the mark stays up if another
    // slot still holds it.
    showEquipped(isEquipped());
    return true;
}

bool StrengthenList::equipGuns() { return type == kGun && toggleEquipped(); }

bool StrengthenList::equipForts() { return type == kFort && toggleEquipped(); }

// Takes the item out of the first slot holding it; otherwise tries the empty slots in order,
// moving on when the profile refuses one. With slots {2, 3, 0}, gun 5 goes into slot 3, while gun
// 3 leaves slot 2. An ability would fall into the fort branch, but its row has no touch area, and
// equipGuns() and equipForts() check the type.
bool StrengthenList::toggleEquipped()
{
    if (level < 1)
        return false;
    UserData* profile = UserData::getInstance();
    const std::vector<int> slots = type == kGun ? profile->getGunsEquips() : profile->getFortsEquips();
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (slots[k] == itemId)
            return takeOut(static_cast<int>(k) + 1);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        if (slots[k] != 0 || !(type == kGun ? profile->equipGuns(slot, itemId) : profile->equipForts(slot, itemId)))
            continue;
        playEquipEffect({kEffectX, kEffectY});
        if (PopBottomView* bar = equipmentBar()) {
            if (type == kGun)
                bar->EquipGunFun(itemId);
            else
                bar->EquipFortGunFun(itemId);
        }
        showEquipped(true);
        return true;
    }
    return false;
}
