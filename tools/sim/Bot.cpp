/*
 * Makes the basic bot's choices from a BoardState, without touching the game itself. decide()
 * picks one fort move by asking for a sale, a build, a slot purchase and an upgrade in that order,
 * while aim, skill, prop and gun slot are separate questions. The fort choices rest on route
 * coverage, which RouteWeights counts from a shared table of centre distances and keeps for each
 * reach. Searches run in index order and replace their best only on a real gain, so the same board
 * gives the same choice.
 */
#include "Bot.h"

#include "Common.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sim {

namespace {

// Board space has y growing upwards while rows count down from the top edge. The half cell is a
// whole number, so a centre lies 37 from the left and top edges of its cell and 38 from the
// others.
constexpr float kCellSize = 75;
constexpr float kBoardTop = 1136;
constexpr float kHalfCell = 37;
// The gun ignores aims further than this from straight up.
constexpr int kGunArc = 60;
// chooseUpgrade() passes over forts that have reached this level.
constexpr int kLastFortLevel = 3;

bool isFree(const CellState& cell) { return cell.buildable && cell.fortId == 0; }

} // namespace

std::optional<BotKind> botKindFromName(std::string_view name)
{
    if (name == "none")
        return BotKind::None;
    if (name == "basic")
        return BotKind::Basic;
    return std::nullopt;
}

// Cells count along the rows from the top left. Cell 10 is column 2, row 1, so its centre is x =
// 150 + 37 = 187 and y = 1136 - (75 + 37) = 1024.
engine::Vec2 cellCentre(int cell)
{
    const int column = cell % kBoardColumns;
    const int row = cell / kBoardColumns;
    return {kCellSize * static_cast<float>(column) + kHalfCell,
            kBoardTop - (kCellSize * static_cast<float>(row) + kHalfCell)};
}

int fortCount(const BoardState& state)
{
    int count = 0;
    for (const CellState& cell : state.cells)
        count += cell.fortId != 0 ? 1 : 0;
    return count;
}

namespace {

using Distances = std::array<std::array<float, kBoardCells>, kBoardCells>;

/// From each cell's centre to every other's, worked out once: the bot weighs thousands of cells a battle.
const Distances& centreDistances()
{
    static const Distances table = [] {
        Distances d{};
        for (int a = 0; a < kBoardCells; ++a)
            for (int b = 0; b < kBoardCells; ++b)
                d[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = cellCentre(a).distance(cellCentre(b));
        return d;
    }();
    return table;
}

bool onBoard(int cell) { return cell >= 0 && cell < kBoardCells; }

// The table holds board cells only; a route step off the board is measured directly, as
// cellCentre() takes any index.
float centreDistance(int a, int b)
{
    if (onBoard(a) && onBoard(b))
        return centreDistances()[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    return cellCentre(a).distance(cellCentre(b));
}

// A type that is not among the offers gets reach 0, which covers nothing but the fort's own cell.
int raduisOf(const BoardState& state, int fortId)
{
    for (const FortOffer& offer : state.offers)
        if (offer.id == fortId)
            return offer.raduis;
    return 0;
}

/// The state's route weights: the kept ones, or ones worked out into `local`.
const RouteWeights& weightsOf(const BoardState& state, std::optional<RouteWeights>& local)
{
    // The reference returned points into the state's shared weights or into the caller's `local`,
    // so both must outlive its use. Callers declare `local` right beside it for that reason.
    if (state.routeWeights)
        return *state.routeWeights;
    return local.emplace(state.routes);
}

/// The free cell off every route that covers most route cells for `offer`; -1 when none covers any.
int bestFreeCell(const BoardState& state, const FortOffer& offer)
{
    std::optional<RouteWeights> local;
    const RouteWeights& routes = weightsOf(state, local);
    int bestCell = -1;
    int bestCoverage = 0;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (!isFree(state.cells[static_cast<std::size_t>(cell)]) || routes.contains(cell))
            continue;
        const int coverage = routes.coverage(cell, offer.raduis);
        // Starting from 0 with a strict comparison leaves out cells that cover nothing and gives
        // ties to the lowest index.
        if (coverage > bestCoverage) {
            bestCoverage = coverage;
            bestCell = cell;
        }
    }
    return bestCell;
}

} // namespace

// Routes {8, 9, 10} and {16, 9, 10} give cells 9 and 10 a count of 2 and cells 8 and 16 a count of
// 1, with _cells holding 8, 9, 10, 16.
RouteWeights::RouteWeights(const std::vector<std::vector<int>>& routes)
{
    for (const std::vector<int>& route : routes)
        for (int step : route) {
            if (!onBoard(step)) {
                _offBoard.push_back(step);
                continue;
            }
            // The old count is tested, so a cell enters _cells on its first pass only. A second
            // entry would make countCoverage() add its full count twice.
            if (_counts[static_cast<std::size_t>(step)]++ == 0)
                _cells.push_back(step);
        }
}

bool RouteWeights::contains(int cell) const
{
    if (onBoard(cell))
        return _counts[static_cast<std::size_t>(cell)] > 0;
    return std::find(_offBoard.begin(), _offBoard.end(), cell) != _offBoard.end();
}

// The first question about a reach fills a table for the whole board, and later ones only look it
// up. Cells off the board have no place in the table and are counted afresh.
int RouteWeights::coverage(int cell, int raduis) const
{
    if (!onBoard(cell))
        return countCoverage(cell, raduis);
    auto known = std::find_if(_byReach.begin(), _byReach.end(), [raduis](const auto& reach) { return reach.first == raduis; });
    if (known == _byReach.end()) {
        std::array<int, kBoardCells> table{};
        for (int each = 0; each < kBoardCells; ++each)
            table[static_cast<std::size_t>(each)] = countCoverage(each, raduis);
        // insert() may move the vector's storage, so `known` has to be taken from its return
        // value.
        known = _byReach.insert(_byReach.end(), {raduis, table});
    }
    return known->second[static_cast<std::size_t>(cell)];
}

// With the routes {8, 9, 10} and {16, 9, 10}, reach 80 from cell 10 takes in cell 10 itself and
// cell 9, which is 75 away. Both count twice, so the result is 4; cells 8 and 16 lie too far off.
int RouteWeights::countCoverage(int cell, int raduis) const
{
    const float reach = static_cast<float>(raduis);
    int covered = 0;
    if (onBoard(cell)) {
        const std::array<float, kBoardCells>& from = centreDistances()[static_cast<std::size_t>(cell)];
        for (int step : _cells)
            covered += from[static_cast<std::size_t>(step)] <= reach ? _counts[static_cast<std::size_t>(step)] : 0;
    } else {
        for (int step : _cells)
            covered += centreDistance(cell, step) <= reach ? _counts[static_cast<std::size_t>(step)] : 0;
    }
    for (int step : _offBoard)
        covered += centreDistance(cell, step) <= reach ? 1 : 0;
    return covered;
}

int routeCoverage(const BoardState& state, int cell, int raduis)
{
    std::optional<RouteWeights> local;
    return weightsOf(state, local).coverage(cell, raduis);
}

namespace {

/// chooseBuild with room for `fortLimit` forts.
std::optional<BuildChoice> chooseBuildWithin(const BoardState& state, int fortLimit)
{
    const int built = fortCount(state);
    if (state.offers.empty() || built >= fortLimit)
        return std::nullopt;
    // The number of standing forts picks the type, so the types take turns: with 3 offers and 4
    // forts, 4 % 3 = 1 gives the second offer. If that type has no useful cell, no other type is
    // tried.
    const FortOffer& offer = state.offers[static_cast<std::size_t>(built) % state.offers.size()];
    const int cell = bestFreeCell(state, offer);
    if (cell < 0)
        return std::nullopt;
    return BuildChoice{cell, offer.id};
}

} // namespace

std::optional<BuildChoice> chooseBuild(const BoardState& state)
{
    return chooseBuildWithin(state, state.fortLimit);
}

std::optional<int> chooseSale(const BoardState& state)
{
    // Below the limit there is still room to build, so no fort has to make way.
    if (state.offers.empty() || fortCount(state) < state.fortLimit)
        return std::nullopt;
    // Whether some offer has a free cell to go to does not depend on the fort sold: asked at most once.
    std::optional<bool> roomElsewhere;
    std::optional<RouteWeights> local;
    const RouteWeights& routes = weightsOf(state, local);
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const CellState& here = state.cells[static_cast<std::size_t>(cell)];
        if (here.fortId == 0 || routes.coverage(cell, raduisOf(state, here.fortId)) > 0)
            continue;
        if (!roomElsewhere)
            roomElsewhere = std::any_of(state.offers.begin(), state.offers.end(),
                                        [&state](const FortOffer& offer) { return bestFreeCell(state, offer) >= 0; });
        // When no offer has a useful free cell, selling would gain nothing; the answer is kept and
        // the loop ends without a sale.
        if (*roomElsewhere)
            return cell;
    }
    return std::nullopt;
}

std::optional<int> chooseUpgrade(const BoardState& state)
{
    std::optional<int> best;
    // Starts below zero so that a fort covering no route can still be chosen when nothing better
    // is affordable.
    int bestCoverage = -1;
    int bestCost = 0;
    std::optional<RouteWeights> local;
    const RouteWeights& routes = weightsOf(state, local);
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const CellState& here = state.cells[static_cast<std::size_t>(cell)];
        if (here.fortId == 0 || here.fortLevel >= kLastFortLevel || here.upgradeCost > state.gold)
            continue;
        const int coverage = routes.coverage(cell, raduisOf(state, here.fortId));
        if (coverage > bestCoverage || (coverage == bestCoverage && here.upgradeCost < bestCost)) {
            best = cell;
            bestCoverage = coverage;
            bestCost = here.upgradeCost;
        }
    }
    return best;
}

namespace {

int priceOf(const BoardState& state, int fortId)
{
    for (const FortOffer& offer : state.offers)
        if (offer.id == fortId)
            return offer.price;
    return 0;
}

} // namespace

std::optional<BuildChoice> chooseSlotPurchase(const BoardState& state)
{
    if (state.slotPrice <= 0 || fortCount(state) < state.fortLimit)
        return std::nullopt;
    // Asks what would be built with one slot more. At 5 forts and a limit of 5, a limit of 6 lets
    // the usual choice go through.
    std::optional<BuildChoice> build = chooseBuildWithin(state, state.fortLimit + 1);
    // One purse pays for both: a slot at 200 and a fort at 100 need 300 gold, or the slot would be
    // bought and stand empty.
    if (!build || state.slotPrice + priceOf(state, build->fortId) > state.gold)
        return std::nullopt;
    return build;
}

Move decide(const BoardState& state)
{
    if (std::optional<int> cell = chooseSale(state))
        return {Move::Kind::Sell, *cell, state.cells[static_cast<std::size_t>(*cell)].fortId};
    if (std::optional<BuildChoice> build = chooseBuild(state)) {
        for (const FortOffer& offer : state.offers)
            if (offer.id == build->fortId && offer.price <= state.gold)
                return {Move::Kind::Build, build->cell, build->fortId};
        // Waits instead of falling through to the upgrades, which could keep spending the gold the
        // next fort needs.
        return {};
    }
    if (std::optional<BuildChoice> slot = chooseSlotPurchase(state))
        return {Move::Kind::BuySlot, slot->cell, slot->fortId};
    // Also reached below the fort limit when chooseBuild() finds no useful cell.
    if (std::optional<int> cell = chooseUpgrade(state))
        return {Move::Kind::Upgrade, *cell, state.cells[static_cast<std::size_t>(*cell)].fortId};
    return {};
}

int chooseGunSlot(const std::vector<GunSlot>& slots)
{
    int best = -1;
    long long bestDamage = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Multiplied as long long, since the product of two ints may not fit an int. The best
        // starts at -1, so a gun with zero damage still beats having none.
        const long long damage = static_cast<long long>(slots[i].atk) * slots[i].freq;
        if (slots[i].id != 0 && damage > bestDamage) {
            best = static_cast<int>(i);
            bestDamage = damage;
        }
    }
    return best;
}

std::optional<engine::Vec2> chooseAim(const BoardState& state)
{
    std::optional<engine::Vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Vec2 enemy : state.enemies) {
        // The cast drops any fraction, so 60.9 still passes as 60. Enemies outside the arc are
        // skipped however near they are.
        if (std::abs(static_cast<int>(::getAngle(state.gunPosition, enemy))) > kGunArc)
            continue;
        const float distance = state.gunPosition.distance(enemy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = enemy;
        }
    }
    return best;
}

// Each exposed enemy is tried as the centre and counts itself, so a count of 3 means the centre
// and two others. Without exposed enemies the count is 0.
std::pair<engine::Vec2, int> densestCircle(const BoardState& state, int radius)
{
    std::pair<engine::Vec2, int> best{{}, 0};
    for (engine::Vec2 centre : state.exposedEnemies) {
        int inside = 0;
        for (engine::Vec2 other : state.exposedEnemies)
            inside += centre.distance(other) <= static_cast<float>(radius) ? 1 : 0;
        if (inside > best.second)
            best = {centre, inside};
    }
    return best;
}

std::optional<SkillShot> chooseSkill(const BoardState& state)
{
    std::optional<SkillShot> best;
    int bestCount = 0;
    int bestCost = 0;
    for (int skill = 1; skill <= kSkillCount; ++skill) {
        // Skills are numbered from 1, the array from 0.
        const SkillState& here = state.skills[static_cast<std::size_t>(skill - 1)];
        if (!here.ready)
            continue;
        const auto [centre, count] = densestCircle(state, here.radius);
        if (count < kSkillCrowd)
            continue;
        // Two skills that each reach 4 enemies are told apart by energy cost, and the dearer one
        // wins.
        if (count > bestCount || (count == bestCount && here.energyCost > bestCost)) {
            best = SkillShot{skill, centre};
            bestCount = count;
            bestCost = here.energyCost;
        }
    }
    return best;
}

bool canUseProp(const BoardState& state, int id)
{
    // The range check guards the array access below, as prop ids start at 1.
    if (id < 1 || id > kPropCount)
        return false;
    const PropState& prop = state.props[static_cast<std::size_t>(id - 1)];
    return prop.ready && (prop.owned > 0 || prop.price <= state.gold);
}

std::optional<int> chooseProp(const BoardState& state)
{
    if (state.bossShotIncoming && !state.shieldUp && canUseProp(state, kShieldProp))
        return kShieldProp;
    // Multiplied out to stay in whole numbers. With maxHp 50 the line is at 15: hp 14 gives 1400 <
    // 1500 and counts as low, hp 15 does not.
    const bool low = state.maxHp > 0 && state.hp * 100 < state.maxHp * kRepairPercent;
    if (low && canUseProp(state, kRepairProp))
        return kRepairProp;
    return std::nullopt;
}

} // namespace sim
