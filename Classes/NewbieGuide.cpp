/*
 * Leads a new player through the first stage one step at a time. checkOrder polls the running
 * scene and opens the aiming step in wave 0 and the prop's unlock notice in wave 1; the building
 * and prop steps follow by timer. To show a step, setNewOrder makes its bubble, the parts go on
 * the shared _guideLayer, and present attaches that layer and tells the trace. A step under the
 * shade ends with a tap, a step with a mask ends with the onGuideDone event, and both ways let a
 * paused battle go on.
 */
#include "NewbieGuide.h"

#include "BattleTrace.h"
#include "BoardView.h"
#include "GameEvent.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "PopUnlockView.h"
#include "PublicPopWin.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/ProcessState.h"
#include "engine/content/ClippingNode.h"
#include "engine/content/DrawNode.h"
#include "engine/content/LayerColor.h"
#include "engine/content/Sprite.h"
#include "engine/content/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Widget.h"

namespace {

constexpr int kFirstMapId = 11;
constexpr int kLayerZOrder = 3;
constexpr int kSelectLayerZOrder = 2;
constexpr int kShadeOpacity = 178;
constexpr int kMaskOpacity = 153;
constexpr float kHoleRadius = 75;
constexpr float kHoleRingScale = 0.5f;
constexpr const char* kHoleRing = "fight/maskcir.png";
constexpr const char* kFortSlot = "btFortBg_1";
constexpr int kTapHandDirection = 5;
// The scheduler tells the two delayed steps apart by these keys, so forgetScene can cancel each of
// them.
constexpr const char* kBuildKey = "NewbieGuide::showAddWeaponGuide";
constexpr const char* kPropKey = "NewbieGuide::showUnlockSkillGuide";

const engine::Vec2 kSelectOrderAt{320, 500};
const engine::Vec2 kAimOrderOffset{0, -350};
const engine::Vec2 kCrateOrderAt{320, 400};
const engine::Vec2 kBuildOrderAt{320, 650};
const engine::Vec2 kPropOrderAt{320, 400};

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

bool battleSceneRuns()
{
    const engine::Scene* scene = runningScene();
    return scene && scene->getTag() == UIGlobal::kBattleTag;
}

/// The first stage is still the one to play.
bool firstStageNext() { return UserData::getInstance()->getNextMapId(1) == 1; }

// A node without a parent is its own root, so a detached guide layer never matches a scene.
engine::Node* rootOf(engine::Node* node)
{
    while (node && node->getParent())
        node = node->getParent();
    return node;
}

/// Whether `node` is part of what the running scene shows, or of the scene a fade is bringing in.
bool onRunningScene(engine::Node* node)
{
    engine::Node* root = rootOf(node);
    engine::Scene* running = runningScene();
    if (root == running)
        return true;
    const auto* fade = dynamic_cast<engine::TransitionFade*>(running);
    return fade && root == fade->getInScene();
}

/// The middle of a widget, in the space of `into`.
engine::Vec2 middleIn(const engine::Node* widget, const engine::Node* into)
{
    const engine::Size size = widget->getContentSize();
    return into->convertToNodeSpace(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

} // namespace

NewbieGuide* NewbieGuide::getInstance()
{
    // Kept until the process ends: the launch schedules checkOrder on it for the life of the process.
    static engine::ProcessSlot<NewbieGuide> instanceSlot("NewbieGuide");
    return instanceSlot.get(
        [] {
            engine::RefPtr<NewbieGuide> guide = engine::adopt(new NewbieGuide());
            guide->init();
            return guide;
        },
        [](NewbieGuide& guide) {
            // Without a director there is no scheduler to leave, and the layer is only detached
            // below.
            if (engine::Director* director = engine::Director::existingInstance()) {
                guide.forgetScene();
                director->getScheduler()->unscheduleAllForTarget(&guide);
            }
            guide._guideLayer->removeFromParent();
        });
}

bool NewbieGuide::init()
{
    if (!Node::init())
        return false;
    _guideLayer = engine::Layer::create();
    _guideLayer->setName(kLayerName);
    return true;
}

void NewbieGuide::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (!enabled)
        forgetScene();
}

void NewbieGuide::checkOrder(float)
{
    engine::Scene* running = runningScene();
    // _lastScene is only compared, never dereferenced, so it may point to a scene that is already
    // gone.
    if (running != _lastScene) {
        // A new scene forgets the steps shown in the previous one.
        _lastScene = running;
        forgetScene();
    }
    if (!inFirstBattle())
        return;
    MapBoard* board = MapBoard::getInstance();
    if (board->getWaveIndex() == 0) {
        // The poll comes back every 0.1 s; the null for a key already shown is what keeps the step
        // from opening again.
        Order* order = setNewOrder(kAimGun);
        if (!order)
            return;
        hideLayer();
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        engine::Node* hint =
            UIGlobal::createNewGuidDrag({window.width / 2, window.height / 2}, {window.width / 2, window.height / 2}, 2);
        order->setPosition(kAimOrderOffset);
        hint->addChild(order, 3);
        // Has to follow hideLayer, which would take away the shade and its listener. The shade's z
        // order 0 puts it below the hint at 2.
        setShade();
        _guideLayer->addChild(hint, 2);
        present(running, kLayerZOrder);
        // Paired with the CloseWinEvent that onTouchEnded sends once the shade is tapped.
        GameEvent::dispatch(GameEvent::OpenWinEvent);
    } else if (board->getWaveIndex() == 1 && _unlockPending) {
        showPropUnlock();
    }
}

// True also guarantees a board, a running scene and a boardView; checkOrder and the delayed steps
// use them afterwards without null checks.
bool NewbieGuide::inFirstBattle() const
{
    const MapBoard* board = MapBoard::getInstance();
    return _enabled && firstStageNext() && battleSceneRuns() && board && board->isStarted() && UIGlobal::boardView &&
           !UIGlobal::boardView->battleEnded;
}

void NewbieGuide::forgetScene()
{
    // A layer already on the running or incoming scene stays: its step may have been opened there
    // before the poll noticed the change.
    if (!onRunningScene(_guideLayer.get()))
        hideLayer();
    stopListeningForDone();
    scheduler()->unschedule(kBuildKey, this);
    scheduler()->unschedule(kPropKey, this);
    _unlockPending = false;
    _shownKeys.clear();
}

Order* NewbieGuide::setNewOrder(const std::string& key)
{
    if (_shownKeys.count(key))
        return nullptr;
    Order* order = Order::create("NewbieGuide/" + key + ".png");
    if (!order)
        return nullptr;
    _order = order;
    _orderKey = key;
    // Recorded only once the bubble exists, so a picture that fails to load leaves the key free
    // for another try.
    _shownKeys.insert(key);
    return order;
}

void NewbieGuide::clearNewGuide() { _shownKeys.clear(); }

void NewbieGuide::setShade()
{
    removeTouchListener();
    engine::LayerColor* shade = engine::LayerColor::create({0, 0, 0, kShadeOpacity}, 640, 1136);
    shade->setName(kShadeName);
    _guideLayer->addChild(shade, 0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps the tap that ends the step from also pressing something beneath the shade.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shade);
    _touchListener = listener;
}

// Claims the touch; without true here onTouchEnded would not be called.
bool NewbieGuide::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void NewbieGuide::onTouchEnded(engine::Touch*, engine::Event*)
{
    removeTouchListener();
    hideLayer();
    const MapBoard* board = MapBoard::getInstance();
    // The tap also ends the selection and crate steps, hence the check for wave 0. The timer fires
    // once, kBuildDelay seconds later, and showAddWeaponGuide checks the battle again by then.
    if (board && board->getWaveIndex() == 0)
        scheduler()->schedule([this](float dt) { showAddWeaponGuide(dt); }, this, 0, 0, kBuildDelay, false, kBuildKey);
    if (battleSceneRuns() && UIGlobal::boardView && UIGlobal::boardView->isBoardPause())
        GameEvent::dispatch(GameEvent::CloseWinEvent);
}

void NewbieGuide::removeTouchListener()
{
    if (!_touchListener)
        return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
    _touchListener = nullptr;
}

void NewbieGuide::present(engine::Node* parent, int zOrder)
{
    // A node can have one parent only, so the layer leaves the old one first. On the same parent
    // it keeps its earlier z order.
    if (_guideLayer->getParent() != parent) {
        _guideLayer->removeFromParent();
        parent->addChild(_guideLayer.get(), zOrder);
    }
    // The trace hears the end of the old step before the start of the new one, and nothing when
    // the same step is presented again.
    if (_step != _orderKey) {
        if (!_step.empty())
            BattleTrace::guide(_step, false);
        _step = _orderKey;
        BattleTrace::guide(_step, true);
    }
}

void NewbieGuide::hideLayer()
{
    // Comes before the children go: the listener is bound to the shade, and the raw pointer to it
    // must be cleared while it is still valid.
    removeTouchListener();
    _guideLayer->removeAllChildren();
    _guideLayer->removeFromParent();
    // The exchange empties _step, so a second hideLayer in a row reports no second end.
    if (!_step.empty())
        BattleTrace::guide(std::exchange(_step, std::string()), false);
}

void NewbieGuide::addMask(std::initializer_list<engine::Vec2> points)
{
    engine::DrawNode* holes = engine::DrawNode::create();
    for (engine::Vec2 point : points)
        holes->drawDot(point, kHoleRadius, {255, 255, 255, 255});
    // Inverted, the clipping draws the dark layer everywhere except on the dots. Unlike setShade
    // this adds no touch listener, so the player can reach what the holes show.
    engine::ClippingNode* mask = engine::ClippingNode::create(holes);
    mask->setInverted(true);
    mask->addChild(engine::LayerColor::create({0, 0, 0, kMaskOpacity}, 640, 1136));
    _guideLayer->addChild(mask, 1);
    for (engine::Vec2 point : points)
        if (engine::Sprite* ring = engine::Sprite::create(kHoleRing)) {
            ring->setPosition(point);
            ring->setScale(kHoleRingScale);
            _guideLayer->addChild(ring, 1);
        }
}

void NewbieGuide::listenForDone()
{
    // Dropping an earlier registration first leaves just one, so one event runs onGuideDone once.
    stopListeningForDone();
    GameEvent::addEventListener(GameEvent::onGuideDone, [this](engine::EventCustom* event) { onGuideDone(event); });
    _listeningForDone = true;
}

void NewbieGuide::stopListeningForDone()
{
    if (!_listeningForDone)
        return;
    GameEvent::removeEventListener(GameEvent::onGuideDone);
    _listeningForDone = false;
}

void NewbieGuide::showAddWeaponGuide(float)
{
    BoardView* hud = UIGlobal::boardView;
    MapBoard* board = MapBoard::getInstance();
    // This runs from a timer, so the battle may have ended or reached the next wave since it was
    // set.
    if (!inFirstBattle() || board->getWaveIndex() != 0)
        return;
    Order* order = setNewOrder(kBuildFort);
    if (!order)
        return;
    hideLayer();
    engine::ui::Widget* slot = hud->getWidgetByName(kFortSlot);
    MapGrid* cell = board->getGridByIndex(kGuideCell);
    engine::ui::Widget* prop = hud->propButton(kGuideProp);
    // Raised before the early return below, so the unlock notice still comes in wave 1 when a fort
    // already stands on the cell. The prop shows from now on but takes no touch until that notice
    // is over.
    _unlockPending = true;
    prop->setVisible(true);
    prop->setTouchEnabled(false);
    hud->guideShowsProp = true;
    // A fort standing on the cell already leaves nothing to show there.
    if (!slot || !cell || cell->getFort())
        return;
    order->setPosition(kBuildOrderAt);
    _guideLayer->addChild(order, 3);
    present(runningScene(), kLayerZOrder);
    // Measured after present, because the conversion goes through the layer's parents and needs it
    // on the scene.
    const engine::Vec2 from = middleIn(slot, _guideLayer.get());
    const engine::Vec2 to = _guideLayer->convertToNodeSpace(cell->getParent()->convertToWorldSpace(cell->getPosition()));
    addMask({from, to});
    listenForDone();
    _guideLayer->addChild(UIGlobal::createNewGuidDrag(from, to, 1), 2);
    board->pauseBoard();
    hud->setEnableBut(slot, false);
    hud->buildAllowed = false;
}

void NewbieGuide::showPropUnlock()
{
    MapBoard* board = MapBoard::getInstance();
    board->pauseBoard();
    // Lowered before the notice opens, or the next poll in wave 1 would open it again.
    _unlockPending = false;
    engine::RefPtr<NewbieGuide> self(this);
    auto afterNotice = [self] {
        // The notice may call back after the battle has gone, so the board and the view are looked
        // up afresh instead of being captured.
        if (MapBoard* live = MapBoard::getInstance())
            live->resumeBoard();
        if (BoardView* hud = UIGlobal::boardView)
            hud->propButton(kGuideProp)->setTouchEnabled(true);
        scheduler()->schedule([guide = self.get()](float dt) { guide->showUnlockSkillGuide(dt); }, self.get(), 0, 0,
                              kPropDelay, false, kPropKey);
    };
    // When no notice is shown nobody would call back, and the board would stay paused; the
    // follow-up then runs at once.
    if (!PublicPopWin::showDeblockingView(DeblockSkill, UnlockAirStrike, afterNotice))
        afterNotice();
}

void NewbieGuide::showUnlockSkillGuide(float)
{
    if (!inFirstBattle())
        return;
    Order* order = setNewOrder(kUseProp);
    if (!order)
        return;
    hideLayer();
    BoardView* hud = UIGlobal::boardView;
    // Given only after setNewOrder succeeded, so a second call in the same scene returns before
    // adding another prop.
    UserData::getInstance()->addProps(kGuideProp, 1);
    order->setPosition(kPropOrderAt);
    _guideLayer->addChild(order, 3);
    present(runningScene(), kLayerZOrder);
    listenForDone();
    engine::ui::Widget* prop = hud->propButton(kGuideProp);
    prop->setVisible(true);
    prop->setTouchEnabled(true);
    hud->guideShowsProp = true;
    const engine::Vec2 at = middleIn(prop, _guideLayer.get());
    addMask({at});
    _guideLayer->addChild(UIGlobal::createNewGuideShou(at, kTapHandDirection), 2);
    MapBoard::getInstance()->pauseBoard();
    hud->setEnableBut(prop, false);
}

void NewbieGuide::onGuideDone(engine::EventCustom*)
{
    stopListeningForDone();
    hideLayer();
    BoardView* hud = UIGlobal::boardView;
    if (!hud)
        return;
    // Restored before the scene check, so building is allowed again even when the battle scene no
    // longer runs.
    hud->buildAllowed = true;
    if (!battleSceneRuns())
        return;
    MapBoard* board = MapBoard::getInstance();
    // A pause known to the view ends through CloseWinEvent, as after a tap. Otherwise the step
    // paused the board directly, and its buttons and the board are released here.
    if (hud->isBoardPause()) {
        GameEvent::dispatch(GameEvent::CloseWinEvent);
    } else if (board && board->isPaused()) {
        hud->setEnableBut(nullptr, true);
        // The prop the guide shows waits for its unlock notice.
        if (_unlockPending)
            hud->propButton(kGuideProp)->setTouchEnabled(false);
        board->resumeBoard();
    }
}

void NewbieGuide::showSelectOrder(engine::Node* popup, int sceneId)
{
    UserData* profile = UserData::getInstance();
    if (!_enabled || sceneId != 1 || profile->getNextMapId(1) != 1 || profile->getMapStar(1, 1) > 0)
        return;
    hideLayer();
    // Made after hideLayer, so that a step left from before ends first and its parts are gone.
    Order* order = setNewOrder(kSelectStage);
    // The window shows it every time it opens.
    clearNewGuide();
    if (!order)
        return;
    setShade();
    order->setPosition(kSelectOrderAt);
    _guideLayer->addChild(order, 3);
    // Attached to the window instead of the scene, so it leaves the screen with the window;
    // _guideLayer's own reference keeps the layer for later steps.
    present(popup, kSelectLayerZOrder);
}

void NewbieGuide::showCrateOrder()
{
    const MapBoard* board = MapBoard::getInstance();
    if (!_enabled || !firstStageNext() || !battleSceneRuns() || !board || board->getMapId() != kFirstMapId)
        return;
    // Asked before hideLayer: when the crate step was already shown, whatever step is on screen
    // stays untouched.
    Order* order = setNewOrder(kPowerCrate);
    if (!order)
        return;
    hideLayer();
    order->setPosition(kCrateOrderAt);
    setShade();
    _guideLayer->addChild(order, 3);
    present(runningScene(), kLayerZOrder);
    GameEvent::dispatch(GameEvent::OpenWinEvent);
}
