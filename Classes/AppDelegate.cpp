/*
 * Ties the game to the host's life cycle: it seeds the random generator, sets up the director,
 * starts the loading scene and runs two periodic jobs on the director's scheduler. The profile is
 * saved on construction, on going to the background and on destruction.
 */
#include "AppDelegate.h"

#include "ChannelMsgDispatcher.h"
#include "LoadingScene.h"
#include "NewbieGuide.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/ProcessState.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <cstdlib>
#include <utility>

namespace {

// In seconds: both jobs run about ten times a second rather than on every frame.
constexpr float kDispatchInterval = 0.1f;

// Both jobs live as long as the process; the objects they run on end only when it is reset.
void scheduleForever(engine::Scheduler* scheduler, engine::SchedulerCallback job, const void* target,
                     const char* key)
{
    scheduler->schedule(std::move(job), target, kDispatchInterval, engine::REPEAT_FOREVER, 0.0f, false, key);
}

// The scheduled job holds a bare pointer, so the teardown takes it off the scheduler when the
// dispatcher goes. existingInstance is asked so that a reset does not create a director just for
// this.
ChannelMsgDispatcher* processDispatcher()
{
    static engine::ProcessSlot<ChannelMsgDispatcher> instanceSlot("ChannelMsgDispatcher");
    return instanceSlot.get([] { return engine::adopt(new ChannelMsgDispatcher()); },
                            [](ChannelMsgDispatcher& dispatcher) {
                                if (engine::Director* director = engine::Director::existingInstance())
                                    director->getScheduler()->unscheduleAllForTarget(&dispatcher);
                            });
}

} // namespace

AppDelegate::AppDelegate()
{
    ::srand48(static_cast<long>(engine::Clock::nowSeconds()));
    UserData::getInstance()->saveData();
}

AppDelegate::~AppDelegate() { UserData::getInstance()->saveData(); }

bool AppDelegate::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    // Resolution and search path are set before runWithScene, so the first scene is built with
    // both in place.
    director->setDesignResolutionSize(kDesignSize.width, kDesignSize.height, engine::ResolutionPolicy::NoBorder);
    director->setDisplayStats(false);
    engine::FileUtils::getInstance()->addSearchPath("UI/");
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(LoadingScene::createScene());

    ChannelMsgDispatcher* dispatcher = processDispatcher();
    scheduleForever(director->getScheduler(), [dispatcher](float dt) { dispatcher->loop(dt); }, dispatcher,
                    "ChannelMsgDispatcher::loop");
    NewbieGuide* guide = NewbieGuide::getInstance();
    scheduleForever(director->getScheduler(), [guide](float dt) { guide->checkOrder(dt); }, guide,
                    "NewbieGuide::checkOrder");
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    UserData::getInstance()->saveData();
    engine::AudioEngine::getInstance()->pauseMusic();
}

// Undoes the stop and the pause of applicationDidEnterBackground, in the same order.
void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeMusic();
}

// The constructor runs here, so seeding and the first save come before
// applicationDidFinishLaunching.
std::unique_ptr<engine::Application> createGameApplication() { return std::make_unique<AppDelegate>(); }
