#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what is on screen. Covers the visible area and places its origin at the design origin.
class Scene : public Node {
public:
    static Scene* create();

    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
