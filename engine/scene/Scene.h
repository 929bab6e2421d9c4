#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what is on screen. Covers the visible area and places its origin at the design origin.
class Scene : public Node {
public:
    static Scene* create();

    bool init() override;

    /// Whether the scene, once it runs, ends the one it replaces itself (as a transition does after
    /// showing it), instead of the director ending it at once.
    virtual bool takesOverRunningScene() const { return false; }

protected:
    Scene() = default;
};

} // namespace engine
