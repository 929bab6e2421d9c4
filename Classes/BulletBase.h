#pragma once

#include "engine/scene/Node.h"

/// A live shot on the board. The board only keeps the list of them; each kind of shot brings its own
/// flight and hit.
class BulletBase : public engine::Node {
public:
    /// Autoreleased; null when init fails.
    static BulletBase* create();

protected:
    BulletBase() = default;
};
