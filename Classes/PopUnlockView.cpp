/*
 * Announces a new gun, fort or skill and equips it when the player confirms. The item is stored by
 * create, init loads the layout, and refreshIcons draws the item and records a gun or fort as
 * unlocked in the same step. The confirm button leads to equipNow, which either redraws this same
 * window for a further item, through showNextNew and showNext, or ends in finish. Once finish has
 * set the finishing flag, the confirm button and the back path do nothing more.
 */
#include "PopUnlockView.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "MapBoard.h"
#include "PublicPopWin.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <string>

namespace {

constexpr int kLayoutZOrder = 2;
constexpr const char* kCloseKey = "PopUnlockView.close";
/// A gun or fort is equipped by the confirm button; a skill is only taken note of.
constexpr const char* kEquipButton = "UI/PopLockView/btn_equip.png";
constexpr const char* kNotedButton = "UI/PopLockView/btn_ok.png";

struct Look {
    std::string icon, name, text, title;
};

std::string skillIcon(int index)
{
    switch (index) {
    case UnlockAirStrike: return "props4.png";
    case UnlockShield: return "pop/shopdoublekill.png";
    case UnlockSkills: return "pop/deblock_skill.png";
    default: return {};
    }
}

/// The pictures of a notice; empty names are left as laid out.
Look lookOf(DeblockType type, int index)
{
    // For a gun with index 3 this gives res/gun_3.png, pop/deblock_gun_3.png and gun_desc_3.png,
    // under the fixed title pop/new_gun.png.
    const std::string n = std::to_string(index);
    switch (type) {
    case DeblockGun:
        return {"res/gun_" + n + ".png", "pop/deblock_gun_" + n + ".png", "gun_desc_" + n + ".png", "pop/new_gun.png"};
    case DeblockFort:
        return {"strengthen/forts_icons_" + n + ".png", "pop/deblock_fortname_" + n + ".png",
                "fort_desc_" + n + ".png", "pop/news_fort.png"};
    case DeblockSkill:
        return {skillIcon(index), "pop/beblock_skillname_" + n + ".png", "pop/deblock_skill_explain_" + n + ".png",
                "pop/new_skill.png"};
    }
    // Reached for a type outside the three cases; the four names are then empty and show changes
    // nothing.
    return {};
}

void show(engine::ui::ImageView* image, const std::string& picture)
{
    if (!picture.empty())
        image->loadTexture(engine::ui::ImageSource::guess(picture));
}

} // namespace

PopUnlockView* PopUnlockView::create(DeblockType type, int index)
{
    auto* window = new PopUnlockView();
    // Type and index must be set before init, because init reaches refreshIcons through loadRes,
    // which already unlocks and draws the item.
    window->deblockType = type;
    window->index = index;
    return engine::finishCreate(window, window->init());
}

bool PopUnlockView::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopLockView", kLayoutZOrder, 0);
    // loadRes goes first, so the window does not start to open with a widget missing.
    return loadRes() && openPOP(true);
}

bool PopUnlockView::loadRes()
{
    auto* closeButton = find<engine::ui::Widget>("Btn_close");
    confirm = find<engine::ui::Button>("Btn_confirm");
    icon = find<engine::ui::ImageView>("pop_icon");
    name = find<engine::ui::ImageView>("p_name_1");
    text = find<engine::ui::ImageView>("p_text_1");
    title = find<engine::ui::ImageView>("text_font");
    // All widgets are checked together here, since refreshIcons uses them without a check of its
    // own.
    if (!closeButton || !confirm || !icon || !name || !text || !title || !bindCloseWin("Btn_close"))
        return false;
    // The notice is answered, not dismissed: only the back key leaves it without equipping.
    closeButton->setVisible(false);
    bindButton(confirm, [this] { equipNow(); });
    refreshIcons();
    return true;
}

void PopUnlockView::refreshIcons()
{
    UserData* profile = UserData::getInstance();
    // Told of it, the player owns it: a later win does not announce it again.
    if (deblockType == DeblockGun)
        profile->unlockGun(index);
    else if (deblockType == DeblockFort)
        profile->unlockFort(index);
    const Look look = lookOf(deblockType, index);
    show(icon, look.icon);
    show(name, look.name);
    show(text, look.text);
    show(title, look.title);
    confirm->loadTextureNormal(engine::ui::ImageSource::guess(deblockType == DeblockSkill ? kNotedButton : kEquipButton));
}

void PopUnlockView::onEnter()
{
    PopBase::onEnter();
    // Told once the window is on screen, after its opening.
    BattleTrace::notice(deblockType, index);
}

void PopUnlockView::equipNow()
{
    // A second tap while the window closes must not equip again or run the call-back twice.
    if (finishing)
        return;
    UserData* profile = UserData::getInstance();
    // A skill is followed by a new gun or else a new fort, a gun by a new fort, and a fort by
    // nothing, so its case goes straight to finish.
    switch (deblockType) {
    case DeblockFort:
        // The item is equipped whether or not a board view exists; the view is refreshed only when
        // both hold.
        if (profile->quickEquipFort(index) && UIGlobal::boardView)
            UIGlobal::boardView->RefreshForts();
        break;
    case DeblockSkill:
        if (showNextNew(true))
            return;
        break;
    case DeblockGun:
        if (profile->quickEquipGuns(index) && UIGlobal::boardView)
            if (MapBoard* board = MapBoard::getInstance())
                board->setValidGuns(index);
        if (showNextNew(false))
            return;
        break;
    }
    finish();
}

bool PopUnlockView::showNextNew(bool gunsToo)
{
    UserData* profile = UserData::getInstance();
    if (int gun = gunsToo ? profile->isGetNewGun() : 0; gun > 0) {
        showNext(DeblockGun, gun);
        return true;
    }
    if (int fort = profile->isGetNewFort(); fort > 0) {
        showNext(DeblockFort, fort);
        return true;
    }
    return false;
}

void PopUnlockView::showNext(DeblockType type, int id)
{
    deblockType = type;
    index = id;
    refreshIcons();
    // onEnter does not run again for a window that stays open, so the further item is traced here.
    BattleTrace::notice(deblockType, index);
}

void PopUnlockView::finish()
{
    // Set before the call-back runs, so that a tap or back key arriving from then on is ignored.
    finishing = true;
    scheduleOnce([this](float) { closePopWin(); }, kCloseKey, 0);
    // Run from a copy: the call-back may replace the scene and let this window go.
    engine::RefPtr<PopUnlockView> self(this);
    if (CallBack callBack = callFunc)
        callBack();
}

void PopUnlockView::btBackCallBack()
{
    // finish has already run the opener's call-back, so a late back key must not also leave for
    // the main menu.
    if (finishing)
        return;
    PublicPopWin::backToMainMenu();
}
