#pragma once

#include "Order.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

#include <set>
#include <string>

namespace engine {
class EventCustom;
class EventListenerTouchOneByOne;
class Scene;
class Touch;
class Event;
} // namespace engine

/// The first stage's guide: speech bubbles over a darkened screen, hands and highlight holes that point
/// at what to touch, the board paused while the player has to act. One instance for the whole process;
/// checkOrder runs every 0.1 s from launch and follows the running scene.
class NewbieGuide : public engine::Node {
public:
    // The guide's order keys, in the order a new player meets them.
    static constexpr const char* kSelectStage = "1-1-1";
    static constexpr const char* kAimGun = "1-1-2";
    static constexpr const char* kPowerCrate = "1-1-3";
    static constexpr const char* kBuildFort = "1-1-4";
    static constexpr const char* kUseProp = "1-2-2";
    /// The board cell the first fort goes on, and the prop the guide hands out.
    static constexpr int kGuideCell = 69;
    static constexpr int kGuideProp = 4;
    /// Names of the guide's nodes, for the UI dump and the tests.
    static constexpr const char* kLayerName = "guideLayer";
    static constexpr const char* kShadeName = "guideShade";
    /// Seconds from the end of the aiming step to the building step, and from the prop's unlock
    /// notice to the prop step.
    static constexpr float kBuildDelay = 5.0f;
    static constexpr float kPropDelay = 15.0f;

    /// Made on first use and kept for the whole process.
    static NewbieGuide* getInstance();

    /// Runs every 0.1 s from launch.
    void checkOrder(float dt);

    /// The bubble of `key`, now the current step; null when it was shown since the last scene change.
    Order* setNewOrder(const std::string& key);
    /// Darkens the whole screen; a tap anywhere then ends the step.
    void setShade();
    /// Lets every order be shown again.
    void clearNewGuide();
    /// "1-1-4": build a fort from the first slot on the guide's cell.
    void showAddWeaponGuide(float dt);
    /// "1-2-2": use the prop the guide gave.
    void showUnlockSkillGuide(float dt);
    /// The guided action was done.
    void onGuideDone(engine::EventCustom* event);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /// "1-1-1" on the level selection window `popup` of scene `sceneId`, while the first stage waits.
    void showSelectOrder(engine::Node* popup, int sceneId);
    /// "1-1-3" when a power crate starts to fall in the first battle.
    void showCrateOrder();

    /// The key of the step on screen, "" when none.
    const std::string& currentStep() const { return _step; }
    engine::Layer* getGuideLayer() const { return _guideLayer.get(); }
    bool isEnabled() const { return _enabled; }
    /// Off, the guide shows nothing (the simulator and runs that start in a battle play without it).
    void setEnabled(bool enabled);

protected:
    NewbieGuide() = default;
    bool init() override;

private:
    /// Whether the first stage is the one to play and the battle of it runs on a started board.
    bool inFirstBattle() const;
    /// Shows the guide layer on `parent` and tells the trace which step it holds.
    void present(engine::Node* parent, int zOrder);
    /// Takes everything off the screen and ends the step.
    void hideLayer();
    /// A darkened layer with round holes around `points` (in the guide layer's space).
    void addMask(std::initializer_list<engine::Vec2> points);
    void listenForDone();
    void stopListeningForDone();
    void removeTouchListener();
    /// The unlock notice of the prop, after which the prop step follows.
    void showPropUnlock();
    void forgetScene();

    engine::RefPtr<engine::Layer> _guideLayer;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    engine::RefPtr<Order> _order;
    engine::Scene* _lastScene = nullptr;
    bool _unlockPending = false;
    bool _enabled = true;
    bool _listeningForDone = false;
    std::set<std::string> _shownKeys;
    /// The step on screen and the one its order was made for.
    std::string _step;
    std::string _orderKey;
};
