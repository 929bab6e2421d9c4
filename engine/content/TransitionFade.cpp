/*
 * Runs a change of scene as a scene of its own that holds the old and new scenes and a colour
 * layer as members, not as children. That is why it passes enter, exit, cleanup and drawing on to
 * them by hand. onEnter() starts the new scene hidden, update() moves the curtain and swaps the
 * scenes halfway, and finish() ends the old scene and hands the new one to the director. _finished
 * decides who ends the scenes: finish(), or onExit() and cleanup() when the fade is cut short.
 */
#include "engine/content/TransitionFade.h"

#include "engine/base/Create.h"
#include "engine/content/LayerColor.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    return finishCreate(transition, transition->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!scene || !Scene::init())
        return false;
    Director* director = Director::getInstance();
    _duration = std::max(duration, 0.0f);
    _inScene = scene;
    // When the given scene is already the running one there is no outgoing scene, so it is not
    // ended by its own transition.
    if (director->getRunningScene() != scene)
        _outScene = director->getRunningScene();
    _curtain = LayerColor::create({color.r, color.g, color.b, 0});
    _curtain->setPosition(director->getVisibleOrigin());
    return true;
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    if (_outScene)
        _outScene->onExitTransitionDidStart();
    _inScene->setVisible(false);
    _inScene->onEnter();
    scheduleUpdate();
    if (_duration <= 0)
        finish();
}

void TransitionFade::update(float dt)
{
    if (_finished)
        return;
    _elapsed += dt;
    // With a duration of 1, half is 0.5: at 0.25 the opacity is 255 * 0.25 / 0.5, cut to 127, and
    // at 0.75 it is 127 again on the way down. A zero duration never divides here, as onEnter()
    // has already finished it.
    float half = _duration / 2;
    if (_elapsed < half) {
        _curtain->setOpacity(static_cast<std::uint8_t>(255 * _elapsed / half));
        return;
    }
    // One long step can pass both the middle and the end; the swap and finish() then happen in the
    // same call.
    if (!_swapped) {
        _swapped = true;
        _inScene->setVisible(true);
    }
    if (_elapsed >= _duration) {
        finish();
        return;
    }
    _curtain->setOpacity(static_cast<std::uint8_t>(255 * (1 - (_elapsed - half) / half)));
}

void TransitionFade::finish()
{
    // Set first, so that a later onExit() or cleanup() of the transition leaves the new scene
    // running.
    _finished = true;
    unscheduleUpdate();
    _curtain->setOpacity(0);
    _inScene->setVisible(true);
    if (_outScene) {
        _outScene->onExit();
        _outScene->cleanup();
        _outScene = nullptr;
    }
    _inScene->onEnterTransitionDidFinish();
    Director::getInstance()->finishTransition(_inScene.get());
}

void TransitionFade::onExit()
{
    Scene::onExit();
    // Replaced before the fade ended: both scenes leave with it.
    if (!_finished) {
        if (_outScene && _outScene->isRunning())
            _outScene->onExit();
        if (_inScene->isRunning())
            _inScene->onExit();
    }
}

void TransitionFade::cleanup()
{
    Scene::cleanup();
    if (!_finished) {
        if (_outScene)
            _outScene->cleanup();
        _inScene->cleanup();
    }
    _outScene = nullptr;
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (_outScene && !_swapped)
        _outScene->visit(renderer, parentTransform);
    // Hidden until the swap.
    _inScene->visit(renderer, parentTransform);
    // Drawn last, to cover whichever scene is showing.
    _curtain->visit(renderer, parentTransform);
}

} // namespace engine
