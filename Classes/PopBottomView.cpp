/*
 * Builds the equipment bar and shows the profile's gun and fort slots in it. loadRes binds the
 * buttons and creates the slot nodes, refreshView rebuilds the icons on Refresh_BottomView, and
 * the Equip and Remove methods change single icons in between. Slot nodes are found again by tag,
 * so a slot counts as free when no child carries its icon tag. Taps go the other way: a slot's
 * listener calls slotTapped, which opens the upgrade screen, switches its page or asks it to take
 * the item out. The bar itself reads the profile's slots but does not write them.
 */
#include "PopBottomView.h"

#include "GameEvent.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "StrengThenView.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/content/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

namespace {

constexpr float kGunIconRotation = 45;
// Slot numbers start at 1, so the X offsets lie one step left of the first slot. Guns sit at 73 +
// 55 = 128, 201 and 274, forts at 73 + 292 = 365, 438 and 511.
constexpr float kSlotStep = 73;
constexpr float kGunSlotX = 55;
constexpr float kFortSlotX = 292;
constexpr float kSlotDrop = 23;
constexpr int kSlotZ = 9;
constexpr int kIconZ = 10;
constexpr float kPressedGunIconScale = 0.65f;
constexpr float kPressedFortIconScale = 1.0f;
// Used for a slot's background while its icon is pressed; kTouchedSlotScale applies when the
// background itself is pressed.
constexpr float kPressedSlotScale = 1.12f;
constexpr float kTouchedSlotScale = 1.0f;
// Unlike the slot offsets, these are the X of the first slot's effect, since showEquipEffect
// multiplies the step by slot - 1.
constexpr float kEffectGunX = 126;
constexpr float kEffectFortX = 365;
constexpr float kEffectDrop = 25;
constexpr float kEffectScale = 0.85f;
constexpr float kEffectSeconds = 0.67f;
constexpr int kEffectZ = 99;
// Touches on the bar's background open the guns page left of this x, the forts page right of it.
constexpr float kBackgroundSplitX = 320;

int kindOf(bool fort) { return fort ? StrengThenView::kFortPage : StrengThenView::kGunPage; }

// Item id in a slot numbered from 1, or 0 when the number is out of range or the profile's list is
// shorter. Slot 0 would wrap to a huge index, so slot >= 1 is tested before the list is read.
int slotItem(bool fort, int slot)
{
    UserData* profile = UserData::getInstance();
    const std::vector<int> slots = fort ? profile->getFortsEquips() : profile->getGunsEquips();
    const auto index = static_cast<std::size_t>(slot - 1);
    return slot >= 1 && index < slots.size() ? slots[index] : 0;
}

} // namespace

PopBottomView* PopBottomView::create(std::function<void()> backCallFunc, bool takesBackKey)
{
    auto* bar = new PopBottomView();
    bar->backCallFunc = std::move(backCallFunc);
    bar->takesBackKey = takesBackKey;
    return engine::finishCreate(bar, bar->init());
}

bool PopBottomView::init()
{
    if (!BaseUI::init())
        return false;
    initWidgetUI("PopBottomView", 0, 4);
    setContentSize({winSize.width, kHeight});
    // Lifts the bar by the visible origin, so it rests on the lower edge of the visible area when
    // that area does not start at 0.
    setPositionY(getPositionY() + engine::Director::getInstance()->getVisibleOrigin().y);
    // A layout that failed to load shows as a null rootNode; loadRes must not search for widgets
    // then.
    return rootNode && loadRes();
}

bool PopBottomView::loadRes()
{
    auto* back = find<engine::ui::Widget>("Btn_back");
    auto* upgrade = find<engine::ui::Widget>("Btn_strengthen");
    // below_bg and Btn_strengthen are looked up again by the methods called below, which use them
    // without a null check, so this test has to come first.
    if (!back || !upgrade || !getWidgetByNameUI("below_bg"))
        return false;
    bindButton(back, [this] { backAction(); }, false, 1.1f);
    bindUpgradeButton();
    listenForBackground();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        EquipGunBgCallBack(slot);
        if (const int gun = slotItem(false, slot); gun > 0)
            EquipGunCallBack(slot, gun);
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        EquipFortGunBgCallBack(slot);
        if (const int fort = slotItem(true, slot); fort > 0)
            EquipFortGunCallBack(slot, fort);
    }
    return true;
}

void PopBottomView::onEnter()
{
    BaseUI::onEnter();
    // onEnter runs again when the bar re-enters a scene; the flag keeps the listeners from being
    // added twice, which would run each action twice.
    if (listening)
        return;
    listening = true;
    listenForEvent(GameEvent::Refresh_BottomView, [this] { refreshView(); });
    if (takesBackKey)
        listenForKeys();
}

// The back key closes the top window while one is open and runs the back action only when the list
// of open windows is empty, so one release does one thing.
void PopBottomView::listenForKeys()
{
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code != engine::EventKeyboard::KeyCode::Back)
            return;
        if (PublicPopWin::openWins.empty())
            backAction();
        else
            PublicPopWin::closePopWin();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The press must begin on the background, but the release point picks the page: x = 320 still
// opens the guns page, 321 the forts page. Nothing happens while an upgrade screen is up.
void PopBottomView::listenForBackground()
{
    engine::Node* background = getWidgetByNameUI("below_bg");
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [background](engine::Touch* touch, engine::Event*) {
        return contains(background, touch->getLocation());
    };
    listener->onTouchEnded = [](engine::Touch* touch, engine::Event*) {
        if (StrengThenView::current())
            return;
        StrengThenView::open(touch->getLocation().x <= kBackgroundSplitX ? StrengThenView::kGunPage
                                                                          : StrengThenView::kFortPage,
                             0);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, background);
}

void PopBottomView::bindUpgradeButton()
{
    auto* upgrade = find<engine::ui::Widget>("Btn_strengthen");
    // The click comes last, after the scene has been asked to change.
    bindButton(upgrade, [] {
        if (!StrengThenView::current())
            StrengThenView::open(StrengThenView::kGunPage, 0);
        SoundMgr::getInstance()->playSound(SoundButton);
    }, false, 1.1f);
}

void PopBottomView::backAction()
{
    SoundMgr::getInstance()->playSound(SoundButton);
    if (backCallFunc)
        backCallFunc();
}

engine::Vec2 PopBottomView::slotPosition(bool fort, int slot) const
{
    return {kSlotStep * static_cast<float>(slot) + (fort ? kFortSlotX : kGunSlotX), kHeight / 2 - kSlotDrop};
}

engine::Sprite* PopBottomView::slotNode(int tag) const { return dynamic_cast<engine::Sprite*>(getChildByTag(tag)); }

engine::Sprite* PopBottomView::gunIcon(int slot) const { return slotNode(kGunIconTag * slot); }

engine::Sprite* PopBottomView::fortIcon(int slot) const { return slotNode(kFortIconTag * slot); }

void PopBottomView::EquipGunBgCallBack(int slot) { addSlotBackground(false, slot); }

void PopBottomView::EquipFortGunBgCallBack(int slot) { addSlotBackground(true, slot); }

void PopBottomView::EquipGunCallBack(int slot, int gunId) { addIcon(false, slot, gunId); }

void PopBottomView::EquipFortGunCallBack(int slot, int fortId) { addIcon(true, slot, fortId); }

// Does nothing when the tag is already taken, so refreshView can call it for each slot without
// stacking backgrounds. Tags are the base times the slot number: the gun backgrounds get 13, 26
// and 39, the fort ones 14, 28 and 42, which collide neither with each other nor with the icon
// tags.
void PopBottomView::addSlotBackground(bool fort, int slot)
{
    const int tag = (fort ? kFortSlotTag : kGunSlotTag) * slot;
    if (slot < 1 || slot > kSlotCount || getChildByTag(tag))
        return;
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(fort ? "fortsbg.png" : "gunsbg.png");
    if (!background)
        return;
    background->setPosition(slotPosition(fort, slot));
    background->setScale(kSlotScale);
    addChild(background, kSlotZ, tag);
    listenToSlotNode(background, fort, slot, false);
}

// An id of 0 or less means an empty slot, so callers can pass slotItem's result unchecked. A slot
// that already has an icon keeps it: to show another item, the old icon must be removed first.
void PopBottomView::addIcon(bool fort, int slot, int id)
{
    const int tag = (fort ? kFortIconTag : kGunIconTag) * slot;
    if (slot < 1 || slot > kSlotCount || id <= 0 || getChildByTag(tag))
        return;
    engine::Sprite* icon = engine::Sprite::create(fort ? "strengthen/forts_icons_" + std::to_string(id) + ".png"
                                                       : "res/gun_" + std::to_string(id) + ".png");
    if (!icon)
        return;
    icon->setPosition(slotPosition(fort, slot));
    icon->setScale(fort ? kFortIconScale : kGunIconScale);
    if (!fort)
        icon->setRotation(kGunIconRotation);
    addChild(icon, kIconZ, tag);
    listenToSlotNode(icon, fort, slot, true);
}

// Gives a slot's icon or background its press feedback and tap. A pressed icon also enlarges the
// background behind it: a gun icon goes from 0.5 to 0.65 and its background from 0.88 to 1.12,
// while a background pressed by itself goes only to 1.0.
void PopBottomView::listenToSlotNode(engine::Sprite* node, bool fort, int slot, bool icon)
{
    const float restScale = icon ? (fort ? kFortIconScale : kGunIconScale) : kSlotScale;
    const float pressedScale = icon ? (fort ? kPressedFortIconScale : kPressedGunIconScale) : kTouchedSlotScale;
    const int backgroundTag = (fort ? kFortSlotTag : kGunSlotTag) * slot;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A press claimed here is kept from the listeners below, such as the bar background's, which
    // would otherwise act on the same touch.
    listener->setSwallowTouches(true);
    auto release = [this, node, restScale, backgroundTag, icon] {
        node->setScale(restScale);
        // The background is looked up by tag at each event instead of being captured, so an absent
        // one is simply skipped.
        if (engine::Node* background = icon ? getChildByTag(backgroundTag) : nullptr)
            background->setScale(kSlotScale);
    };
    listener->onTouchBegan = [this, node, pressedScale, backgroundTag, icon](engine::Touch* touch, engine::Event*) {
        if (!contains(node, touch->getLocation()))
            return false;
        node->setScale(pressedScale);
        if (engine::Node* background = icon ? getChildByTag(backgroundTag) : nullptr)
            background->setScale(kPressedSlotScale);
        return true;
    };
    listener->onTouchEnded = [this, release, fort, slot, icon](engine::Touch*, engine::Event*) {
        // The scales are reset before the tap is handled, because the tap can lead to this icon
        // being removed and release still uses the node.
        release();
        slotTapped(fort, slot, icon);
    };
    listener->onTouchCancelled = [release](engine::Touch*, engine::Event*) { release(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// With no upgrade screen up, a tap opens it on the slot's page. With one up, tapping an icon takes
// the item out only if the page shown matches its kind; a fort icon tapped on the guns page just
// switches to the forts page, and so does a slot background.
void PopBottomView::slotTapped(bool fort, int slot, bool icon)
{
    const int page = kindOf(fort);
    StrengThenView* view = StrengThenView::current();
    if (!view) {
        StrengThenView::open(page, 0);
        return;
    }
    if (icon && view->getType() == page)
        view->removeGuns(page, slot, slotItem(fort, slot));
    else
        view->changeSelView(page);
}

int PopBottomView::EquipGunFun(int gunId) { return equipFirstFree(false, gunId) ? 1 : 0; }

int PopBottomView::EquipFortGunFun(int fortId) { return equipFirstFree(true, fortId) ? 1 : 0; }

// Free is judged by the icons on the bar, not by the profile: with icons in slots 1 and 3 the item
// goes to slot 2. When all three show an icon, nothing changes and no sound plays.
bool PopBottomView::equipFirstFree(bool fort, int id)
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (fort ? fortIcon(slot) : gunIcon(slot))
            continue;
        addIcon(fort, slot, id);
        SoundMgr::getInstance()->playSound(SoundEquip);
        showEquipEffect(fort, slot);
        return true;
    }
    return false;
}

void PopBottomView::RemoveGunCallBack(int slot) { removeIcon(false, slot); }

void PopBottomView::RemoveFortGunCallBack(int slot) { removeIcon(true, slot); }

// An empty slot gives neither sound nor effect. The slot's background stays, so the slot can still
// be tapped.
void PopBottomView::removeIcon(bool fort, int slot)
{
    engine::Sprite* icon = fort ? fortIcon(slot) : gunIcon(slot);
    if (!icon)
        return;
    icon->removeFromParent();
    showEquipEffect(fort, slot);
    SoundMgr::getInstance()->playSound(SoundEquip);
}

void PopBottomView::showEquipEffect(bool fort, int slot)
{
    engine::Sprite* effect =
        engine::Sprite::createWithSpriteFrameName(fort ? "fort_equip_effect.png" : "gun_equip_effect.png");
    if (!effect)
        return;
    effect->setPosition(kSlotStep * static_cast<float>(slot - 1) + (fort ? kEffectFortX : kEffectGunX),
                        kHeight / 2 - kEffectDrop);
    effect->setScale(kEffectScale);
    // Added without a slot tag, so the effect is not mistaken for an icon or background; it
    // removes itself once the fade ends.
    addChild(effect, kEffectZ);
    effect->runAction(engine::Sequence::create(engine::FadeOut::create(kEffectSeconds), engine::RemoveSelf::create()));
}

void PopBottomView::refreshView()
{
    // Every slot is shown as the profile has it, also one that an outside grant filled while it was empty.
    for (bool fort : {false, true}) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            // The old icon goes first because addIcon leaves an occupied slot alone. Removing it
            // directly, not through removeIcon, keeps a refresh silent and without effects.
            if (engine::Sprite* icon = fort ? fortIcon(slot) : gunIcon(slot))
                icon->removeFromParent();
            addSlotBackground(fort, slot);
            addIcon(fort, slot, slotItem(fort, slot));
        }
    }
}
