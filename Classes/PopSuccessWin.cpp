/*
 * Presents the result of a won stage and leads on to the main menu or to the callback that was
 * set. create copies the result, caps the kill share and reports the level before init, so the
 * report goes out even when the layout then fails to load. BtnBack fades to the menu and does not
 * look at the callback, while btBackCallBack prefers the callback and otherwise changes to the
 * menu without a fade.
 */
#include "PopSuccessWin.h"

#include "JniUtil.h"
#include "MainView.h"
#include "NumberRoll.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "UIGlobal.h"

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/content/TransitionFade.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kLayoutZOrder = 2;
constexpr float kFadeSeconds = 0.5f;
constexpr const char* kGradeLetters[] = {"B", "A", "S"};

void toMainMenu(bool fade)
{
    PublicPopWin::clearOpenWins();
    engine::Scene* menu = MainView::scene(false, 0);
    if (!menu)
        return;
    engine::Director::getInstance()->replaceScene(fade ? engine::TransitionFade::create(kFadeSeconds, menu) : menu);
}

} // namespace

PopSuccessWin* PopSuccessWin::create(const SuccessResult& result)
{
    auto* window = new PopSuccessWin();
    window->result = result;
    // Only the upper end is limited: 130 is shown as 100, and lower values pass unchanged.
    window->result.killPercent = std::min(result.killPercent, 100);
    // The level is reported as scene times ten plus stage, so scene 1, stage 4 is 14.
    JniUtil::finishLevel(result.sceneId * 10 + result.stageId, 1);
    return engine::finishCreate(window, window->init());
}

bool PopSuccessWin::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopFinishView", kLayoutZOrder, 0);
    return loadRes() && openPOP(true);
}

bool PopSuccessWin::loadRes()
{
    auto* back = find<engine::ui::Widget>("Btn_back");
    auto* repeat = find<engine::ui::Widget>("Btn_repeat");
    auto* next = find<engine::ui::Widget>("Btn_next");
    if (!back || !repeat || !next || !showGrade() || !showNumbers())
        return false;
    // These buttons act on release only, without the press feedback.
    back->setTouchEnabled(true);
    back->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::Ended)
            BtnBack();
    });
    // The repeat button is required in the layout although it is hidden here.
    repeat->setVisible(false);
    next->setTouchEnabled(true);
    next->addTouchEventListener([this](engine::Ref* button, TouchType type) { closeThisWin(button, type); });
    return true;
}

bool PopSuccessWin::showGrade()
{
    // Grades 1, 2 and 3 pick B, A and S. The range check guards the table index, and a letter
    // missing from the layout is tolerated.
    if (result.grade >= 1 && result.grade <= 3)
        if (engine::Node* letter = find<engine::Node>(kGradeLetters[result.grade - 1]))
            letter->setVisible(true);
    if (engine::Node* words = find<engine::Node>("success_" + std::to_string(result.grade)))
        words->setVisible(true);
    // No stars, or a negative count, skips the loop. Unlike the grade letter and words, a missing
    // star fails the whole window.
    for (int i = 1; i <= std::min(result.stars, kMaxStars); ++i) {
        engine::Node* star = find<engine::Node>("star_" + std::to_string(i));
        if (!star)
            return false;
        star->setVisible(true);
    }
    return true;
}

bool PopSuccessWin::showNumbers()
{
    auto* hp = find<engine::ui::TextBMFont>("hp_fnt");
    auto* kills = find<engine::ui::TextBMFont>("kill_fnt");
    auto* gold = find<engine::ui::TextBMFont>("glod_fnt");
    if (!hp || !kills || !gold)
        return false;
    hp->setString(std::to_string(result.hpPercent));
    kills->setString(std::to_string(result.killPercent));
    gold->setString(std::to_string(result.gold));
    // A positive amount restarts from "0" and rolls up to the total; zero or less keeps the plain
    // number set above.
    if (result.gold > 0) {
        gold->setString("0");
        // The roll runs on the label itself and ends with it.
        engine::ui::TextBMFont* shown = gold;
        gold->runAction(NumberRoll::create(kRollSeconds, result.gold, [shown](const std::string& text) { shown->setString(text); }));
    }
    return true;
}

void PopSuccessWin::BtnBack()
{
    SoundMgr::getInstance()->playBgMusic(MusicMain);
    toMainMenu(true);
}

void PopSuccessWin::closeThisWin(engine::Ref* button, TouchType type)
{
    if (type != TouchType::Ended)
        return;
    SoundMgr::getInstance()->playBgMusic(MusicMain);
    closeWin(button, type);
    // Only this way out sets the flag; BtnBack leaves it as it was.
    UIGlobal::againGame = true;
}

void PopSuccessWin::btBackCallBack()
{
    if (callFunc) {
        // The call may destroy this window and callFunc with it, so a local copy is run and no
        // member is touched afterwards.
        CallBack next = callFunc;
        next();
        return;
    }
    toMainMenu(false);
}
