#include "NewbieGuide.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

NewbieGuide* NewbieGuide::getInstance()
{
    // Never released: the launch schedules checkOrder on it for the life of the process.
    static NewbieGuide* const instance = [] {
        auto* guide = new NewbieGuide();
        guide->init();
        return guide;
    }();
    return instance;
}

void NewbieGuide::checkOrder(float)
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running != _lastScene) {
        // A new scene forgets the steps shown in the previous one.
        _lastScene = running;
        _shownKeys.clear();
    }
}
