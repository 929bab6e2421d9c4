#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A full-screen container: its size is the visible size and its position places its origin.
class Layer : public Node {
public:
    static Layer* create();

    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
