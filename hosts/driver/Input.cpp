#include "Input.h"

#include "engine/scene/Director.h"

namespace driver {

namespace {
constexpr int kFingerId = 0;
}

void fingerAt(FingerPhase phase, engine::Vec2 framePixel)
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 point = director->convertFrameToDesign(framePixel);
    switch (phase) {
    case FingerPhase::Down:
        director->handleTouchBegan(kFingerId, point);
        break;
    case FingerPhase::Move:
        director->handleTouchMoved(kFingerId, point);
        break;
    case FingerPhase::Up:
        director->handleTouchEnded(kFingerId, point);
        break;
    case FingerPhase::Cancel:
        director->handleTouchCancelled(kFingerId, point);
        break;
    }
}

void pressKey(engine::EventKeyboard::KeyCode code)
{
    engine::Director* director = engine::Director::getInstance();
    director->handleKeyPressed(code);
    director->handleKeyReleased(code);
}

} // namespace driver
