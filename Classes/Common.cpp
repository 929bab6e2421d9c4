#include "Common.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <optional>
#include <random>
#include <utility>

namespace {

constexpr std::uint32_t kModulus = 2147483647u;

// minstd_rand0 is exactly the 16807 / 2^31-1 engine; seed() already maps 0 to 1.
std::optional<std::minstd_rand0>& generatorSlot()
{
    static std::optional<std::minstd_rand0> generator;
    return generator;
}

// The next battle after a reset draws a fresh seed unless it is given one.
const engine::ProcessStatic restoreGenerator("random generator", [] { generatorSlot().reset(); });

std::minstd_rand0& generator()
{
    auto& slot = generatorSlot();
    if (!slot) {
        std::random_device device;
        slot.emplace(static_cast<std::uint32_t>(device() % kModulus));
    }
    return *slot;
}

} // namespace

float getAngle(engine::Vec2 a, engine::Vec2 b)
{
    float d = std::atan((a.x - b.x) / (a.y - b.y)) * 57.29578f;
    if (d > 0 && a.x < b.x)
        d += 180;
    else if (d < 0 && a.x > b.x)
        d += 180;
    if (d == 0 || std::isnan(d))
        d = a.y > b.y ? 0 : 180;
    return d - 180;
}

int random(int low, int high)
{
    if (high < low)
        std::swap(low, high);
    // Mapped by hand: how std::uniform_int_distribution maps draws differs between standard libraries,
    // and a seed must replay the same battle whichever one a build uses. The generator gives one of
    // kModulus - 1 values; draws past the last whole multiple of the range are redrawn, so no value is
    // favoured.
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    constexpr std::uint64_t kValues = kModulus - 1;
    if (range >= kValues)
        return low + static_cast<int>(generator()() - 1);
    const std::uint64_t limit = kValues - kValues % range;
    std::uint64_t draw = generator()() - 1;
    while (draw >= limit)
        draw = generator()() - 1;
    return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(draw % range));
}

void seedRandom(std::uint32_t seed)
{
    generatorSlot().emplace(seed % kModulus);
}

bool runningSceneHasTag(int tag)
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getTag() == tag;
}

void pauseNode(engine::Node* node)
{
    for (engine::Node* child : node->getChildren())
        pauseNode(child);
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->pauseTarget(node);
    director->getActionManager()->pauseTarget(node);
}

void resumeNode(engine::Node* node)
{
    for (engine::Node* child : node->getChildren())
        resumeNode(child);
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->resumeTarget(node);
    director->getActionManager()->resumeTarget(node);
}
