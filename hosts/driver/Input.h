#pragma once

#include "engine/base/Math.h"
#include "engine/events/Event.h"

namespace driver {

/// The one finger a mouse, a touch screen or a script has, in frame pixels (origin top-left, y down, as
/// screenshots and windows count them), handed to the engine's touch dispatch through the no-border fit
/// of the director's frame.
enum class FingerPhase { Down, Move, Up, Cancel };

void fingerAt(FingerPhase phase, engine::Vec2 framePixel);

/// A hardware key pressed and released: the back key (6) or the menu key (18).
void pressKey(engine::EventKeyboard::KeyCode code);

/// Where scripted input goes: straight into the engine, or into a host's own input path so that a
/// script exercises it too.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void finger(FingerPhase phase, engine::Vec2 framePixel) = 0;
    virtual void key(engine::EventKeyboard::KeyCode code) = 0;
};

/// The sink that calls fingerAt and pressKey.
InputSink& engineInput();

/// A window reports points in its own units; the frame has the drawable's pixels, more of them on a
/// high-density screen. Both have their origin top-left.
engine::Vec2 windowToFrame(engine::Vec2 windowPoint, engine::Size window, engine::Size drawable);
engine::Vec2 frameToWindow(engine::Vec2 framePixel, engine::Size window, engine::Size drawable);

} // namespace driver
