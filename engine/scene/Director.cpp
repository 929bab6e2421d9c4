/*
 * Drives the game frame by frame and decides which scene receives time and input. Scene requests
 * are only stored; the next tick() carries them out before it advances timers and actions. The
 * viewport methods derive scale, visible area and point conversion from the frame and design sizes
 * alone. Input goes to the event dispatcher together with the running scene, which is null until a
 * first scene has been switched in, and _touches ties the host's ids to live Touch objects between
 * begin and end.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
ProcessSlot<Director> instanceSlot("Director");

// A scene that stops running for good: it hears it is leaving, then loses its timers and actions.
void endScene(Scene& scene)
{
    scene.onExitTransitionDidStart();
    scene.onExit();
    scene.cleanup();
}
} // namespace

Director* Director::getInstance()
{
    // Scenes end while the director is still reachable: their exits may ask it for timers and actions.
    return instanceSlot.get([] { return std::unique_ptr<Director>(new Director()); },
                            [](Director& director) {
                                // Shutdown comes first so that objects the exiting scene
                                // autoreleases are caught by this drain.
                                director.shutdown();
                                AutoreleasePool::getInstance().clear();
                            });
}

Director* Director::existingInstance()
{
    return instanceSlot.existing();
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>())
{
}

Director::~Director()
{
    // Also reached at process exit, when the autorelease pool may already be gone: no drain here.
    shutdown();
}

// Can run twice, from the slot's teardown and again from the destructor, so each step has to cope
// with members that are already empty. The scene ends before the actions, timers and listeners are
// stripped, because its exit callbacks may still use them.
void Director::shutdown()
{
    _touches.clear();
    _nextScene = nullptr;
    if (RefPtr<Scene> running = std::move(_runningScene))
        endScene(*running);
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
}

void Director::tick(float dt)
{
    if (!_animating)
        return;
    // Switching before the updates gives the new scene its timers and actions in this same frame.
    if (_nextScene)
        switchScene();
    _scheduler->update(dt);
    _actionManager->update(dt);
    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    // Returning before the assignment also keeps a scene that is already pending.
    if (!scene) {
        log("Director: no scene to run; keeping the current one");
        return;
    }
    _nextScene = scene;
    // Clears what an earlier finishTransition() in the same frame may have set; otherwise this
    // scene would run without its onEnter().
    _nextSceneEntered = false;
}

void Director::finishTransition(Scene* scene)
{
    _nextScene = scene;
    _nextSceneEntered = true;
}

void Director::switchScene()
{
    // Both requests are taken out of the members before any callback runs, so a replaceScene()
    // made from onExit() or onEnter() is kept for the next tick. In a fade from A to B, the first
    // switch runs the transition and leaves A alive; after finishTransition(B), the second ends
    // the transition and skips B's onEnter(), which has already happened.
    RefPtr<Scene> next = std::move(_nextScene);
    bool entered = std::exchange(_nextSceneEntered, false);
    RefPtr<Scene> old = std::move(_runningScene);
    // A transition takes the old scene over and lets it go when the fade is done.
    const bool handedOver = next->takesOverRunningScene();
    if (old && !handedOver)
        endScene(*old);
    _runningScene = next;
    // Drops the director's reference before the new scene enters; a transition that took the old
    // scene over must hold its own by now.
    old = nullptr;
    if (!entered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// Viewport

void Director::setFrameSize(float width, float height)
{
    if (width > 0 && height > 0)
        _frameSize = {width, height};
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    if (width > 0 && height > 0)
        _designSize = {width, height};
}

Size Director::getFrameSize() const
{
    return _frameSize.width > 0 ? _frameSize : _designSize;
}

Size Director::getDesignResolutionSize() const
{
    return _designSize.width > 0 ? _designSize : _frameSize;
}

float Director::getFrameScale() const
{
    const Size frame = getFrameSize();
    const Size design = getDesignResolutionSize();
    // With neither size named, a scale of 1 keeps the callers from dividing by zero.
    if (design.width <= 0 || design.height <= 0)
        return 1;
    // The larger ratio covers the frame: 1000 x 500 over a design of 800 x 600 gives max(1.25,
    // 0.83) = 1.25, hence a visible size of 800 x 400 and an origin of (0, 100).
    return std::max(frame.width / design.width, frame.height / design.height);
}

Size Director::getVisibleSize() const
{
    const float scale = getFrameScale();
    const Size frame = getFrameSize();
    return {frame.width / scale, frame.height / scale};
}

Vec2 Director::getVisibleOrigin() const
{
    const Size design = getDesignResolutionSize();
    const Size visible = getVisibleSize();
    return {(design.width - visible.width) / 2, (design.height - visible.height) / 2};
}

Vec2 Director::convertFrameToDesign(const Vec2& framePoint) const
{
    const float scale = getFrameScale();
    const Vec2 origin = getVisibleOrigin();
    // Subtracting from the frame height turns y up: with that 1.25 scale, frame point (500, 0)
    // becomes (400, 100 + 500 / 1.25) = (400, 500), the top of the visible area.
    return {origin.x + framePoint.x / scale, origin.y + (getFrameSize().height - framePoint.y) / scale};
}

// Input

void Director::handleTouchBegan(int id, const Vec2& location)
{
    // A repeated id means the host lost an end; the new touch replaces the old one.
    if (_touches.count(id))
        finishTouch(EventTouch::Phase::Cancelled, id, _touches[id]->getLocation());
    RefPtr<Touch> touch(Touch::create(id, location));
    _touches[id] = touch;
    _eventDispatcher->dispatchTouchEvent(EventTouch::Phase::Began, touch.get(), _runningScene.get());
}

void Director::handleTouchMoved(int id, const Vec2& location)
{
    auto it = _touches.find(id);
    if (it == _touches.end())
        return;
    // A local reference keeps the touch alive if a listener ends it during the dispatch.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    _eventDispatcher->dispatchTouchEvent(EventTouch::Phase::Moved, touch.get(), _runningScene.get());
}

void Director::handleTouchEnded(int id, const Vec2& location)
{
    finishTouch(EventTouch::Phase::Ended, id, location);
}

void Director::handleTouchCancelled(int id, const Vec2& location)
{
    finishTouch(EventTouch::Phase::Cancelled, id, location);
}

void Director::finishTouch(EventTouch::Phase phase, int id, const Vec2& location)
{
    auto it = _touches.find(id);
    if (it == _touches.end())
        return;
    RefPtr<Touch> touch = it->second;
    // Erased before the dispatch, so a listener that ends the same id again finds nothing and no
    // second end is sent.
    _touches.erase(it);
    touch->moveTo(location);
    _eventDispatcher->dispatchTouchEvent(phase, touch.get(), _runningScene.get());
}

void Director::handleKeyPressed(EventKeyboard::KeyCode code)
{
    // Keys are not tracked as touches are: repeated presses are each passed on.
    _eventDispatcher->dispatchKeyEvent(code, true, _runningScene.get());
}

void Director::handleKeyReleased(EventKeyboard::KeyCode code)
{
    _eventDispatcher->dispatchKeyEvent(code, false, _runningScene.get());
}

} // namespace engine
