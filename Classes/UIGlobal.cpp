/*
 * Holds interface state that several screens share, decides what a back-key press does, and builds
 * the looping guide figures. A press first has to pass the once-per-second filter, then goes to
 * the open window if there is one, and only otherwise to the running scene. The guide builders
 * return a plain node placed at the requested point, with sprites as children in local
 * coordinates. A sprite that cannot be created is left out, and the rest of the figure still
 * appears.
 */
#include "UIGlobal.h"

#include "JniUtil.h"
#include "PublicPopWin.h"
#include "UserData.h"

#include "engine/base/ProcessState.h"
#include "engine/actions/Actions.h"
#include "engine/content/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <optional>

BaseUI* UIGlobal::mainView = nullptr;
BoardView* UIGlobal::boardView = nullptr;
StrengThenView* UIGlobal::strengthenView = nullptr;
bool UIGlobal::againGame = false;
std::string UIGlobal::versionName;
std::int64_t UIGlobal::lastPressReturnTime = 0;

bool UIGlobal::takeBackPress()
{
    const std::int64_t now = engine::Clock::nowSeconds();
    // Whole seconds are compared, so after a press at second 100 another at 100 is dropped and one
    // at 101 is handled.
    if (now <= lastPressReturnTime)
        return false;
    lastPressReturnTime = now;
    return true;
}

void UIGlobal::onPressReturn()
{
    if (!takeBackPress())
        return;
    // An open window uses up the press, so the action of the scene behind it needs another one.
    if (!PublicPopWin::openWins.empty()) {
        PublicPopWin::closePopWin();
        return;
    }
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene the tag becomes -1, which leads to the exit window like any unlisted
    // scene.
    switch (scene ? scene->getTag() : -1) {
    case kMainMenuTag:
        // Saving comes before the dialog, so it does not depend on what the player answers there.
        UserData::getInstance()->saveData();
        JniUtil::showDialog();
        break;
    case kBattleTag:
        UserData::getInstance()->saveData();
        PublicPopWin::showSettingWin({}, false);
        break;
    default: PublicPopWin::showExitView(1, {}); break;
    }
}

namespace {

// Puts every static field back to the value it is defined with above; a field added there needs
// its line here too.
const engine::ProcessStatic restoreFields("UIGlobal", [] {
    UIGlobal::mainView = nullptr;
    UIGlobal::boardView = nullptr;
    UIGlobal::strengthenView = nullptr;
    UIGlobal::againGame = false;
    UIGlobal::versionName.clear();
    UIGlobal::lastPressReturnTime = 0;
});

} // namespace

namespace {

constexpr const char* kAttackTag = "main/attacktag.png";

// A tag that fades to opacity `first` and then to `second`, half a second each, without end.
engine::Sprite* pulsingTag(engine::Vec2 at, std::uint8_t first, std::uint8_t second)
{
    engine::Sprite* tag = engine::Sprite::create(kAttackTag);
    if (!tag)
        return nullptr;
    tag->setPosition(at);
    tag->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, first), engine::FadeTo::create(0.5f, second))));
    return tag;
}

} // namespace

engine::Node* UIGlobal::createNewAttackTagGuide(engine::Vec2 at)
{
    engine::Node* guide = engine::Node::create();
    guide->setPosition(at);
    // The two tags fade in opposite phase: while the lower one drops to 180 the upper one is at
    // 255, then the lower rises as the upper drops to 100.
    if (engine::Sprite* lower = pulsingTag({0, 0}, 180, 255))
        guide->addChild(lower);
    if (engine::Sprite* upper = pulsingTag({0, 30}, 255, 100))
        guide->addChild(upper);
    // The whole node bobs, carrying both tags. The two moves cancel out (+25, then -25), so the
    // guide does not drift from `at`.
    guide->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.33f, {0, 25}), engine::MoveBy::create(0.29f, {0, -25}))));
    return guide;
}

namespace {

constexpr const char* kRingFrame = "quan.png";
constexpr const char* kHandFrame = "shou.png";
constexpr const char* kArrowFrame = "arraow.png";
constexpr float kTapDelay = 0.0f;
// Waiting 0.19 s on both sides of the 0.62 s pulse makes a cycle of 1 s, the same as the drag's
// 0.2 + 0.8 s, so ring and hand stay in step. Without a delay the pulse matches the tap's 0.33 +
// 0.29 s.
constexpr float kDragDelay = 0.19f;

/// The ring that grows and fades behind a hand, waiting `delay` before and after each pulse.
engine::Sprite* pulseRing(float delay)
{
    engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName(kRingFrame);
    if (!ring)
        return nullptr;
    ring->setAnchorPoint({0.5f, 0.5f});
    // The two 0.001 s steps act as a reset: each cycle starts again from a small opaque ring after
    // the previous one ended large and invisible.
    ring->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::ScaleTo::create(0.001f, 0.3f), engine::FadeTo::create(0.001f, 255)),
        engine::Spawn::create(engine::ScaleTo::create(0.619f, 1.0f), engine::FadeOut::create(0.619f)),
        engine::DelayTime::create(delay))));
    return ring;
}

/// The hand, its fingertip (top-left corner) at `at`.
engine::Sprite* hand(engine::Vec2 at)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint({0, 1});
    sprite->setPosition(at);
    return sprite;
}

// Both points are relative to the guide node, and the rotation turns the hand to suit the diagonal
// between them.
struct TapPose {
    float rotation;
    engine::Vec2 near; ///< where the tap lands
    engine::Vec2 away; ///< where the hand lifts to
};

// No pose for an unlisted direction; the caller then leaves the hand unrotated and still at the
// guide's origin.
std::optional<TapPose> tapPose(int direction)
{
    switch (direction) {
    case 4: return TapPose{180, {-23, 23}, {12, -12}};
    case 5: return TapPose{270, {23, 23}, {-12, -12}};
    case 6: return TapPose{90, {-23, -23}, {12, 12}};
    case 7: return TapPose{0, {23, -23}, {-12, 12}};
    default: return std::nullopt;
    }
}

void addArrow(engine::Node* parent, float x, float rotation)
{
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(kArrowFrame)) {
        arrow->setPositionX(x);
        arrow->setRotation(rotation);
        parent->addChild(arrow);
    }
}

} // namespace

engine::Node* UIGlobal::createNewGuideShou(engine::Vec2 at, int direction)
{
    engine::Node* guide = engine::Node::create();
    guide->setPosition(at);
    if (engine::Sprite* ring = pulseRing(kTapDelay))
        guide->addChild(ring, 0);
    const std::optional<TapPose> pose = tapPose(direction);
    // The hand starts at `away`, where each tap cycle also ends, so the loop has no jump.
    engine::Sprite* finger = hand(pose ? pose->away : engine::Vec2());
    if (!finger)
        return guide;
    guide->addChild(finger, 1);
    if (!pose)
        return guide;
    finger->setRotation(pose->rotation);
    finger->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(0.33f, pose->near), engine::MoveTo::create(0.29f, pose->away))));
    return guide;
}

engine::Node* UIGlobal::createNewGuidDrag(engine::Vec2 from, engine::Vec2 to, int type)
{
    engine::Node* guide = engine::Node::create();
    guide->setPosition(from);
    if (type == 1) {
        if (engine::Sprite* ring = pulseRing(kDragDelay))
            guide->addChild(ring);
        if (engine::Sprite* finger = hand({15, -15})) {
            // The target is turned into the guide's local space by subtracting `from`. Dragging
            // from (100, 100) to (300, 150) ends at (188, 62). The 0.2 s move also brings the hand
            // back to the start on each later round.
            finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveTo::create(0.2f, {-23, 23}), engine::MoveTo::create(0.8f, (to - from) + engine::Vec2(-12, 12)))));
            guide->addChild(finger);
        }
    } else if (type == 2) {
        // The same picture serves both ends, turned by 180 degrees for the left one. The hand
        // swings from -100 to 100 and back, inside the arrows at 150 either side. Any type other
        // than 1 or 2 gives an empty node.
        addArrow(guide, 150, 0);
        addArrow(guide, -150, 180);
        if (engine::Sprite* finger = hand({-100, 0})) {
            finger->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(0.5f, {200, 0}), engine::MoveBy::create(0.5f, {-200, 0}))));
            guide->addChild(finger);
        }
    }
    return guide;
}
