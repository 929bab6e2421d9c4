/*
 * Shows the gold or stars won and drives the steps after a victory. The order does not follow the
 * method names: gold, stars, closeBackCall2 (heat fort), closeBackCall3 (success window),
 * closeBackCall1 (unlock notice), closeBackCall4 (menus). Each step starts when the window before
 * it has closed, and a window that cannot be shown is passed over so that the chain still reaches
 * the menus. The battle's data is read afresh from the board at each step that needs it.
 */
#include "PopGainView.h"

#include "MapBoard.h"
#include "NumberRoll.h"
#include "PopSuccessWin.h"
#include "PopUnlockView.h"
#include "PublicPopWin.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kLayoutZOrder = 2;
/// Scene 1, stage 2 brings the heat fort (fort 2) and equips it.
constexpr int kHeatFort = 2;
constexpr int kHeatFortIndex = 2;

// Forts are stored from index 0, so index 1 is fort 2, and 0 there means locked. A list too short
// to hold it does not count as locked.
bool secondFortLocked(UserData& profile)
{
    const std::vector<int> forts = profile.getForts();
    return forts.size() > 1 && forts[1] == 0;
}

// Cuts the fraction off instead of rounding: 2 of 3 gives 66.
int percentOf(float ratio)
{
    return static_cast<int>(ratio * 100.0f);
}

} // namespace

PopGainView* PopGainView::create(int gainKind, int amount)
{
    auto* window = new PopGainView();
    window->gainKind = gainKind;
    window->amount = amount;
    return engine::finishCreate(window, window->init());
}

bool PopGainView::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopGainView", kLayoutZOrder, 0);
    return loadRes() && openPOP(true);
}

bool PopGainView::loadRes()
{
    auto* label = find<engine::ui::TextBMFont>("glod_fnt");
    auto* star = find<engine::Node>("star");
    auto* coin = find<engine::Node>("glod_img");
    auto* confirm = find<engine::ui::Widget>("Btn_confirm");
    if (!label || !star || !coin || !confirm)
        return false;
    const bool stars = gainKind == kGainStars;
    star->setVisible(stars);
    coin->setVisible(!stars);
    label->setString(std::to_string(amount));
    // Gold starts at 0 and rolls up to the amount; stars and a zero amount are shown at once.
    if (!stars && amount > 0) {
        label->setString("0");
        // The roll runs on the label itself and ends with it.
        engine::ui::TextBMFont* shown = label;
        label->runAction(NumberRoll::create(kRollSeconds, amount, [shown](const std::string& text) { shown->setString(text); }));
    }
    confirm->setTouchEnabled(true);
    confirm->addTouchEventListener([this](engine::Ref* button, TouchType type) { close(button, type); });
    return true;
}

// mapId holds scene and stage as tens and units: 23 is scene 2, stage 3. It is a first clear when
// the board's result fields name this same battle. Without a board it returns false and leaves the
// struct as it was.
bool PopGainView::battleOnBoard(Battle& battle)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return false;
    battle.sceneId = board->mapId / 10;
    battle.stageId = board->mapId % 10;
    battle.firstClear = board->resultSceneId == battle.sceneId && board->resultStageId == battle.stageId;
    return true;
}

bool PopGainView::resultOfBoard(SuccessResult& result)
{
    MapBoard* board = MapBoard::getInstance();
    if (!board)
        return false;
    // A maximum of 0 gives a ratio of 0 instead of a division by zero. With 15 of 20 hp left the
    // window shows 75.
    const float hpRatio = board->maxHp > 0 ? static_cast<float>(board->hp) / static_cast<float>(board->maxHp) : 0.0f;
    const float killRatio = board->countedEnemies > 0
                                ? static_cast<float>(board->killCount) / static_cast<float>(board->countedEnemies)
                                : 0.0f;
    // The grade is the number of stars the board has just booked, from the same numbers.
    result.grade = MapBoard::starsFor(board->hp, board->maxHp, board->killCount, board->countedEnemies);
    result.stars = result.grade;
    result.hpPercent = percentOf(hpRatio);
    result.killPercent = std::min(percentOf(killRatio), 100);
    result.gold = board->goldEarned;
    result.sceneId = board->mapId / 10;
    result.stageId = board->mapId % 10;
    return true;
}

void PopGainView::btBackCallBack()
{
    // The gold window opens a second window of this class for the stars; that one, on closing,
    // takes this branch and carries the chain on.
    if (gainKind != kGainGold) {
        closeBackCall2();
        return;
    }
    Battle battle;
    if (!battleOnBoard(battle)) {
        closeBackCall4();
        return;
    }
    const int stars = UserData::getInstance()->getMapStar(battle.sceneId, battle.stageId);
    if (!PublicPopWin::showGainView(kGainStars, stars, {}))
        closeBackCall2();
}

// The heat fort is unlocked and then equipped only on the first clear of scene 1, stage 2, so a
// replay does not touch the player's slots. This happens before the success window opens.
void PopGainView::closeBackCall2()
{
    Battle battle;
    if (battleOnBoard(battle) && battle.sceneId == 1 && battle.stageId == 2 && battle.firstClear) {
        UserData::getInstance()->unLockHeatFort();
        UserData::getInstance()->quickEquipFort(kHeatFort);
    }
    closeBackCall3();
}

void PopGainView::closeBackCall3()
{
    SuccessResult result;
    if (!resultOfBoard(result)) {
        closeBackCall4();
        return;
    }
    // This window's panel has already flown out, so the call-back keeps the object alive until the
    // success window closes.
    engine::RefPtr<PopGainView> self(this);
    if (!PublicPopWin::showSuccessWin(result, [self] { self->closeBackCall1(); }))
        closeBackCall4();
}

void PopGainView::closeBackCall1()
{
    Battle battle;
    // The result can be ignored: without a board firstClear stays false, leaving only the checks
    // on the profile's new gun and fort.
    battleOnBoard(battle);
    UserData* profile = UserData::getInstance();
    engine::RefPtr<PopGainView> self(this);
    auto notice = [self](DeblockType type, int index) {
        if (!PublicPopWin::showDeblockingView(type, index, [self] { self->closeBackCall4(); }))
            self->closeBackCall4();
    };
    // The first match wins, which limits the chain to one notice. A first clear of scene 2, stage
    // 1 announces the skills even if a new gun is waiting, and a new gun comes before a new fort.
    // The first clear of scene 1, stage 1 goes straight to the menus.
    const bool first = battle.firstClear;
    if (first && battle.sceneId == 1 && battle.stageId == 1)
        closeBackCall4();
    else if (first && battle.sceneId == 2 && battle.stageId == 1)
        notice(DeblockSkill, UnlockSkills);
    else if (first && battle.sceneId == 2 && battle.stageId == 2)
        notice(DeblockSkill, UnlockShield);
    else if (int gun = profile->isGetNewGun(); gun > 0)
        notice(DeblockGun, gun);
    else if (int fort = profile->isGetNewFort(); fort > 0)
        notice(DeblockFort, fort);
    else if (first && battle.sceneId == 1 && battle.stageId == 2 && secondFortLocked(*profile))
        notice(DeblockFort, kHeatFortIndex);
    else
        closeBackCall4();
}

void PopGainView::closeBackCall4()
{
    PublicPopWin::backToMainMenu();
}
