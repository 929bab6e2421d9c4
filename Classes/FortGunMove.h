#pragma once

#include "Fort.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class CallFunc;
class Event;
class Sprite;
class Touch;
} // namespace engine

/// A fort with its range around it, in two uses. The build preview follows the finger while a fort is
/// dragged from the HUD onto the board; its range disc snaps to the cell under the finger and shows
/// whether a fort can stand there. The fort panel opens over a built fort with an upgrade button
/// (below the last level) and a sell button, each with its price; a tap anywhere else closes it.
class FortGunMove : public engine::Layer {
public:
    static constexpr float kSize = 300;
    /// The range disc is drawn for this range.
    static constexpr float kDiscArtRange = 160;
    /// How far the buttons stand from the fort.
    static constexpr float kButtonOffset = 75;
    static constexpr float kPressScale = 1.16f;
    static constexpr float kActionDelay = 0.01f;
    static constexpr float kBlinkSeconds = 0.5f;

    // Children by tag.
    static constexpr int kDiscTag = 1;
    static constexpr int kFortTag = 2;
    static constexpr int kUpgradeTag = 3;
    static constexpr int kSellTag = 4;
    /// The delayed use of a button's action.
    static constexpr int kUseActionTag = 5;

    static constexpr const char* kDiscBuildable = "fight/movegunbg1.png";
    static constexpr const char* kDiscBlocked = "fight/movegunbg2.png";
    static constexpr const char* kFocusBuildable = "onfocus1.png";
    static constexpr const char* kFocusBlocked = "onfocus2.png";

    /// The build preview of a level-1 fort. Autoreleased; null when the fort cannot be made.
    static FortGunMove* create(int typeId, bool moving, PosType posType);
    /// The panel of a built fort; both actions are retained until used or until the panel goes.
    static FortGunMove* create(engine::CallFunc* upgradeAction, engine::CallFunc* sellAction, int typeId, int level,
                               bool moving, PosType posType);

    // The build preview, driven by the HUD; points are in this layer's space.
    void changeMapBg(bool buildable);
    void setGunPosition(engine::Vec2 point);
    void setBgPosition(engine::Vec2 point);
    void setFocusBg(engine::Vec2 point);

    /// The touch catcher: any touch outside the buttons closes the panel and goes no further.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void ClickUpBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void ClickSellBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void onExit() override;

    int typeId = 0;
    bool moving = false;
    bool placeable = true;
    int level = 1;
    PosType posType = PosInner;
    engine::Sprite* focusSprite = nullptr;
    engine::RefPtr<engine::CallFunc> upgradeAction;
    engine::RefPtr<engine::CallFunc> sellAction;
    engine::Layer* touchCatcher = nullptr;

protected:
    FortGunMove() = default;
    bool init() override;

private:
    engine::Vec2 centre() const { return {kSize / 2, kSize / 2}; }
    void addButtons();
    engine::ui::Widget* addButton(const char* frame, engine::Vec2 offset, int tag, int price);
    void addTouchCatcher();
    /// Runs `action` after the short delay, lets it go, and closes the panel.
    void useAction(engine::RefPtr<engine::CallFunc>& action, bool sold);
};
