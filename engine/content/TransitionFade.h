#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

/// Replaces the running scene through a colour: the old scene fades into the colour over the first
/// half of the duration, then the new one fades out of it. Touches reach neither scene meanwhile.
class TransitionFade : public Scene {
public:
    static constexpr float DEFAULT_DURATION = 0.5f;

    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    /// The old scene is the transition's to end.
    bool takesOverRunningScene() const override { return true; }

protected:
    TransitionFade() = default;

private:
    void finish();

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    RefPtr<LayerColor> _curtain;
    float _duration = DEFAULT_DURATION;
    float _elapsed = 0;
    bool _swapped = false;
    bool _finished = false;
};

} // namespace engine
