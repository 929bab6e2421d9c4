/*
 * Shows the defeat window and leads back to the main menu by two ways. A release on the window
 * starts the fly-out in closeThisWin, which ends in btBackCallBack and sets UIGlobal::againGame;
 * the equipment bar's back action goes to the menu at once and leaves that flag alone. Both share
 * toMainMenu.
 */
#include "PopFailedWin.h"

#include "JniUtil.h"
#include "MainView.h"
#include "MapBoard.h"
#include "PopBottomView.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "UIGlobal.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

namespace {

constexpr int kLayoutZOrder = 1;

/// The stage of the lost battle, from the board that is still up.
int lostStage()
{
    MapBoard* board = MapBoard::getInstance();
    // The last digit of mapId is the stage: 23 gives 3. Without a board the stage is 0.
    return board ? board->mapId % 10 : 0;
}

} // namespace

PopFailedWin* PopFailedWin::create(int sceneId)
{
    auto* window = new PopFailedWin();
    window->sceneId = sceneId;
    // Reported before init, so the defeat is passed on even if the window cannot be built. Scene 2
    // with stage 3 is sent as 2 * 10 + 3 = 23.
    JniUtil::finishLevel(sceneId * 10 + lostStage(), 0);
    return engine::finishCreate(window, window->init());
}

bool PopFailedWin::init()
{
    if (!Layer::init())
        return false;
    if (!initWidget("PopFailedView", kLayoutZOrder, 0) || !loadRes())
        return false;
    SoundMgr::getInstance()->playBgMusic(MusicFailed);
    return openPop(true);
}

bool PopFailedWin::loadRes()
{
    // The bar is the window's child and goes with it, so it need not hold the window.
    PopBottomView* bar = PopBottomView::create([this] { backBtnCallBack(); });
    auto* gameover = dynamic_cast<engine::ui::Layout*>(getWidgetByName("gameover"));
    auto* exit = dynamic_cast<engine::ui::ImageView*>(getWidgetByName("exit"));
    auto* desc = dynamic_cast<engine::ui::ImageView*>(getWidgetByName("desc"));
    if (!bar || !gameover || !exit || !desc)
        return false;
    rootWidget->addChild(bar, kBarZOrder);
    gameover->setBackGroundImage({"pop/gameover.png", engine::ui::ImageSource::Kind::File});
    exit->loadTexture({"exit.png", engine::ui::ImageSource::Kind::Frame});
    desc->loadTexture({"desc.png", engine::ui::ImageSource::Kind::Frame});
    rootWidget->setTouchEnabled(true);
    rootWidget->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::Ended)
            closeThisWin();
    });
    return true;
}

void PopFailedWin::closeThisWin()
{
    engine::Node* window = panel();
    // The tagged action marks a fly-out in progress, so further touches do not start a second one
    // and change the scene twice.
    if (!window || window->getActionByTag(kFlyOutTag))
        return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(window))
        widget->setTouchEnabled(true);
    // The call-back holds a reference, keeping the window alive until the fly-out has ended and
    // btBackCallBack has run.
    engine::RefPtr<PopFailedWin> self(this);
    engine::Action* leave = engine::Sequence::create(
        engine::MoveTo::create(kCloseSeconds, {getPosX(), winSize.height + kFlyOutRise}),
        engine::CallFunc::create([self] { self->btBackCallBack(); }));
    leave->setTag(kFlyOutTag);
    window->runAction(leave);
}

void PopFailedWin::btBackCallBack()
{
    // Set before toMainMenu creates the menu scene, so the flag is already there while that scene
    // is built.
    UIGlobal::againGame = true;
    toMainMenu();
    closePopWin();
}

void PopFailedWin::backBtnCallBack()
{
    toMainMenu();
}

// Static, so it needs no member of the window after the open windows have been cleared. Effects
// stop and the menu music starts even when no menu scene could be made.
void PopFailedWin::toMainMenu()
{
    PublicPopWin::clearOpenWins();
    if (engine::Scene* menu = MainView::scene(false, 0))
        engine::Director::getInstance()->replaceScene(menu);
    engine::AudioEngine::getInstance()->stopAllEffects();
    SoundMgr::getInstance()->playBgMusic(MusicMain);
}
