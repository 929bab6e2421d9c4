#include "UIGlobal.h"

#include "JniUtil.h"
#include "PublicPopWin.h"
#include "UserData.h"

#include "engine/base/ProcessState.h"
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
