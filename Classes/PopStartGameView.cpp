/*
 * Shows how many waves a stage has and, on confirm, replaces the running scene with its battle.
 * Both ids are stored before init, because loadRes needs them to find the map and startBattle
 * reads them again later.
 */
#include "PopStartGameView.h"

#include "BoardView.h"
#include "PublicPopWin.h"
#include "Sys.h"
#include "SysMap.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <string>

namespace {

constexpr int kLayoutZOrder = 2;
constexpr int kBattleDifficulty = 1;

} // namespace

PopStartGameView* PopStartGameView::create(int sceneId, int stageId)
{
    auto* window = new PopStartGameView();
    window->sceneId = sceneId;
    window->stageId = stageId;
    return engine::finishCreate(window, window->init());
}

bool PopStartGameView::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopStartView", kLayoutZOrder, 0);
    return loadRes() && openPOP(true);
}

bool PopStartGameView::loadRes()
{
    engine::Node* waves = find<engine::Node>("num_fnt");
    auto* confirm = find<engine::ui::Widget>("Btn_confirm");
    if (!waves || !confirm || !bindCloseWin("Btn_close"))
        return false;
    // Scene and stage are joined into one map id: scene 2, stage 3 gives 23. An unknown map shows
    // 0 waves and does not make the window fail.
    const SysMap* map = Sys::getMapInfoById(sceneId * 10 + stageId);
    if (!setLabelText(waves, std::to_string(map ? map->waves.size() : 0)))
        return false;
    bindButton(confirm, [this] { startBattle(); });
    return true;
}

void PopStartGameView::startBattle()
{
    // The windows go first, whether or not the battle scene can then be built.
    PublicPopWin::clearOpenWins();
    if (engine::Scene* battle = BoardView::scene(sceneId, stageId, kBattleDifficulty))
        engine::Director::getInstance()->replaceScene(battle);
}
