/*
 * Puts the battle's buttons, bars, counters and banners over the playing board, and turns touches
 * and clicks into calls on that board. scene() builds the view and the board side by side in one
 * scene, and the view then reaches the board through MapBoard::getInstance(), checking for null.
 * After the widgets are bound and shifted, a countdown timer starts the board. A fort is placed by
 * one drag: startBuild() on press, FrotGunMovPos() on move, finishBuild() on release, which hands
 * over to CreateFrotGun(). Pausing goes through a shared count, so overlapping popups and the
 * pause button have to pair their opens and closes.
 */
#include "BoardView.h"

#include "BattleTrace.h"
#include "Common.h"
#include "FortGunMove.h"
#include "GameEvent.h"
#include "JniUtil.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "Pay.h"
#include "PublicPopWin.h"
#include "SkillControl.h"
#include "SoundMgr.h"
#include "Sys.h"
#include "SysAbility.h"
#include "SysEnemyTeam.h"
#include "SysEnemyWave.h"
#include "SysFort.h"
#include "SysMap.h"
#include "SysProps.h"
#include "UIGlobal.h"
#include "UserData.h"
#include "WaveFight.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/content/LabelAtlas.h"
#include "engine/content/LayerColor.h"
#include "engine/content/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr int kWallAbilityId = 4;
constexpr int kFortLimitAbilityId = 5;
constexpr int kFortLimitBase = 4;
constexpr float kBoardWidth = 600;
constexpr float kBoardY = -75;
constexpr int kBuildGoldReason = 8;
// Above the z orders this code gives its own labels and banners, so the touch catcher sits in
// front of them.
constexpr int kTouchLayerZ = 100;
constexpr int kFirstBossId = 21;
constexpr int kLastBossId = 30;
constexpr float kVibrateMs = 500;
constexpr float kBlink = 0.5f;

// Widgets on the top edge move down by the visible origin, those on the bottom edge up, so a cropped
// screen still shows them.
constexpr const char* kTopEdge[] = {"btSetting", "btPause", "btPlay", "imgWaveBG", "comingArrow", "comingText",
                                    "imgGold", "doubleKill"};
constexpr const char* kBottomEdge[] = {"btFortBg_1", "btFortBg_2", "btFortBg_3", "propsImg1", "propsImg2",
                                       "propsImg3",  "propsImg4",  "hpBG",       "mpBG",      "skill_1",
                                       "skill_2",    "skill_3",    "changeBg"};

std::string numbered(const char* prefix, int n)
{
    return prefix + std::to_string(n);
}

// Null for a null node as well as for a widget of another type, which lets bindWidgets() test
// presence and type in one step.
engine::ui::LoadingBar* asBar(engine::Node* node)
{
    return dynamic_cast<engine::ui::LoadingBar*>(node);
}

engine::ui::ImageView* asImage(engine::Node* node)
{
    return dynamic_cast<engine::ui::ImageView*>(node);
}

engine::RepeatForever* blinkForever(float in, float out)
{
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(in), engine::FadeOut::create(out)));
}

/// A number label of a character map, anchored as given; null when the map is missing.
engine::LabelAtlas* numberLabel(const char* atlas, int width, int height, char first, engine::Vec2 anchor)
{
    engine::LabelAtlas* label = engine::LabelAtlas::create("", atlas, width, height, first);
    if (label)
        label->setAnchorPoint(anchor);
    return label;
}

/// The middle of a widget in its parent's space.
engine::Vec2 middleOf(const engine::Node* node)
{
    return {node->getContentSize().width / 2, node->getContentSize().height / 2};
}

// Answers for the map as a whole and does not say which wave holds the boss; addWaveIcons() and
// UpdateWaveFight() put the boss on the last wave.
bool mapHasBoss(const SysMap* map)
{
    if (!map)
        return false;
    for (const SysEnemyWave* wave : map->waves)
        for (const SysEnemyTeam* team : wave->teams)
            for (int id : team->enemyIds)
                if (id >= kFirstBossId && id <= kLastBossId)
                    return true;
    return false;
}

} // namespace

engine::Scene* BoardView::scene(int sceneId, int stageId, int difficulty)
{
    UserData* profile = UserData::getInstance();
    // The view is built while this scene's board does not exist yet, so nothing in its init() may
    // rely on finding one.
    BoardView* view = create(sceneId, stageId, difficulty);
    MapBoard* board = MapBoard::create(sceneId, stageId, difficulty, profile->getAbilitysById(kWallAbilityId),
                                       profile->getGunsEquips(), profile->getFortsEquips());
    if (!board || !view)
        return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(kSceneTag);
    // The view's z of 2 against the board's 0 draws the controls over the battlefield.
    scene->addChild(view, 2);
    const float width = engine::Director::getInstance()->getWinSize().width;
    // Centres the 600-wide board: a window 640 wide leaves (640 - 600) / 2 = 20 on each side.
    board->setPosition((width - kBoardWidth) / 2, kBoardY);
    scene->addChild(board, 0);
    SoundMgr::getInstance()->playBgMusic(MusicFight);
    // The stage is reported as one number, so scene 2, stage 3 gives 23. addWaveIcons() looks the
    // map up by the same formula.
    JniUtil::startLevel(stageId + sceneId * 10);
    return scene;
}

BoardView* BoardView::create(int sceneId, int stageId, int difficulty)
{
    auto* view = new BoardView();
    // The ids have to be in place before init(), because loadRes() already reads them when
    // addWaveIcons() looks up the map.
    view->sceneId = sceneId;
    view->stageId = stageId;
    view->difficulty = difficulty;
    return engine::finishCreate(view, view->init());
}

bool BoardView::init()
{
    // The order matters: && stops at the first failure, and loadRes() searches for widgets that
    // initWidget() has to have loaded.
    return Layer::init() && initWidget("BoardView", 0, 0) && loadRes();
}

// Looks the widgets up once by name and keeps the pointers. A missing widget does not stop the
// search but makes the result false, and loadRes() then fails before touching any of them. That is
// why later code uses these members without null checks.
bool BoardView::bindWidgets()
{
    btSetting = widget("btSetting");
    btPause = widget("btPause");
    btPlay = widget("btPlay");
    changeBg = widget("changeBg");
    waveTrack = widget("imgWaveBG");
    comingArrow = widget("comingArrow");
    comingText = widget("comingText");
    hpFrame = widget("hpBG");
    hpBar = widget("barHp");
    mpFrame = widget("mpBG");
    mpBar = widget("barMp");
    goldIcon = widget("imgGold");
    comboTitle = widget("doubleKill");
    // The two bars must also be loading bars, since setHpBar() and RefreshEnergy() use the result
    // of asBar() unchecked.
    bool all = btSetting && btPause && btPlay && changeBg && waveTrack && comingArrow && comingText && hpFrame &&
               asBar(hpBar) && mpFrame && asBar(mpBar) && goldIcon && comboTitle;
    for (int slot = 1; slot <= kFortSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        fortButtons[i] = widget(numbered("btFortBg_", slot));
        fortIcons[i] = widget(numbered("btFort_", slot));
        fortPrices[i] = widget(numbered("btFortGold_", slot));
        all = all && fortButtons[i] && fortIcons[i] && fortPrices[i];
    }
    for (int n = 1; n <= kPropCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        props[i] = widget(numbered("propsImg", n));
        propCounts[i] = widget(numbered("propsNum", n));
        propPrices[i] = widget(numbered("propsNeedNum", n));
        all = all && props[i] && propCounts[i] && propPrices[i];
    }
    for (int n = 1; n <= kSkillCount; ++n) {
        skills[static_cast<std::size_t>(n - 1)] = widget(numbered("skill_", n));
        all = all && skills[static_cast<std::size_t>(n - 1)];
    }
    // These two are not stored, but loadRes() uses the title without a check, so its presence is
    // made sure of here.
    return all && widget("doubleAttack") && widget("doubleAttackTitle");
}

bool BoardView::loadRes()
{
    if (!bindWidgets())
        return false;
    // Comes before addLabels(), which places the gold and combo numbers from the positions of
    // their icons; shifting later would leave the numbers behind.
    shiftEdges();
    btPlay->setVisible(false);
    comingArrow->setVisible(false);
    comingText->setOpacity(0);
    comboTitle->setVisible(false);
    hpBar->setPosition(hpFrame->getContentSize().width / 2 - 1, hpFrame->getContentSize().height / 2 - 5);
    asBar(hpBar)->setPercent(100);
    mpBar->setPosition(mpFrame->getContentSize().width / 2 - 25, mpFrame->getContentSize().height / 2 - 1);

    bindHudButton(btSetting, &BoardView::openSettings);
    bindHudButton(btPause, &BoardView::pauseBattle);
    bindHudButton(btPlay, &BoardView::playBattle);
    bindHudButton(changeBg, &BoardView::changeGun);
    for (int slot = 1; slot <= kFortSlots; ++slot) {
        engine::ui::Widget* button = fortButtons[static_cast<std::size_t>(slot - 1)];
        button->setTouchEnabled(true);
        // Fort buttons do not use bindHudButton() because they act on press, not on release: the
        // finger that presses has to go on dragging the preview. Any event other than a move after
        // that, release or cancel, restores the size.
        button->addTouchEventListener([this, button, slot](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            using Type = engine::ui::Widget::TouchEventType;
            if (type == Type::Began) {
                button->setScale(kPressScale);
                startBuild(slot);
            } else if (type != Type::Moved) {
                button->setScale(1.0f);
            }
        });
        buttons.push_back(button);
    }
    for (int n = 1; n <= kPropCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        for (engine::ui::Widget* badge : {propCounts[i], propPrices[i]})
            badge->setPosition(badge->getPosition() + engine::Vec2(40, 40));
        if (engine::LabelAtlas* count = numberLabel("num/propNum.png", 10, 16, '0', {0.5f, 0.5f})) {
            count->setPosition(middleOf(propCounts[i]));
            propCounts[i]->addChild(count, 1, kPropCountTag);
        }
        const SysProps* prop = Sys::getInstance()->getPropById(n);
        if (engine::LabelAtlas* price = numberLabel("num/goldNum.png", 12, 16, '0', {0.5f, 0.5f})) {
            // A prop without a table entry shows a price of 0.
            price->setString(std::to_string(prop ? prop->price : 0));
            price->setPosition(middleOf(propPrices[i]));
            propPrices[i]->addChild(price, 1);
        }
    }
    bindPropButtons();
    bindSkillButtons();
    if (engine::ui::Widget* doubleAttack = widget("doubleAttack"))
        doubleAttack->setVisible(false);
    widget("doubleAttackTitle")->setVisible(false);

    addLabels();
    addWaveIcons();
    // From here the widgets get their first values. The prop count labels and the skill buttons
    // were set up above, so the refresh calls have something to write to.
    RefreshForts();
    RefreshPropsNum();
    applyProgress();
    RefreshEnergy(0);
    RefreshGoldNum();
    listenForTouches();
    listenForKeys();
    // Ticks once a second under a key, by which UpdateCounctDownStart() stops it.
    schedule([this](float dt) { UpdateCounctDownStart(dt); }, kCountdownKey, 1.0f);
    return true;
}

// Moves the widgets relative to where they stand, so it may run once per view; a second call would
// shift them again. With a visible origin of 40, a top widget at y 900 goes to 860 and a bottom
// one at y 50 goes to 90.
void BoardView::shiftEdges()
{
    const float originY = engine::Director::getInstance()->getVisibleOrigin().y;
    for (const char* name : kTopEdge)
        if (engine::Node* node = widget(name))
            node->setPositionY(node->getPositionY() - originY);
    for (const char* name : kBottomEdge)
        if (engine::Node* node = widget(name))
            node->setPositionY(node->getPositionY() + originY);
}

void BoardView::bindHudButton(engine::ui::Widget* button, void (BoardView::*action)())
{
    bindButton(button, [this, action] { (this->*action)(); }, true, kPressScale);
    // Being in this list is what lets setEnableBut() switch the button off and on.
    buttons.push_back(button);
}

void BoardView::addLabels()
{
    // The character map begins at '1' and has no glyph for 0, so the countdown hides the label at
    // 0 instead of showing it.
    if ((countdownLabel = numberLabel("num/countdownNum.png", 75, 105, '1', {0.5f, 0.5f}))) {
        countdownLabel->setString(std::to_string(countdown));
        countdownLabel->setPosition(winSize.width / 2, winSize.height / 2 + 300);
        addChild(countdownLabel, 1, kCountdownTag);
    }
    // Anchored at its right edge, so a growing sum extends to the left and never runs into the
    // icon.
    if ((goldLabel = numberLabel("num/gold_num.png", 19, 21, '0', {1, 0.5f}))) {
        // The icon's position is relative to its own parent while the label is a child of the
        // view, hence the way through world space.
        goldLabel->setPosition(goldIcon->getParent()->convertToWorldSpace(goldIcon->getPosition()) -
                               engine::Vec2(20, 0));
        addChild(goldLabel, 10, kGoldLabelTag);
    }
    if ((comboNumber = numberLabel("num/doublekillNum.png", 35, 40, '0', {1, 0.5f}))) {
        comboNumber->setPosition(comboTitle->getParent()->convertToWorldSpace(comboTitle->getPosition()) -
                                 engine::Vec2(40, 0));
        comboNumber->setVisible(false);
        addChild(comboNumber, 0, kComboNumberTag);
    }
}

// Adds one icon per wave to the track and keeps them in wave order, since UpdateWaveFight() finds
// an icon by wave number. An unknown map gives no icons.
void BoardView::addWaveIcons()
{
    const SysMap* map = Sys::getMapInfoById(sceneId * 10 + stageId);
    hasBoss = mapHasBoss(map);
    const int n = map ? static_cast<int>(map->waves.size()) : 0;
    const float width = waveTrack->getContentSize().width;
    for (int i = 1; i <= n; ++i) {
        WaveFight* icon = WaveFight::create(hasBoss && i == n);
        if (!icon)
            continue;
        // Icons stand 36 apart, centred as a group. For 5 waves on a track 400 wide the first is
        // at 200 - 72 = 128 and the last at 128 + 144 = 272. Truncating keeps them on whole
        // coordinates.
        icon->setPosition(std::trunc(width / 2 - static_cast<float>(18 * n - 18) + static_cast<float>(36 * i - 36)),
                          waveTrack->getContentSize().height / 2);
        waveTrack->addChild(icon);
        waveIcons.pushBack(icon);
    }
}

// Shows props, energy bar and skills according to how far the profile has come, not to the stage
// being played. It is also the way back after pauseBattle() and startBuild() have hidden the
// props, so a prop that is still locked stays hidden then.
void BoardView::applyProgress()
{
    UserData* profile = UserData::getInstance();
    const int nextScene = profile->getNextSceneId();
    const int nextMap = profile->getNextMapId(nextScene);
    // Needs scene 2, map 2 to be behind the player: with map 2 next it is hidden, with map 3 next
    // it shows.
    props[0]->setVisible(nextScene > 2 || (nextScene == 2 && nextMap > 2));
    props[1]->setVisible(true);
    props[2]->setVisible(true);
    props[3]->setVisible(!(nextScene == 1 && nextMap == 1) || guideShowsProp);
    // Comes one map earlier than the first prop: it is hidden while scene 2, map 1 is next and
    // shown from map 2 on.
    const bool energyShown = nextScene > 2 || (nextScene == 2 && nextMap > 1);
    mpFrame->setVisible(energyShown);
    mpBar->setVisible(energyShown);
    for (engine::ui::Widget* skill : skills)
        skill->setVisible(energyShown);
}

// Takes a slot from 1 to kFortSlots, unchecked. An empty first slot falls back to fort 1, so there
// is something to build with even when nothing is equipped; other empty slots give 0.
int BoardView::fortIdOfSlot(int slot) const
{
    const int id = fortSlotIds[static_cast<std::size_t>(slot - 1)];
    return id > 0 ? id : (slot == 1 ? 1 : 0);
}

void BoardView::RefreshForts()
{
    std::vector<int> equipped = UserData::getInstance()->getFortsEquips();
    for (int slot = 1; slot <= kFortSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        // A list shorter than the slots and an entry of 0 or less both become 0, the mark for an
        // empty slot.
        fortSlotIds[i] = i < equipped.size() && equipped[i] > 0 ? equipped[i] : 0;
        const int id = fortIdOfSlot(slot);
        fortButtons[i]->setVisible(id > 0);
        fortIcons[i]->setVisible(id > 0);
        if (id == 0)
            continue;
        if (engine::ui::ImageView* icon = asImage(fortIcons[i]))
            icon->loadTexture({"strengthen/forts_icons_" + std::to_string(id) + ".png",
                               engine::ui::ImageSource::Kind::File});
        const SysFort* fort = Sys::getInstance()->getFortById(id);
        const std::string price = std::to_string(fort && !fort->costs.empty() ? fort->costs.front() : 0);
        // The tag finds the label made by an earlier call, so refreshing again rewrites the price
        // instead of stacking a second label on it.
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(fortPrices[i]->getChildByTag(kFortPriceTagBase + slot))) {
            label->setString(price);
        } else if (engine::LabelAtlas* fresh = numberLabel("num/goldNum.png", 12, 16, '0', {0.5f, 0.5f})) {
            fresh->setString(price);
            fresh->setPosition(middleOf(fortPrices[i]));
            fortPrices[i]->addChild(fresh, 1, kFortPriceTagBase + slot);
        }
    }
}

// Changes the icons and leaves the buttons behind them in place. Asking for visible does not bring
// up a slot without a fort.
void BoardView::setFortVisible(bool visible)
{
    for (int slot = 1; slot <= kFortSlots; ++slot)
        fortIcons[static_cast<std::size_t>(slot - 1)]->setVisible(visible && fortIdOfSlot(slot) > 0);
}

void BoardView::listenForTouches()
{
    engine::Layer* catcher = engine::Layer::create();
    catcher->setContentSize(getContentSize());
    // Listeners with scene graph priority are served from front to back, so the high z puts this
    // empty layer ahead of the controls.
    addChild(catcher, kTouchLayerZ);
    // It hears every touch first and keeps none to itself: the buttons and the board get theirs too.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);
}

void BoardView::listenForKeys()
{
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::Back)
            onBackKey();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// onEnter() can run more than once for the same view; without the flag each event would then be
// handled twice, and the pause count would go up by two for one popup.
void BoardView::listenForEvents()
{
    if (listening)
        return;
    listening = true;
    listenForEvent(GameEvent::DC_Gold, [this] { RefreshGoldNum(); });
    listenForEvent(GameEvent::OpenWinEvent, [this] { setPlayPauseBtn(false, true); });
    listenForEvent(GameEvent::CloseWinEvent, [this] { setPlayPauseBtn(true, true); });
    // Counts as a pause like OpenWinEvent and is also undone by CloseWinEvent; the difference is
    // that the board's cells are not highlighted.
    listenForEvent(GameEvent::OpenNoGridWinEvent, [this] { setPlayPauseBtn(false, false); });
    listenForEvent(GameEvent::DC_Prop, [this] { RefreshPropsNum(); });
}

void BoardView::onEnter()
{
    BaseUI::onEnter();
    UIGlobal::boardView = this;
    listenForEvents();
}

BoardView::~BoardView()
{
    // Another view may have registered itself by the time this one is destroyed, and its pointer
    // must survive.
    if (UIGlobal::boardView == this)
        UIGlobal::boardView = nullptr;
}

// Lowers the number first and shows it after, so a countdown of 3 goes to 2 and 1 and starts the
// battle on the third tick.
void BoardView::UpdateCounctDownStart(float)
{
    --countdown;
    if (countdown > 0) {
        if (countdownLabel)
            countdownLabel->setString(std::to_string(countdown));
        return;
    }
    if (countdownLabel)
        countdownLabel->setVisible(false);
    unschedule(kCountdownKey);
    // The board may have been started by other means during the countdown, and must not be started
    // twice.
    if (MapBoard* board = MapBoard::getInstance(); board && !board->isStarted())
        board->start();
}

// Marks wave `wave`, counted from 1, as current and the one before as past, then announces it. The
// number is remembered even when no icon matches it.
void BoardView::UpdateWaveFight(int wave)
{
    waveShown = wave;
    if (wave < 1 || wave > static_cast<int>(waveIcons.size()))
        return;
    const int last = static_cast<int>(waveIcons.size());
    auto iconOf = [](WaveFight* icon) { return dynamic_cast<engine::Sprite*>(icon->getChildByTag(WaveFight::kIconTag)); };
    if (wave > 1) {
        // Icons are indexed from 0, so wave 3 is at index 2 and the wave before it at index 1.
        WaveFight* past = waveIcons.at(static_cast<std::size_t>(wave - 2));
        // A boss icon keeps its own picture in both states; just its flash is switched.
        if (engine::Sprite* icon = iconOf(past); icon && !past->isBoss)
            icon->setSpriteFrame("wave_out.png");
        if (engine::Node* flash = past->getChildByTag(WaveFight::kFlashTag)) {
            flash->stopAllActions();
            flash->setVisible(false);
        }
    }
    WaveFight* now = waveIcons.at(static_cast<std::size_t>(wave - 1));
    if (engine::Sprite* icon = iconOf(now); icon && !now->isBoss)
        icon->setSpriteFrame("wave_now.png");
    if (engine::Node* flash = now->getChildByTag(WaveFight::kFlashTag)) {
        flash->setVisible(true);
        flash->runAction(blinkForever(0.6f, 0.6f));
    }
    // The boss warning takes the place of the arrow and its text.
    if (wave == last && hasBoss) {
        showBossWarning();
        return;
    }
    if (wave == last)
        if (auto* text = asImage(comingText))
            text->loadTexture({"lastenemy.png"});
    if (sceneId == 2 && stageId == 2 && wave == 2)
        scheduleOnce(
            [](float) {
                // Runs three seconds later, so board and energy are looked up at that moment. With
                // 35 energy it adds 61 - 35 = 26, for a total of 61; from 60 on it adds nothing.
                if (MapBoard* board = MapBoard::getInstance(); board && board->getEnergy() < 60)
                    board->addEnergy(61 - board->getEnergy());
            },
            "tutorialEnergy", 3.0f);
    bobComingArrow();
}

void BoardView::bobComingArrow()
{
    comingArrow->stopAllActions();
    comingText->stopAllActions();
    comingArrow->setVisible(true);
    comingArrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.25f, {0, 20}), engine::MoveBy::create(0.25f, {0, -20}))));
    // Remembered because the bob moves the arrow by offsets and may be stopped in the middle of a
    // hop.
    const engine::Vec2 rest = comingArrow->getPosition();
    engine::ui::Widget* arrow = comingArrow;
    // The text sets how long the announcement lasts: 0.5 + 2 + 0.5 = 3 seconds, after which its
    // last step ends the arrow's otherwise endless bob and puts it back.
    comingText->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(2.0f),
                                                   engine::FadeOut::create(0.5f), engine::CallFunc::create([arrow, rest] {
                                                       arrow->stopAllActions();
                                                       arrow->setPosition(rest);
                                                       arrow->setVisible(false);
                                                   })));
}

void BoardView::showBossWarning()
{
    engine::Sprite* warning = engine::Sprite::create("fight/warningbg.png");
    if (!warning)
        return;
    warning->setAnchorPoint({0.5f, 0.5f});
    warning->setPosition(320, winSize.height - 360);
    addChild(warning, 5);
    // The pieces, strips and word below are children of this sprite and vanish with it after 2.5
    // seconds, which cuts the strips' 3-second slide short.
    warning->runAction(engine::Sequence::create(engine::DelayTime::create(2.5f), engine::RemoveSelf::create()));
    const std::string scene = std::to_string(sceneId);
    // The last piece lies on the same point as the first and is added later, so it is drawn over
    // it.
    const std::pair<std::string, engine::Vec2> pieces[] = {
        {"fight/bosslev.png", {100, 240}},
        {"fight/bossname" + scene + ".png", {450, 240}},
        {"fight/bosslev" + scene + ".png", {100, 240}},
    };
    for (const auto& [file, at] : pieces)
        if (engine::Sprite* piece = engine::Sprite::create(file)) {
            piece->setAnchorPoint({0.5f, 0.5f});
            piece->setPosition(at);
            warning->addChild(piece);
        }
    for (int strip = 0; strip < 2; ++strip) {
        engine::Node* tiles = engine::Node::create();
        const float y = strip == 0 ? 170.0f : 28.0f;
        // Ten tiles per strip, from x = -50 to 1165. The second strip mirrors them as 430 - x,
        // from 480 down to -735, and slides the other way.
        for (float x = -50; x < 1300; x += 135)
            if (engine::Sprite* tile = engine::Sprite::create("fight/danger.png")) {
                tile->setAnchorPoint({0.5f, 0.5f});
                tile->setPosition(strip == 0 ? x : 430 - x, y);
                tiles->addChild(tile);
            }
        warning->addChild(tiles);
        tiles->runAction(engine::MoveBy::create(3.0f, {strip == 0 ? 768.0f : -768.0f, 0}));
    }
    if (engine::Sprite* word = engine::Sprite::create("fight/dangerword.png")) {
        word->setAnchorPoint({0.5f, 0.5f});
        word->setPosition(336, 106);
        warning->addChild(word);
        word->runAction(blinkForever(0.32f, 0.32f));
    }
    SoundMgr::getInstance()->playBgMusic(MusicBoss);
}

float BoardView::getHpPercent() const
{
    return asBar(hpBar)->getPercent();
}

// For damage: the bar is updated on each call, but the phone vibrates at most once a second,
// however fast the hits come. setHpBar() does the same without the vibration.
void BoardView::RefreshHp(float percent)
{
    if (!shaking) {
        JniUtil::vibrate(static_cast<std::int64_t>(kVibrateMs));
        shaking = true;
        scheduleOnce([this](float) { shaking = false; }, "shaking", 1.0f);
    }
    setHpBar(percent);
}

void BoardView::setHpBar(float percent)
{
    asBar(hpBar)->setPercent(percent);
    // The fraction is dropped before comparing, so a value less than one point above the limit
    // already counts as being at it.
    startHpWarning(static_cast<int>(percent) <= kHpWarningPercent);
}

// The glow's presence under its tag is the state itself. Calling again with the same value
// therefore changes nothing, and no second glow piles up.
void BoardView::startHpWarning(bool on)
{
    engine::Node* warning = getChildByTag(kHpWarningTag);
    if (!on) {
        if (warning)
            warning->removeFromParent();
        return;
    }
    if (warning)
        return;
    engine::Sprite* glow = engine::Sprite::create("fight/hpwarning.png");
    if (!glow)
        return;
    glow->setAnchorPoint({0, 0});
    glow->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    // The tag doubles as the z order.
    addChild(glow, kHpWarningTag, kHpWarningTag);
    glow->runAction(blinkForever(kBlink, kBlink));
}

float BoardView::energyPercent(float mp)
{
    float percent = 0;
    if (mp <= 40)
        percent = mp * 0.5425f;
    else if (mp <= 60)
        percent = 51.1f + (mp - 40) * 0.575f;
    else
        percent = 91.6f + (mp - 60) * 0.2175f;
    // The last stretch runs slightly past the end: 100 gives 91.6 + 40 * 0.2175 = 100.3, which is
    // cut to 100.
    return std::min(percent, 100.0f);
}

void BoardView::RefreshEnergy(float energy)
{
    shownEnergy = energy;
    asBar(mpBar)->setPercent(energyPercent(energy));
    // Exactly the cost is enough. Each change of energy goes through all skills, so one becomes
    // ready or unready along with the bar.
    for (int n = 1; n <= kSkillCount; ++n)
        RefrshSkill(n, energy >= static_cast<float>(SkillControl::energyCost(n)));
}

// Groups digits by three from the right: 1234567 becomes "1:234:567". The colon follows '9' in the
// character order, so the label's map, which starts at '0', can hold the separator as the glyph
// after the digits.
std::string BoardView::groupGold(long long gold)
{
    // The sign is set aside so that it does not count as a digit; -123 stays "-123" without a
    // separator.
    const bool negative = gold < 0;
    std::string digits = std::to_string(negative ? -gold : gold);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits left are a multiple of three. For 7 digits that is at
        // index 1 (6 left) and index 4 (3 left); index 0 is excluded so that "123" does not begin
        // with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ':';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

void BoardView::RefreshGoldNum()
{
    if (goldLabel)
        goldLabel->setString(groupGold(UserData::getInstance()->getGold()));
}

// Shows the running combo and lets it fade three seconds after the last change. A combo of 0 is
// stored but does not hide the number, which leaves by its own fade. While the battle is paused
// nothing is shown.
void BoardView::setCombNum(int combo)
{
    comboShown = combo;
    if (combo == 0 || !btPause->isVisible())
        return;
    // Each new kill restarts the three seconds; an earlier timer would fade the fresh number too
    // soon.
    unschedule("comboFade");
    for (engine::Node* node : {static_cast<engine::Node*>(comboTitle), static_cast<engine::Node*>(comboNumber)}) {
        if (!node)
            continue;
        // A fade may already be running from the previous combo, so it is stopped and full opacity
        // restored before showing.
        node->stopAllActions();
        node->setOpacity(255);
        node->setVisible(true);
    }
    if (comboNumber)
        comboNumber->setString(std::to_string(combo));
    scheduleOnce(
        [this](float) {
            for (engine::Node* node : {static_cast<engine::Node*>(comboTitle), static_cast<engine::Node*>(comboNumber)})
                if (node)
                    node->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::Hide::create(),
                                                             engine::FadeTo::create(0, 255)));
        },
        "comboFade", 3.0f);
    // Combos of 10, 20, 30 and so on get the large banner as well.
    if (combo % 10 == 0)
        showComboBanner(combo);
}

void BoardView::flashWhite(float seconds)
{
    engine::LayerColor* flash = engine::LayerColor::create({255, 255, 255, 175}, winSize.width, winSize.height);
    // At z 0 the flash stays below the banners, which are added at z 1.
    addChild(flash, 0);
    flash->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

void BoardView::showComboBanner(int combo)
{
    removeChildByTag(kComboBannerTag);
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("bdoublekill.png");
    if (!banner || !comboNumber)
        return;
    if (engine::LabelAtlas* number = numberLabel("num/bdoubleKillNum.png", 35, 40, '0', {0, 0.5f})) {
        number->setString(std::to_string(combo));
        number->setPosition(banner->getContentSize().width, banner->getContentSize().height / 2);
        banner->addChild(number);
    }
    // Right-anchored, so the banner shrinks towards its right edge rather than its middle.
    banner->setAnchorPoint({1, 0.5f});
    banner->setPosition(comboNumber->getPosition() + engine::Vec2(80, 0));
    banner->setScale(2);
    addChild(banner, 1, kComboBannerTag);
    flashWhite(0.05f);
    // The banner stands in for the small title and number, which come back when it has shrunk
    // after 0.2 seconds.
    comboTitle->setVisible(false);
    comboNumber->setVisible(false);
    engine::Node* title = comboTitle;
    engine::Node* number = comboNumber;
    banner->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1), engine::FadeTo::create(0.2f, 100)),
        engine::CallFunc::create([title, number] {
            title->setVisible(true);
            number->setVisible(true);
        }),
        engine::RemoveSelf::create()));
}

// Counts the call at once, but shows the banner 0.3 seconds later. An older banner is removed
// first, so there is one at a time.
void BoardView::CallMkillFunc()
{
    ++multiKills;
    scheduleOnce(
        [this](float) {
            removeChildByTag(kMultiKillTag);
            engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("bmkill.png");
            if (!banner)
                return;
            banner->setAnchorPoint({1, 0.5f});
            banner->setPosition(comboTitle->getParent()->convertToWorldSpace(comboTitle->getPosition()) +
                                engine::Vec2(40, -40));
            banner->setScale(2);
            addChild(banner, 1, kMultiKillTag);
            flashWhite(0.05f);
            banner->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::ScaleTo::create(0.2f, 1), engine::FadeTo::create(0.2f, 100)),
                engine::CallFunc::create([banner] {
                    // The large picture has faded to an opacity of 100 while shrinking; the small
                    // one replaces it at full strength, holds for 2 seconds and then fades.
                    banner->setSpriteFrame("mkill.png");
                    banner->setOpacity(255);
                }),
                engine::DelayTime::create(2.0f), engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
        },
        "multiKill", 0.3f);
}

void BoardView::stopBanners()
{
    removeChildByTag(kComboBannerTag);
    removeChildByTag(kMultiKillTag);
}

// Pauses or resumes the battle on behalf of popups and the pause button. Two opened popups bring
// the count to 2; closing one leaves 1 and the battle stays paused, closing the other resumes it.
// So the first pause and the last resume act, and those between just count.
void BoardView::setPlayPauseBtn(bool play, bool showGrids)
{
    if (play) {
        // An unmatched resume must not leave the count below zero, or the next pause would not pause.
        pauseCount = std::max(pauseCount - 1, 0);
        if (pauseCount > 0)
            return;
    } else if (pauseCount++ != 0) {
        // The request has been counted all the same, so its matching resume will be waited for.
        return;
    }
    // The visible pause button means that the battle runs. This also catches a resume without a
    // pause, which passes the count at 0 but has nothing to undo.
    if (btPause->isVisible() == play)
        return;
    btPlay->setVisible(!play);
    btPause->setVisible(play);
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
        // The first pause decides whether the cells are highlighted; resuming takes the highlight
        // away in either case.
        if (showGrids)
            board->showGridsBg();
        board->pauseBoard();
    }
    stopBanners();
}

void BoardView::pauseBattle()
{
    if (battleEnded)
        return;
    setPlayPauseBtn(false, true);
    // playBattle() brings them back through applyProgress(), which knows which of them are
    // unlocked.
    for (engine::ui::Widget* prop : props)
        prop->setVisible(false);
}

void BoardView::playBattle()
{
    if (battleEnded)
        return;
    setPlayPauseBtn(true, true);
    applyProgress();
}

void BoardView::openSettings()
{
    if (!battleEnded)
        PublicPopWin::showSettingWin({}, true);
}

void BoardView::changeGun()
{
    if (MapBoard* board = MapBoard::getInstance()) {
        board->setNextGun();
        SoundMgr::getInstance()->playSound(SoundChangeGun);
    }
}

void BoardView::onBackKey()
{
    // The press is not taken when the battle has ended, because || stops before asking for it.
    if (battleEnded || !UIGlobal::takeBackPress())
        return;
    if (PublicPopWin::openWins.empty())
        PublicPopWin::showSettingWin({}, true);
    else
        PublicPopWin::closePopWin();
}

// Finding the preview by tag makes its place in the tree the sign that a build is under way. No
// pointer is kept that could outlast it.
FortGunMove* BoardView::fortPanel() const
{
    return dynamic_cast<FortGunMove*>(getChildByTag(kFortPanelTag));
}

MapGrid* BoardView::cellAt(engine::Vec2 worldPoint) const
{
    MapBoard* board = MapBoard::getInstance();
    return board ? board->getGridByCoord(board->convertToBoardSpace(worldPoint)) : nullptr;
}

// Begins a drag with the fort of the slot. One preview exists at a time, so pressing a second slot
// with another finger does nothing. Fort icons and props stay hidden until finishBuild() restores
// them.
void BoardView::startBuild(int slot)
{
    if (battleEnded || fortPanel())
        return;
    const int id = fortIdOfSlot(slot);
    FortGunMove* preview = id > 0 ? FortGunMove::create(id, true, PosInner) : nullptr;
    if (!preview)
        return;
    // The third slot's preview starts from the second slot, as it always has.
    engine::ui::Widget* from = fortButtons[static_cast<std::size_t>(std::min(slot, 2) - 1)];
    preview->setPosition(from->getParent()->convertToWorldSpace(from->getPosition()));
    addChild(preview, 1, kFortPanelTag);
    setFortVisible(false);
    for (engine::ui::Widget* prop : props)
        prop->setVisible(false);
}

// Runs for each finger move and does nothing unless a build is under way. Away from the cells the
// preview keeps its last place.
void BoardView::FrotGunMovPos(engine::Vec2 worldPoint)
{
    FortGunMove* preview = fortPanel();
    MapGrid* cell = cellAt(worldPoint);
    if (!preview || !cell)
        return;
    preview->changeMapBg(cell->enableBuild() && !cell->getFort());
    // The gun follows the finger exactly while the background snaps to the cell below it, showing
    // where the fort would land. Both points are converted into the preview's own space.
    preview->setGunPosition(preview->convertToNodeSpace(worldPoint));
    preview->setBgPosition(preview->convertToNodeSpace(cell->getParent()->convertToWorldSpace(cell->getPosition())));
}

// Ends the drag, whether a fort comes of it or not. It is called for each finished touch, so
// without a preview it leaves at once, without the error sound.
void BoardView::finishBuild(engine::Vec2 worldPoint)
{
    FortGunMove* preview = fortPanel();
    if (!preview)
        return;
    // Read before the preview is removed, since removal may free it.
    const int fortId = preview->typeId;
    preview->removeFromParent();
    setFortVisible(true);
    applyProgress();
    MapGrid* cell = cellAt(worldPoint);
    const bool free = cell && cell->enableBuild() && !cell->getFort();
    // While building is not generally allowed, the guide's cell is still accepted.
    if (!free || !(buildAllowed || cell->getIndex() == kGuideCell)) {
        SoundMgr::getInstance()->playSound(SoundError);
        return;
    }
    MapBoard* board = MapBoard::getInstance();
    // Tells the guide that its step is done: the player is still on the first map, the board runs
    // and no wave has come yet. It is sent ahead of the build and does not depend on its success.
    if (UserData::getInstance()->getNextMapId(1) == 1 && board && board->isStarted() && board->getWaveIndex() == 0 &&
        runningSceneHasTag(kSceneTag))
        GameEvent::dispatch(GameEvent::onGuideDone);
    CreateFrotGun(cell->getIndex(), fortId);
}

// An ability value of 0 allows 4 forts, a value of 3 allows 7.
int BoardView::fortLimit()
{
    return UserData::getInstance()->getAbilitysById(kFortLimitAbilityId) + kFortLimitBase;
}

// Checks, pays and builds in that order, and returns true once the fort stands. At the limit it
// returns false and leaves a callback with the popup that tries the same cell and fort again,
// going through each check anew.
bool BoardView::CreateFrotGun(int cell, int fortId)
{
    MapBoard* board = MapBoard::getInstance();
    MapGrid* grid = board ? board->getGridByIndex(cell) : nullptr;
    const SysFort* fort = Sys::getInstance()->getFortById(fortId);
    if (!grid || !fort)
        return false;
    const int limit = fortLimit();
    if (builtForts >= limit) {
        // The popup may call back much later; the counted reference keeps the view alive until
        // then.
        engine::RefPtr<BoardView> self(this);
        PublicPopWin::showBuyFortMax(limit, [self, cell, fortId] { self->CreateFrotGun(cell, fortId); });
        return false;
    }
    const int price = fort->costs.empty() ? 0 : fort->costs.front();
    // The cell is tested before the payment, and || stops there, so an occupied or blocked cell
    // costs nothing.
    if (grid->getFort() || !grid->enableBuild() || !UserData::getInstance()->subGold(price, kBuildGoldReason))
        return false;
    if (!grid->setFort(fortId)) {
        // The price was already taken, so a fort that could not be set is refunded. The count goes
        // up after this point and covers just forts that stand.
        UserData::getInstance()->addGold(price);
        return false;
    }
    ++builtForts;
    SoundMgr::getInstance()->playSound(SoundFortBuild);
    return true;
}

void BoardView::subFortCnt()
{
    // Kept from going below 0, which would let more forts be built than fortLimit() allows.
    builtForts = std::max(builtForts - 1, 0);
}

// Passing null as `except` switches the whole list.
void BoardView::setEnableBut(engine::ui::Widget* except, bool enabled)
{
    for (engine::ui::Widget* button : buttons)
        if (button != except)
            button->setTouchEnabled(enabled);
}

// Starts the same stage again. The global pointer, the old board and the open popups are cleared
// before scene() builds the successors, so that the new battle does not meet leftovers of the old
// one.
void BoardView::RefreshGame()
{
    UIGlobal::boardView = nullptr;
    if (MapBoard* board = MapBoard::getInstance())
        board->removeFromParent();
    PublicPopWin::clearOpenWins();
    if (engine::Scene* again = scene(sceneId, stageId, difficulty))
        engine::Director::getInstance()->replaceScene(again);
}

bool BoardView::onTouchBegan(engine::Touch*, engine::Event*)
{
    // Refusing the touch here also means that its moves and its end are not delivered, so after
    // the battle no drag can begin.
    return !battleEnded;
}

// Build and skill drags share the same touches, so both are told; the build side ignores the call
// when no preview exists.
void BoardView::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    FrotGunMovPos(touch->getLocation());
    SkillMapMovePos(touch->getLocation());
}

void BoardView::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    finishBuild(touch->getLocation());
    releaseSkill(touch->getLocation());
}

// A cancelled touch ends a build just as a release does, but a skill is dropped through
// cancelSkill() instead of released.
void BoardView::onTouchCancelled(engine::Touch* touch, engine::Event*)
{
    finishBuild(touch->getLocation());
    cancelSkill();
}
