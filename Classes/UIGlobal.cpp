#include "UIGlobal.h"

MainView* UIGlobal::mainView = nullptr;
BoardView* UIGlobal::boardView = nullptr;
StrengThenView* UIGlobal::strengthenView = nullptr;
bool UIGlobal::againGame = false;
std::string UIGlobal::versionName;
std::int64_t UIGlobal::lastPressReturnTime = 0;
