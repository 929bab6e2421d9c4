#include "BoardView.h"

#include "Common.h"
#include "GameEvent.h"
#include "JniUtil.h"
#include "MapBoard.h"
#include "SoundMgr.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWallAbilityId = 4;
constexpr float kBoardWidth = 600;
constexpr float kBoardY = -75;

} // namespace

engine::Scene* BoardView::scene(int sceneId, int stageId, int difficulty)
{
    UserData* profile = UserData::getInstance();
    MapBoard* board = MapBoard::create(sceneId, stageId, difficulty, profile->getAbilitysById(kWallAbilityId),
                                       profile->getGunsEquips(), profile->getFortsEquips());
    BoardView* view = create(sceneId, stageId, difficulty);
    if (!board || !view)
        return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(kSceneTag);
    scene->addChild(view, 2);
    const float width = engine::Director::getInstance()->getWinSize().width;
    board->setPosition((width - kBoardWidth) / 2, kBoardY);
    scene->addChild(board, 0);
    SoundMgr::getInstance()->playBgMusic(MusicFight);
    JniUtil::startLevel(stageId + sceneId * 10);
    return scene;
}

BoardView* BoardView::create(int, int, int)
{
    auto* view = new BoardView();
    return engine::detail::finishCreate(view, view->init());
}

void BoardView::onEnter()
{
    Layer::onEnter();
    UIGlobal::boardView = this;
    GameEvent::addEventListener(GameEvent::OpenWinEvent, [this](engine::EventCustom*) { setPlayPauseBtn(false, true); });
    GameEvent::addEventListener(GameEvent::CloseWinEvent, [this](engine::EventCustom*) { setPlayPauseBtn(true, true); });
    GameEvent::addEventListener(GameEvent::OpenNoGridWinEvent,
                                [this](engine::EventCustom*) { setPlayPauseBtn(false, false); });
}

void BoardView::onExit()
{
    GameEvent::removeEventListener(GameEvent::OpenWinEvent);
    GameEvent::removeEventListener(GameEvent::CloseWinEvent);
    GameEvent::removeEventListener(GameEvent::OpenNoGridWinEvent);
    Layer::onExit();
}

void BoardView::setPlayPauseBtn(bool play, bool showGrids)
{
    if (play) {
        if (--_pauseCount > 0)
            return;
    } else if (_pauseCount++ != 0) {
        return;
    }
    if (_pauseButtonShown == play)
        return;
    _pauseButtonShown = play;
    MapBoard* board = MapBoard::getInstance();
    if (play) {
        resumeNode(this);
        if (board) {
            board->hideGridsBg();
            board->resumeBoard();
        }
        return;
    }
    pauseNode(this);
    if (board) {
        if (showGrids)
            board->showGridsBg();
        board->pauseBoard();
    }
}

BoardView::~BoardView()
{
    if (UIGlobal::boardView == this)
        UIGlobal::boardView = nullptr;
}
