#pragma once

#include "BaseUI.h"

#include <cstdint>
#include <functional>

namespace engine {
class LayerColor;
class Ref;
} // namespace engine

/// A modal window over the running scene: a darkening mask, a panel that drops in and flies out.
/// The panel is the first child of the layout's root. Windows are opened through PublicPopWin.
class PopBase : public BaseUI {
public:
    using CallBack = std::function<void()>;
    using TouchType = engine::ui::Widget::TouchEventType;

    static constexpr float kOpenSeconds = 0.6f;
    static constexpr float kOpenElasticPeriod = 0.55f;
    static constexpr float kCloseSeconds = 0.2f;
    /// How far above the window the panel flies out.
    static constexpr float kFlyOutRise = 100;
    static constexpr float kMaskSeconds = 0.3f;
    static constexpr std::uint8_t kMaskOpacity = 180;
    /// The fly-out action on the panel.
    static constexpr int kFlyOutTag = 0x710e;

    /// Opens a window made from a scene file: the panel drops in diagonally from the top right.
    bool openPOP(bool withMask);
    /// Opens a window made from a widget tree: the panel drops straight down.
    bool openPop(bool withMask);

    /// Where the panel rests: centred across, its centre at five ninths of the height.
    virtual engine::Vec2 getPos();
    virtual float getPosX();
    virtual float getPosY();
    /// What the confirm and close fly-outs end in; both close the window here.
    virtual void btConfirmCallBack();
    virtual void btBackCallBack();

    /// Stored for the window to run when it decides; empty for none.
    void setCallFunc(CallBack callBack) { callFunc = std::move(callBack); }
    /// Takes the window off the scene and out of PublicPopWin::openWins, then sends "CloseWinEvent".
    void closePopWin();

    /// Close-button handlers: the panel flies out up and to the right (close) or straight up (closeWin),
    /// then btBackCallBack runs. `button` grows while the finger is on it.
    void close(engine::Ref* button, TouchType type);
    void closeWin(engine::Ref* button, TouchType type);

    /// The window's class name, as the trace and the UI dump report it.
    virtual const char* className() const = 0;

    /// The dark backdrop, or null when the window opened without one.
    engine::LayerColor* mask = nullptr;
    CallBack callFunc;

protected:
    PopBase() = default;

    /// The first child of the layout's root: the part that moves.
    engine::Node* panel() const;
    /// Binds a close button of the layout to closeWin; false when there is none.
    bool bindCloseWin(std::string_view buttonName);

private:
    void addMask(bool swallowTouches);
    void dropPanel(engine::Vec2 start);
    void flyOut(engine::Ref* button, TouchType type, bool diagonal);
};
