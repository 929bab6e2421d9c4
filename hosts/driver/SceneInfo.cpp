/*
 * Names the classes in a live scene tree, so that a trace or a dump can say which screen is up and
 * what it holds. Names come from the runtime type of each node, and screenName and classCounts
 * both build on className.
 */
#include "SceneInfo.h"

#include "NewbieGuide.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace driver {

namespace {

constexpr int kWindowZOrder = 99;

void countClasses(const engine::Node& node, std::map<std::string, int>& counts)
{
    ++counts[className(node)];
    for (const engine::Node* child : node.getChildren())
        countClasses(*child, counts);
}

} // namespace

std::string className(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// typeid on a reference gives the node's dynamic class, not engine::Node.
std::string className(const engine::Node& node) { return className(typeid(node)); }

std::string screenName(const engine::Scene* scene)
{
    if (!scene)
        return {};
    const engine::Node* screen = scene;
    // There is no break: the last child that fits wins.
    for (const engine::Node* child : scene->getChildren())
        // The guide's layer lies over the screen as a window does.
        if (child->getLocalZOrder() < kWindowZOrder && dynamic_cast<const engine::Layer*>(child) &&
            child->getName() != NewbieGuide::kLayerName)
            screen = child;
    return className(*screen);
}

std::map<std::string, int> classCounts(const engine::Node* root)
{
    std::map<std::string, int> counts;
    if (root)
        countClasses(*root, counts);
    return counts;
}

} // namespace driver
