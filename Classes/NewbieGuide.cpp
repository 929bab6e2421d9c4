#include "NewbieGuide.h"

#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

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
            if (engine::Director* director = engine::Director::existingInstance())
                director->getScheduler()->unscheduleAllForTarget(&guide);
        });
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
