#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The first screen. For now an empty layer; the sheets, the music and the start button come with the
/// loading screen itself.
class LoadingScene : public engine::Layer {
public:
    /// A scene (default tag) holding one LoadingScene. Autoreleased.
    static engine::Scene* createScene();
    static LoadingScene* create();

protected:
    LoadingScene() = default;
};
