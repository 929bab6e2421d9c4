#pragma once

#include "engine/scene/Node.h"

#include <set>
#include <string>

namespace engine {
class Scene;
}

/// The first stage's guide. For now it only follows scene changes; the guide steps come with the guide
/// itself.
class NewbieGuide : public engine::Node {
public:
    /// Made on first use and kept for the whole process.
    static NewbieGuide* getInstance();

    /// Runs every 0.1 s from launch.
    void checkOrder(float dt);

protected:
    NewbieGuide() = default;

private:
    engine::Scene* _lastScene = nullptr;
    std::set<std::string> _shownKeys;
};
