#pragma once

#include <map>
#include <string>
#include <typeinfo>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace driver {

/// The readable name of a class, e.g. "BoardView" or "engine::ui::Button".
std::string className(const std::type_info& type);
std::string className(const engine::Node& node);

/// The class of the screen a scene carries: its top layer below the windows (which open at z 99 and
/// above), else the scene's own class. "" without a scene.
std::string screenName(const engine::Scene* scene);

/// How many nodes of each class are in the tree under `root` (itself included).
std::map<std::string, int> classCounts(const engine::Node* root);

} // namespace driver
