#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;
class Touch;

/// How the design resolution is fitted to the frame. No-border scales the picture to cover the frame
/// and crops what sticks out, so the visible area is a part of the design area.
enum class ResolutionPolicy { NoBorder };

/// Owns the running scene and runs frames. Time only moves through tick(dt), so hosts use a real clock
/// and tests a parameter.
///
/// The game names its design size at launch and the host its frame size; until one of them is named it
/// follows the other (one design point per frame pixel), and with neither there is nothing to show.
class Director {
public:
    static Director* getInstance();
    /// The director if one exists, without making one (for destructors that run late).
    static Director* existingInstance();

    /// One frame: a pending scene change, timers, actions, then the autorelease pool is drained.
    /// Does nothing while the frame loop is stopped.
    void tick(float dt);
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    /// Whether any frame of this run may be drawn. A simulation that takes no picture says no: effects
    /// that only show (and touch nothing else) may then be left out, as long as the game still draws
    /// from its random stream what they would have drawn.
    void setFramesDrawn(bool drawn) { _framesDrawn = drawn; }
    bool areFramesDrawn() const { return _framesDrawn; }

    /// The first scene; like replaceScene it takes effect at the start of the next frame.
    void runWithScene(Scene* scene);
    /// At the start of the next frame the running scene exits, is cleaned up and released, and `scene`
    /// enters. A later call before that frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    /// For transitions: makes `scene`, already entered, the running scene at the next frame.
    void finishTransition(Scene* scene);

    void setFrameSize(float width, float height);
    Size getFrameSize() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const;
    /// The design size.
    Size getWinSize() const { return getDesignResolutionSize(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Frame pixels per design point.
    float getFrameScale() const;
    /// A frame pixel (origin top-left, y down, as windows report them) in design coordinates.
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // Input from hosts and tests, in design coordinates.
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    void handleKeyPressed(EventKeyboard::KeyCode code);
    void handleKeyReleased(EventKeyboard::KeyCode code);

    ~Director();

private:
    Director();
    void shutdown();
    void switchScene();
    void finishTouch(EventTouch::Phase phase, int id, const Vec2& location);

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    bool _nextSceneEntered = false;
    std::map<int, RefPtr<Touch>> _touches;

    bool _animating = true;
    bool _displayStats = false;
    bool _framesDrawn = true;
    double _animationInterval = 1.0 / 60;
    std::uint64_t _totalFrames = 0;
    Size _frameSize;
    Size _designSize;
};

} // namespace engine
