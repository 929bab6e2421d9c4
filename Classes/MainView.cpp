/*
 * Builds the main menu as a scene holding one view and routes its buttons to popup windows.
 * Creation runs init, which registers the view in UIGlobal::mainView, loads the layout and calls
 * loadRes to wire the buttons and add the counter, the bar and the map markers. UserData decides
 * how many markers appear. Entering the scene with UIGlobal::againGame set reopens level selection
 * straight away.
 */
#include "MainView.h"

#include "CheckPoint.h"
#include "LoadingScene.h"
#include "PopBottomView.h"
#include "PopGoldView.h"
#include "PublicPopWin.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Marker centres of scenes 1 .. 10 before the offset getPosById adds.
constexpr std::array<engine::Vec2, MainView::kSceneCount> kMarkerBase = {{{230, 277}, {100, 398}, {305, 468},
                                                                          {520, 565}, {311, 651}, {437, 760},
                                                                          {440, 915}, {309, 862}, {154, 721},
                                                                          {168, 912}}};
constexpr engine::Vec2 kMarkerOffset = {50, 60};

/// The scene level selection opens for: the next scene, or the last one once every stage is starred.
int sceneToPlay()
{
    // A next id of 4 gives 4, while 11, past the last scene, gives 10.
    return std::min(UserData::getInstance()->getNextSceneId(), MainView::kSceneCount);
}

} // namespace

engine::Scene* MainView::scene(bool flag, int number)
{
    engine::Scene* scene = engine::Scene::create();
    MainView* view = create(flag, number);
    if (!scene || !view)
        return nullptr;
    scene->setTag(kSceneTag);
    scene->addChild(view);
    return scene;
}

MainView* MainView::create(bool, int)
{
    auto* view = new MainView();
    return engine::finishCreate(view, view->init());
}

MainView::~MainView()
{
    // A newer menu may already have registered itself by the time this one is destroyed, so only
    // the view's own registration is cleared.
    if (UIGlobal::mainView == this)
        UIGlobal::mainView = nullptr;
}

bool MainView::init()
{
    if (!BaseUI::init())
        return false;
    UIGlobal::mainView = this;
    initWidgetUI("MainView", 0, 1);
    if (!loadRes())
        return false;
    listenForBackKey();
    return true;
}

bool MainView::loadRes()
{
    // A missing root or button fails the whole menu, whereas the counter and the bar below are
    // simply left out when they cannot be created.
    if (!rootNode || !bindButtons())
        return false;
    if (PopGoldView* counter = PopGoldView::create())
        rootNode->addChild(counter, kCounterZ);
    if (PopBottomView* bar = PopBottomView::create([this] { backBtnCallBack(); }))
        rootNode->addChild(bar, kBarZ);
    addMarkers();
    return true;
}

bool MainView::bindButtons()
{
    const std::pair<const char*, void (MainView::*)()> buttons[] = {
        {"Btn_star", &MainView::Btn_star},
        {"Btn_settings", &MainView::PopShowSetViewCallBack},
        {"btnChejiang", &MainView::btnChejiang},
    };
    for (const auto& [name, handler] : buttons) {
        auto* button = find<engine::ui::Widget>(name);
        if (!button)
            return false;
        // The init-capture copies the member pointer, because C++17 does not let a lambda capture
        // a structured binding by name.
        bindButton(button, [this, handler = handler] { (this->*handler)(); });
    }
    return true;
}

void MainView::addMarkers()
{
    const int next = UserData::getInstance()->getNextSceneId();
    // Next id 4 gives markers 1 to 4 with the flag true for 4 alone; 11 gives all ten, none of
    // them flagged.
    for (int id = 1; id <= std::min(next, kSceneCount); ++id) {
        CheckPoint* marker = CheckPoint::create(id == next, id, false);
        if (!marker)
            continue;
        if (id == 1)
            marker->setTag(kFirstMarkerTag);
        // Named so that scripts and the UI dump can find it.
        marker->setName("CheckPoint_" + std::to_string(id));
        marker->setPosition(getPosById(id));
        rootNode->addChild(marker);
        bindButton(marker, [this, id] { PopStartGameViewCallBack(id); });
    }
}

engine::Vec2 MainView::getPosById(int sceneId)
{
    if (sceneId < 1 || sceneId > kSceneCount)
        return kMarkerOffset;
    // Ids start at 1 and the table at 0: scene 1 gives (230 + 50, 277 + 60) = (280, 337).
    return kMarkerBase[static_cast<std::size_t>(sceneId - 1)] + kMarkerOffset;
}

void MainView::onEnter()
{
    BaseUI::onEnter();
    if (!UIGlobal::againGame)
        return;
    // Cleared before the window opens, so that one request reopens level selection once and a
    // later entry shows the plain map.
    UIGlobal::againGame = false;
    PublicPopWin::showSelectView(sceneToPlay(), {});
}

void MainView::backBtnCallBack()
{
    PublicPopWin::clearOpenWins();
    if (engine::Scene* loading = LoadingScene::createScene())
        engine::Director::getInstance()->replaceScene(loading);
}

void MainView::Btn_star() { PublicPopWin::showAchieveWin({}); }

void MainView::PopShowSetViewCallBack() { PublicPopWin::showSettingWin({}, false); }

void MainView::btnChejiang() { PublicPopWin::showLucky({}); }

void MainView::PopStartGameViewCallBack(int sceneId) { PublicPopWin::showSelectView(sceneId, {}); }
