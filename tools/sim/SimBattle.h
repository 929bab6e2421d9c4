#pragma once

#include "SimOptions.h"

#include "engine/platform/MissingAssets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct BattleResult {
    std::string stage;
    std::uint32_t seed = 0;
    bool won = false;
    int stars = 0;
    int hp = 0;
    int maxHp = 0;
    int kills = 0;
    int counted = 0;
    int goldEarned = 0;
    /// The last wave that came (1-based); 0 when the battle never started.
    int waves = 0;
    double battleSeconds = 0;
    double wallMs = 0;
    /// Skills fired and props used.
    int skills = 0;
    int props = 0;
    /// Engine objects still alive once the battle and everything it loaded were let go.
    long long liveRefs = 0;
};

/// The result as one JSON object with the keys in their fixed order.
std::string resultLine(const BattleResult& result);

/// How a run went: 0 when the battle ran (won or lost), 1 when it could not be run or a requested
/// output could not be written, 2 when the input was wrong (a stage without a map, an unreadable file).
struct BattleRun {
    int exitCode = 0;
    std::string error;
    BattleResult result;
    /// What the battle asked for and the package lacked; the process record is reset with the battle.
    std::vector<engine::MissingAssets::Entry> missingAssets;
};

/// One headless battle of the stage in `options`, in a fresh process state that it leaves clean: a
/// profile in a temporary folder, the package of `packageDir`, the director stepped in 0.1 s steps.
BattleRun runBattle(const SimOptions& options, const std::string& packageDir);

/// Stages whose map the package ships, in order.
std::vector<std::pair<int, int>> shippedStages(const std::string& packageDir);

} // namespace sim
