#pragma once

// A bot's view of a battle and the choices it makes. Everything here is plain data and pure
// functions, so a decision can be checked on a hand-made board without running a battle.

#include "engine/base/Math.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

namespace sim {

enum class BotKind { None, Basic };

/// "none" or "basic"; nothing for any other name.
std::optional<BotKind> botKindFromName(std::string_view name);

constexpr int kBoardColumns = 8;
constexpr int kBoardRows = 12;
constexpr int kBoardCells = kBoardColumns * kBoardRows;

struct CellState {
    /// A fort could stand here (buildable, no obstacle, no cover).
    bool buildable = false;
    /// Type of the standing fort, 0 when none.
    int fortId = 0;
    int fortLevel = 0;
    /// Gold the standing fort's next level costs; 0 at the last level.
    int upgradeCost = 0;
};

/// A fort type the player may build in this battle.
struct FortOffer {
    int id = 0;
    int price = 0;
    int raduis = 0;
};

/// A gun in one of the board's three slots; id 0 for an empty slot.
struct GunSlot {
    int id = 0;
    /// Shots per minute and the attack of the player's level.
    int freq = 0;
    int atk = 0;
};

constexpr int kSkillCount = 3;
constexpr int kPropCount = 4;
constexpr int kShieldProp = 1;
constexpr int kRepairProp = 3;

/// A skill button as the player sees it.
struct SkillState {
    /// Shown and lit: energy enough and none of this skill out on the board.
    bool ready = false;
    /// Reach of its strike around the release point.
    int radius = 0;
    int energyCost = 0;
};

/// A prop button as the player sees it.
struct PropState {
    /// Shown and taking presses (its effect is not running, the repair not used up).
    bool ready = false;
    int owned = 0;
    int price = 0;
};

/// How often each cell comes up on a set of routes, and how many route cells each cell's centre has
/// within a reach, worked out once per reach and kept: the bot weighs the same cells at every move
/// while the routes stay as they are. Not for two threads at once.
class RouteWeights {
public:
    explicit RouteWeights(const std::vector<std::vector<int>>& routes);

    /// Whether a route passes the cell.
    bool contains(int cell) const;
    /// Route cells within `raduis` of the cell's centre, each as often as the routes pass it.
    int coverage(int cell, int raduis) const;

private:
    int countCoverage(int cell, int raduis) const;

    std::array<int, kBoardCells> _counts{};
    std::vector<int> _cells;
    /// Steps off the board (none in a real battle), kept as they are.
    std::vector<int> _offBoard;
    /// Each reach asked so far and every board cell's coverage at it.
    mutable std::vector<std::pair<int, std::array<int, kBoardCells>>> _byReach;
};

struct BoardState {
    std::array<CellState, kBoardCells> cells{};
    /// Routes ground enemies walk, as cell indices from the entry to the cell in front of the gun.
    std::vector<std::vector<int>> routes;
    /// The weights of `routes` when the looker keeps them from step to step; worked out from `routes`
    /// for each question when null.
    std::shared_ptr<const RouteWeights> routeWeights;
    /// Equipped fort types, in slot order.
    std::vector<FortOffer> offers;
    /// Board-space positions of the live enemies.
    std::vector<engine::Vec2> enemies;
    /// Board-space positions of the live enemies a strike can reach (none under a cover).
    std::vector<engine::Vec2> exposedEnemies;
    std::array<SkillState, kSkillCount> skills{};
    std::array<PropState, kPropCount> props{};
    int hp = 0;
    int maxHp = 0;
    bool shieldUp = false;
    /// A boss's shot is on its way to the base.
    bool bossShotIncoming = false;
    engine::Vec2 gunPosition;
    int gold = 0;
    int fortLimit = 0;
    /// What one more fort slot costs; 0 when none can be bought.
    int slotPrice = 0;
};

struct BuildChoice {
    int cell = -1;
    int fortId = 0;
    bool operator==(const BuildChoice&) const = default;
};

/// Centre of a cell in board space.
engine::Vec2 cellCentre(int cell);
/// Forts standing on the board.
int fortCount(const BoardState& state);
/// How many route cells (counted once per route) lie within `raduis` of the cell's centre.
int routeCoverage(const BoardState& state, int cell, int raduis);

/// The next fort to build, whatever the gold: equipped types in turn, on the free buildable cell off
/// every route that covers most route cells (the lowest index among equals). Nothing at the fort
/// limit or without a cell that covers any route.
std::optional<BuildChoice> chooseBuild(const BoardState& state);
/// Among the upgrades the gold pays for, the fort that covers most, then the cheapest, then the
/// lowest cell.
std::optional<int> chooseUpgrade(const BoardState& state);

struct Move {
    enum class Kind { Wait, Build, Upgrade, Sell, BuySlot };
    Kind kind = Kind::Wait;
    int cell = -1;
    int fortId = 0;
    bool operator==(const Move&) const = default;
};

/// A fort that covers no route any more (the routes moved) while a free cell would: the first such
/// fort, to be sold so that the room goes where enemies walk. Only at the fort limit.
std::optional<int> chooseSale(const BoardState& state);

/// At the fort limit, a useful cell for the next fort and gold for both the slot and that fort: buy the
/// slot and build there.
std::optional<BuildChoice> chooseSlotPurchase(const BoardState& state);

/// One step of the basic player: at the fort limit, sell a fort that guards nothing; build while there
/// is room and a useful cell (waiting for the gold when it is short); at the limit buy a slot when the
/// gold pays for it and a fort; only then spend on upgrades.
Move decide(const BoardState& state);
/// The slot whose gun does the most damage a minute (the first among equals); -1 when all are empty.
int chooseGunSlot(const std::vector<GunSlot>& slots);

/// Where to point the gun: the live enemy nearest to the gun within its turning arc.
std::optional<engine::Vec2> chooseAim(const BoardState& state);

/// Enemies a strike needs in its circle before the bot spends energy on it.
constexpr int kSkillCrowd = 3;
/// Below this percent of its hit points the base is repaired.
constexpr int kRepairPercent = 30;

struct SkillShot {
    int skill = 0;
    /// Release point in board space.
    engine::Vec2 at;
    bool operator==(const SkillShot&) const = default;
};

/// The enemy whose circle of `radius` holds most exposed enemies, and how many (the first among equals).
std::pair<engine::Vec2, int> densestCircle(const BoardState& state, int radius);
/// A ready skill whose circle around some exposed enemy holds at least kSkillCrowd of them: the one
/// that reaches most, the dearer among equals; nothing when no circle is crowded enough.
std::optional<SkillShot> chooseSkill(const BoardState& state);
/// Whether prop `id` can be had now: its button is ready and one is owned or the gold pays for it.
bool canUseProp(const BoardState& state, int id);
/// The shield when a boss's shot is coming and the shield is down; else the repair when the base is
/// below kRepairPercent; nothing otherwise.
std::optional<int> chooseProp(const BoardState& state);

} // namespace sim
