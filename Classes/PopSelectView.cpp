/*
 * Shows one scene's stages as up to eight buttons and leads from them to the start window, the
 * main menu or the upgrade screens. loadRes fills the window from the profile in one pass: stage
 * buttons first, then the star share, then the navigation buttons. A missing required widget stops
 * that pass and makes init fail. The scene id has to be set before init, since the profile lookups
 * use it.
 */
#include "PopSelectView.h"

#include "MainView.h"
#include "MapBoard.h"
#include "NewbieGuide.h"
#include "PublicPopWin.h"
#include "StrengThenView.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"

#include <string>
#include <utility>

namespace {

constexpr int kLayoutZOrder = 2;

std::string stageName(const char* prefix, int stage)
{
    return prefix + std::to_string(stage);
}

// The open windows are cleared even when `scene` is null; the running scene then simply stays.
void replaceWith(engine::Scene* scene)
{
    PublicPopWin::clearOpenWins();
    if (scene)
        engine::Director::getInstance()->replaceScene(scene);
}

} // namespace

PopSelectView* PopSelectView::create(int sceneId)
{
    auto* window = new PopSelectView();
    window->sceneId = sceneId;
    return engine::finishCreate(window, window->init());
}

bool PopSelectView::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopSelectView", kLayoutZOrder, 0);
    return loadRes() && openPOP(true);
}

bool PopSelectView::loadRes()
{
    auto* number = find<engine::ui::TextBMFont>("sceneId");
    if (!number)
        return false;
    number->setString(std::to_string(sceneId));
    return showStages() && showProgress() && bindButtons();
}

bool PopSelectView::showStages()
{
    UserData* profile = UserData::getInstance();
    const int count = std::min(profile->getMapCnt(sceneId), kMaxStages);
    const int next = profile->getNextMapId(sceneId);
    for (int stage = 1; stage <= kMaxStages; ++stage) {
        auto* button = find<engine::ui::Widget>(stageName("check_", stage));
        if (!button)
            return false;
        button->setVisible(stage <= count);
        if (stage > count)
            continue;
        // With `next` at 3, stages 1 and 2 stay playable, 3 also gets the hand, and 4 onward are
        // dimmed and locked. A `next` above `count` puts the hand on no stage, as the hidden
        // buttons were skipped above.
        if (stage == next)
            button->addChild(UIGlobal::createNewAttackTagGuide({kHandX, kHandY}), kHandZ);
        const bool locked = stage > next;
        button->setBright(!locked);
        button->setEnabled(!locked);
        button->setTouchEnabled(!locked);
        if (locked)
            continue;
        button->setTag(stage);
        addStars(button, stage);
        // `stage` is captured by copy, because the loop variable is gone by the time the button is
        // pressed.
        bindButton(button, [this, stage] { checkBtnEvent(stage); });
    }
    return true;
}

void PopSelectView::addStars(engine::Node* button, int stage)
{
    // The stars go into the button's own star node, so drawing them again replaces them.
    engine::Node* holder = seekNodeByName(button, stageName("starNode_", stage));
    // Without a star node the stars go straight onto the button. Its children are not cleared
    // then, as that would also remove the hand showStages may have just added.
    if (!holder)
        holder = button;
    else
        holder->removeAllChildren();
    // The clamp keeps `stars - 1` inside the three entries of kFirstStarX. With no stars the loop
    // does not run, so the table is not read at index -1.
    const int stars = std::clamp(UserData::getInstance()->getMapStar(sceneId, stage), 0, kStarsPerStage);
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::create(kStarImage);
        if (!star)
            return;
        // Each row is centred on x = 48: two stars stand at 33 and 63, three at 18, 48 and 78.
        star->setPosition(kFirstStarX[stars - 1] + kStarStep * static_cast<float>(i), 0);
        holder->addChild(star);
    }
}

bool PopSelectView::showProgress()
{
    auto* bar = find<engine::ui::LoadingBar>("LoadingBar_1");
    auto* label = find<engine::ui::TextBMFont>("progress_label");
    if (!bar || !label)
        return false;
    UserData* profile = UserData::getInstance();
    const int count = std::min(profile->getMapCnt(sceneId), kMaxStages);
    int sum = 0;
    for (int stage = 1; stage <= count; ++stage)
        sum += profile->getMapStar(sceneId, stage);
    const int possible = kStarsPerStage * count;
    // A scene without stages would divide by zero, so it gets an empty bar and the text "0/0".
    // With 5 stages and 9 stars the bar stands at 9 / 15, which is 60 percent.
    bar->setPercent(possible > 0 ? static_cast<float>(sum) / static_cast<float>(possible) * 100.0f : 0.0f);
    label->setString(std::to_string(sum) + "/" + std::to_string(possible));
    return true;
}

bool PopSelectView::bindButtons()
{
    auto* back = find<engine::ui::Widget>("back_btn");
    auto* close = find<engine::ui::Widget>("closeBtn");
    auto* upgrade = find<engine::ui::Widget>("strengthen_btn");
    if (!back || !close || !upgrade)
        return false;
    bindButton(back, [this] { backBtnEvent(); });
    bindButton(upgrade, [this] { strengthenBtnEvent(); });
    close->setTouchEnabled(true);
    close->addTouchEventListener([this](engine::Ref* button, TouchType type) { closeBtnEvent(button, type); });
    return true;
}

void PopSelectView::onEnter()
{
    PopBase::onEnter();
    // exchange returns the old flag, so only the first entry gets past this line; entering the
    // stage again does not ask for the guide twice.
    if (std::exchange(guideAsked, true))
        return;
    NewbieGuide::getInstance()->showSelectOrder(this, sceneId);
}

void PopSelectView::checkBtnEvent(int stage) { PublicPopWin::showStartGameView(sceneId, stage, {}); }

void PopSelectView::backBtnEvent() { replaceWith(MainView::scene(false, 0)); }

void PopSelectView::strengthenBtnEvent() { StrengThenView::open(StrengThenView::kGunPage, sceneId); }

void PopSelectView::closeBtnEvent(engine::Ref* button, TouchType type)
{
    // When callFunc is set it takes the place of the usual close on release; closeWin then sees
    // only the other touch phases.
    if (type == TouchType::Ended && callFunc) {
        callFunc();
        return;
    }
    closeWin(button, type);
}

void PopSelectView::btBackCallBack()
{
    if (MapBoard::getInstance())
        replaceWith(MainView::scene(false, 0));
    closePopWin();
}
