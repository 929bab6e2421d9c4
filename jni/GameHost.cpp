/*
 * Runs one game inside a phone's window: it configures the engine's process-wide objects, launches
 * the application, and turns real time into fixed ticks followed by one drawing. The Director's
 * frame size links the parts: surfaceChanged sets it from the view's size, draw renders at it, and
 * touch scales finger positions into it. The surface and the application come and go
 * independently: frames advance without a surface, and draw then shows nothing.
 */
#include "GameHost.h"

#include "JniUtil.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/events/Event.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace android_host {

bool GameHost::start(GameSetup setup)
{
    if (_application) {
        engine::log("GameHost: already started");
        return true;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (setup.package)
        files->setPackageSource(std::move(setup.package), std::move(setup.packageRoot));
    else
        files->setPackageRoot(std::move(setup.packageRoot));
    files->setWritablePath(std::move(setup.writablePath));
    if (setup.audio)
        engine::AudioEngine::getInstance()->setBackend(std::move(setup.audio));
    JniUtil::setHostBridge(setup.hostBridge);
    // The file roots, sound backend and bridge are set before this, since the application may use
    // them as soon as it launches.
    _application = createGameApplication();
    // A new clock keeps time left from an earlier game out of this one's first frame.
    _clock = driver::FixedStepClock();
    _paused = false;
    if (!_application->applicationDidFinishLaunching()) {
        engine::log("GameHost: the game did not start");
        _application.reset();
        return false;
    }
    return true;
}

void GameHost::stop()
{
    _surface.reset();
    if (!_application)
        return;
    // Destroyed before the reset, so that the profile is saved while the process-wide objects
    // still exist.
    _application.reset();
    engine::resetProcess();
}

void GameHost::surfaceCreated(std::unique_ptr<WindowSurface> surface)
{
    _surface = std::move(surface);
    _reportedLockFailure = false;
    // A size reported before this surface arrived is applied now, because surfaceChanged only
    // stores it while there is no surface.
    if (_surface && _viewWidth > 0)
        surfaceChanged(_viewWidth, _viewHeight);
}

void GameHost::surfaceChanged(int width, int height)
{
    _viewWidth = width;
    _viewHeight = height;
    if (!_surface || width <= 0 || height <= 0)
        return;
    const BufferSize size = bufferSizeFor(width, height, kFrameLongSide);
    _surface->setBufferSize(size.width, size.height);
    engine::Director::getInstance()->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
}

void GameHost::surfaceDestroyed() { _surface.reset(); }

int GameHost::frame(double realSeconds)
{
    // The clock is not advanced either, so seconds passed in while paused are never turned into
    // steps.
    if (!_application || _paused)
        return 0;
    const int steps = _clock.advance(realSeconds);
    // Each tick gets the clock's constant step, not realSeconds; with 0 steps the scene is simply
    // drawn again.
    for (int i = 0; i < steps; ++i)
        engine::Director::getInstance()->tick(static_cast<float>(_clock.step()));
    draw();
    return steps;
}

void GameHost::draw()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!_surface || !scene)
        return;
    const engine::Size frameSize = director->getFrameSize();
    const int width = static_cast<int>(frameSize.width);
    const int height = static_cast<int>(frameSize.height);
    if (_framebuffer.width() != width || _framebuffer.height() != height)
        _framebuffer = engine::Image(width, height);
    // Rendered before the lock, so framebuffer() holds this frame even when the window refuses its
    // buffer.
    engine::renderScene(scene, _framebuffer);
    WindowBuffer buffer;
    if (!_surface->lock(buffer)) {
        // A surface that is going away refuses its buffer for a frame or two; one line is enough.
        if (!_reportedLockFailure)
            engine::log("GameHost: the window's buffer cannot be locked");
        _reportedLockFailure = true;
        return;
    }
    if (!copyFrameToBuffer(_framebuffer, buffer) && !_reportedLockFailure) {
        engine::log("GameHost: the window's pixel format is not one the game can draw");
        _reportedLockFailure = true;
    }
    // Runs after a failed copy too, so every successful lock is matched by an unlock.
    _surface->unlockAndPost();
}

bool GameHost::touch(int phase, int id, float x, float y)
{
    if (!_application || _viewWidth <= 0 || _viewHeight <= 0)
        return false;
    engine::Director* director = engine::Director::getInstance();
    // The view counts the window's pixels, the frame the (perhaps smaller) buffer's.
    const engine::Size frameSize = director->getFrameSize();
    // With a view 2000 pixels wide and a frame 1000 wide, x = 500 becomes 250 before the director
    // maps it to design units.
    const engine::Vec2 framePixel{x * frameSize.width / static_cast<float>(_viewWidth),
                                  y * frameSize.height / static_cast<float>(_viewHeight)};
    const engine::Vec2 point = director->convertFrameToDesign(framePixel);
    // A phase outside 0 to 3 matches no case and reaches the log line below.
    switch (static_cast<TouchPhase>(phase)) {
    case TouchPhase::Began: director->handleTouchBegan(id, point); return true;
    case TouchPhase::Moved: director->handleTouchMoved(id, point); return true;
    case TouchPhase::Ended: director->handleTouchEnded(id, point); return true;
    case TouchPhase::Cancelled: director->handleTouchCancelled(id, point); return true;
    }
    engine::log("GameHost: unknown touch phase %d", phase);
    return false;
}

void GameHost::key(int code, bool pressed)
{
    if (!_application)
        return;
    const auto key = static_cast<engine::EventKeyboard::KeyCode>(code);
    if (pressed)
        engine::Director::getInstance()->handleKeyPressed(key);
    else
        engine::Director::getInstance()->handleKeyReleased(key);
}

void GameHost::pause()
{
    if (!_application || _paused)
        return;
    // The flag pairs pause with resume: a repeated pause does not notify the application twice.
    _paused = true;
    _application->applicationDidEnterBackground();
}

void GameHost::resume()
{
    if (!_application || !_paused)
        return;
    _paused = false;
    _application->applicationWillEnterForeground();
}

} // namespace android_host
