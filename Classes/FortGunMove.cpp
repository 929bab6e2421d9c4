/*
 * Shows an idle fort on its range disc, either as a preview moved from outside or as a panel with
 * priced buttons. The create calls fill the fields first, because init reads them to choose the
 * fort, the disc's scale and the buttons. In the panel, a button release runs the action handed in
 * by the caller after a short delay and then removes the layer, while a touch that reaches the
 * catcher removes it at once. The board's cell backgrounds are switched on in init and, once the
 * battle runs, off again in onExit.
 */
#include "FortGunMove.h"

#include "BoardView.h"
#include "Forts.h"
#include "MapBoard.h"
#include "Sys.h"
#include "SysFort.h"
#include "UIGlobal.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/content/LabelAtlas.h"
#include "engine/content/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

constexpr float kBadgeDrop = -10;

/// The price badge under a button: the gold box with its digits.
void addBadge(engine::Node* button, int price)
{
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("gold_box.png");
    if (!badge)
        return;
    badge->setAnchorPoint({0.5f, 0});
    // The badge is anchored at its bottom edge, which lands 10 points below the button's own
    // bottom edge.
    badge->setPosition(button->getContentSize().width * 0.5f, kBadgeDrop);
    button->addChild(badge);
    if (engine::LabelAtlas* digits = engine::LabelAtlas::create(std::to_string(price), "num/goldNum.png", 12, 16, '0')) {
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(digits);
    }
}

/// Before the battle starts (the play button shows) the cell backgrounds stay on.
bool gridStaysShown()
{
    BoardView* hud = UIGlobal::boardView;
    const engine::Node* play = hud ? hud->getWidgetByName("btPlay") : nullptr;
    // Without a HUD or a play button the answer is false, so the backgrounds get hidden.
    return play && play->isVisible();
}

} // namespace

FortGunMove* FortGunMove::create(int typeId, bool moving, PosType posType)
{
    auto* layer = new FortGunMove();
    layer->typeId = typeId;
    layer->moving = moving;
    layer->posType = posType;
    return engine::finishCreate(layer, layer->init());
}

FortGunMove* FortGunMove::create(engine::CallFunc* upgradeAction, engine::CallFunc* sellAction, int typeId, int level,
                                 bool moving, PosType posType)
{
    auto* layer = new FortGunMove();
    // Both actions stay retained here, since the panel may wait a long time for a press. They may
    // be null, and then a press does nothing but scale the button.
    layer->upgradeAction = upgradeAction;
    layer->sellAction = sellAction;
    layer->typeId = typeId;
    layer->level = level;
    layer->moving = moving;
    layer->posType = posType;
    return engine::finishCreate(layer, layer->init());
}

bool FortGunMove::init()
{
    if (!Layer::init())
        return false;
    setContentSize({kSize, kSize});
    // Layers place their corner; the panel and the preview stand centred on their point.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // The fort is never started, so it neither searches nor shoots; it serves as a picture and as
    // the source of the range.
    Fort* fort = Forts::create(typeId, level);
    if (!fort)
        return false;
    // A missing disc picture is in the missing-asset report; the panel still works without it.
    engine::Sprite* disc = engine::Sprite::create(kDiscBuildable);
    disc = disc ? disc : engine::Sprite::create();
    disc->setAnchorPoint({0.5f, 0.5f});
    disc->setPosition(centre());
    // The disc art matches a range of 160, so a fort with a range of 200 scales it by 1.25.
    disc->setScale(static_cast<float>(fort->getRaduis()) / kDiscArtRange);
    addChild(disc, -1, kDiscTag);
    fort->setAnchorPoint({0.5f, 0.5f});
    fort->setPosition(centre());
    addChild(fort, 1, kFortTag);
    // The preview gets neither buttons nor catcher, so it takes no touches of its own while it is
    // dragged.
    if (!moving) {
        addButtons();
        addTouchCatcher();
    }
    if (MapBoard* board = MapBoard::getInstance())
        board->showGridsBg();
    return true;
}

engine::ui::Widget* FortGunMove::addButton(const char* frame, engine::Vec2 offset, int tag, int price)
{
    engine::ui::Button* button = engine::ui::Button::create(engine::ui::ImageSource{frame});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(centre() + offset);
    button->setTouchEnabled(true);
    addBadge(button, price);
    addChild(button, 1, tag);
    return button;
}

void FortGunMove::addButtons()
{
    const SysFort* data = Sys::getInstance()->getFortById(typeId);
    // In an outer column one side of the fort has no room, so the upgrade button goes below and
    // the sell button to the inner side. With the centre at (150, 150), a fort in the right column
    // has upgrade at (150, 75) and sell at (75, 150); an inner one has upgrade at (75, 150) and
    // sell at (225, 150).
    const bool edge = posType == PosLeft || posType == PosRight;
    if (level < Fort::kMaxLevel) {
        const engine::Vec2 offset = edge ? engine::Vec2(0, -kButtonOffset) : engine::Vec2(-kButtonOffset, 0);
        addButton("upbtn.png", offset, kUpgradeTag, Fort::upgradeCostOf(data, level))
            ->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                ClickUpBtnCallBack(sender, type);
            });
    }
    const float sellX = posType == PosRight ? -kButtonOffset : kButtonOffset;
    addButton("sellbtn.png", {sellX, 0}, kSellTag, Fort::sellGoldOf(data, level))
        ->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            ClickSellBtnCallBack(sender, type);
        });
}

void FortGunMove::addTouchCatcher()
{
    touchCatcher = engine::Layer::create();
    if (const MapBoard* board = MapBoard::getInstance()) {
        const engine::Size size = board->getContentSize();
        touchCatcher->setContentSize(size);
        touchCatcher->setPosition(size.width / 2, size.height / 2);
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps the closing touch from also acting on the board underneath.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchCatcher);
    // The catcher lies behind the buttons, and scene graph priority offers a touch to the front
    // nodes first, so the buttons get theirs before it does.
    addChild(touchCatcher, -1);
}

bool FortGunMove::onTouchBegan(engine::Touch*, engine::Event*)
{
    // The parent may hold the last reference, so no member may be used after this call.
    removeFromParent();
    return true;
}

namespace {

/// Returns true on the release that triggers the button.
bool pressFeedback(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    using Type = engine::ui::Widget::TouchEventType;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button)
        return false;
    switch (type) {
    case Type::Began: button->setScale(FortGunMove::kPressScale); return false;
    case Type::Canceled: button->setScale(1.0f); return false;
    case Type::Ended: button->setScale(1.0f); return true;
    case Type::Moved: return false;
    }
    return false;
}

} // namespace

void FortGunMove::ClickUpBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    // An upgrade leaves the HUD's fort count alone; only a sale lowers it.
    if (pressFeedback(sender, type))
        useAction(upgradeAction, false);
}

void FortGunMove::ClickSellBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (pressFeedback(sender, type))
        useAction(sellAction, true);
}

void FortGunMove::useAction(engine::RefPtr<engine::CallFunc>& action, bool sold)
{
    // Both buttons share one tag, so a second press, on either button, is ignored while the first
    // is still waiting. A fast double tap therefore cannot pay or sell twice.
    if (!action || getActionByTag(kUseActionTag))
        return;
    // The callback below holds this reference, because it writes to a member through `action` and
    // must find the panel alive even if the caller's action has removed it.
    engine::RefPtr<FortGunMove> self(this);
    engine::Action* use = engine::Sequence::create(engine::DelayTime::create(kActionDelay), action.get(),
                                                   engine::CallFunc::create([self, &action, sold] {
                                                       // The order matters: the caller's action has already
                                                       // run in the sequence, then it is let go, the count
                                                       // is lowered for a sale, and the panel is removed
                                                       // last.
                                                       action = nullptr;
                                                       if (sold)
                                                           if (BoardView* hud = UIGlobal::boardView)
                                                               hud->subFortCnt();
                                                       self->removeFromParent();
                                                   }));
    use->setTag(kUseActionTag);
    runAction(use);
}

void FortGunMove::changeMapBg(bool buildable)
{
    // The texture is set only when the state flips, not on each move of the finger. The state also
    // picks the focus frame, so it should be set before the position is.
    if (buildable == placeable)
        return;
    placeable = buildable;
    if (auto* disc = dynamic_cast<engine::Sprite*>(getChildByTag(kDiscTag)))
        disc->setTexture(buildable ? kDiscBuildable : kDiscBlocked);
}

void FortGunMove::setGunPosition(engine::Vec2 point)
{
    if (engine::Node* fort = getChildByTag(kFortTag))
        fort->setPosition(point);
}

void FortGunMove::setBgPosition(engine::Vec2 point)
{
    if (engine::Node* disc = getChildByTag(kDiscTag))
        disc->setPosition(point);
    // The focus mark goes to the same point as the disc, while the fort is moved separately and
    // can follow the finger freely.
    setFocusBg(point);
}

void FortGunMove::setFocusBg(engine::Vec2 point)
{
    // Staying on the same cell keeps the present mark, so its blinking is not restarted by each
    // call.
    if (focusSprite && focusSprite->getPosition() == point)
        return;
    if (focusSprite)
        focusSprite->removeFromParent();
    // The layer owns the mark as its child and this pointer does not retain it, so it is replaced
    // right after the old mark is removed; it becomes null when the frame is missing.
    focusSprite = engine::Sprite::createWithSpriteFrameName(placeable ? kFocusBuildable : kFocusBlocked);
    if (!focusSprite)
        return;
    focusSprite->setAnchorPoint({0.5f, 0.5f});
    focusSprite->setPosition(point);
    // One blink lasts a second, half fading in and half fading out, and repeats until the mark is
    // removed.
    focusSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(kBlinkSeconds), engine::FadeOut::create(kBlinkSeconds))));
    addChild(focusSprite);
}

void FortGunMove::onExit()
{
    // This runs however the layer leaves the scene, by a tap, a button or its owner, so the
    // backgrounds need no other clean-up.
    if (MapBoard* board = MapBoard::getInstance(); board && !gridStaysShown())
        board->hideGridsBg();
    Layer::onExit();
}
