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

BaseUI* UIGlobal::mainView = nullptr;
BoardView* UIGlobal::boardView = nullptr;
StrengThenView* UIGlobal::strengthenView = nullptr;
bool UIGlobal::againGame = false;
std::string UIGlobal::versionName;
std::int64_t UIGlobal::lastPressReturnTime = 0;

bool UIGlobal::takeBackPress()
{
    const std::int64_t now = engine::Clock::nowSeconds();
    if (now <= lastPressReturnTime)
        return false;
    lastPressReturnTime = now;
    return true;
}

void UIGlobal::onPressReturn()
{
    if (!takeBackPress())
        return;
    if (!PublicPopWin::openWins.empty()) {
        PublicPopWin::closePopWin();
        return;
    }
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    switch (scene ? scene->getTag() : -1) {
    case kMainMenuTag:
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
    if (engine::Sprite* lower = pulsingTag({0, 0}, 180, 255))
        guide->addChild(lower);
    if (engine::Sprite* upper = pulsingTag({0, 30}, 255, 100))
        guide->addChild(upper);
    guide->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.33f, {0, 25}), engine::MoveBy::create(0.29f, {0, -25}))));
    return guide;
}
