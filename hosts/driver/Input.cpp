/*
 * Feeds one finger and key presses to the director, and scales points between window units and
 * frame pixels. windowToFrame yields the pixels fingerAt takes, and fingerAt maps them to design
 * space before dispatch. EngineInput puts fingerAt and pressKey behind InputSink, the interface
 * through which scripted input arrives.
 */
#include "Input.h"

#include "engine/scene/Director.h"

namespace driver {

namespace {

constexpr int kFingerId = 0;

class EngineInput final : public InputSink {
public:
    void finger(FingerPhase phase, engine::Vec2 framePixel) override { fingerAt(phase, framePixel); }
    void key(engine::EventKeyboard::KeyCode code) override { pressKey(code); }
};

/// Drawable pixels per window unit along each axis; 1 for an empty window.
engine::Vec2 density(engine::Size window, engine::Size drawable)
{
    // An empty drawable falls back to 1 as well, so neither factor is zero and frameToWindow can
    // divide by them. A 400 x 300 window on an 800 x 600 drawable gives {2, 2}.
    if (window.width <= 0 || window.height <= 0 || drawable.width <= 0 || drawable.height <= 0)
        return {1, 1};
    return {drawable.width / window.width, drawable.height / window.height};
}

} // namespace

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
    // Both halves go out in one call, so a key cannot be held from one call to the next.
    director->handleKeyPressed(code);
    director->handleKeyReleased(code);
}

InputSink& engineInput()
{
    // Built on the first call and kept until the program exits, so a ScriptPlayer or Session may
    // hold a pointer to it.
    static EngineInput sink;
    return sink;
}

engine::Vec2 windowToFrame(engine::Vec2 windowPoint, engine::Size window, engine::Size drawable)
{
    const engine::Vec2 scale = density(window, drawable);
    return {windowPoint.x * scale.x, windowPoint.y * scale.y};
}

engine::Vec2 frameToWindow(engine::Vec2 framePixel, engine::Size window, engine::Size drawable)
{
    const engine::Vec2 scale = density(window, drawable);
    return {framePixel.x / scale.x, framePixel.y / scale.y};
}

} // namespace driver
