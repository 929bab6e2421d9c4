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

} // namespace driver
