#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace driver {

/// What a finger could touch, as one JSON object (docs/test-driver.md describes the format): the
/// frame's size in pixels, the screen's class, every node of `scene` with a name or a touch listener in
/// drawing order with its rectangle in frame pixels (origin top-left), the open `popups`, and during a
/// battle the 96 cells of the board.
nlohmann::ordered_json uiDump(const engine::Scene* scene, int frameWidth, int frameHeight,
                              const std::vector<std::string>& popups);

} // namespace driver
