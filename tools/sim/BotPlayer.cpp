/*
 * Plays the bot inside a running battle: it reads the board and the HUD into a BoardState, asks
 * the choice functions what to do and carries the answers out through the handlers of the game's
 * own buttons. act() is called once per step; it aims and weighs props and skills each time, and
 * makes a fort move on every fifth step. Routes, their weights and the list of forts they were
 * found with are kept between steps, as are the cells that refused a fort.
 */
#include "BotPlayer.h"

#include "AStar.h"
#include "BoardView.h"
#include "EnemyBossBullet.h"
#include "Fort.h"
#include "Gun.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "Pay.h"
#include "PopBuyFortMax.h"
#include "PublicPopWin.h"
#include "SkillControl.h"
#include "Sys.h"
#include "SysEnemyTeam.h"
#include "SysEnemyWave.h"
#include "SysFort.h"
#include "SysGun.h"
#include "SysProps.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace sim {

namespace {

constexpr int kStepsBetweenMoves = 5;
constexpr int kHudFortSlots = 3;
// The HUD's first fort button builds fort 1 when no fort is equipped there.
constexpr int kFirstSlotFallback = 1;
// The constructor reads this many enemy ids from each team, so enemyIds must hold at least that
// many.
constexpr int kIdsPerTeam = 10;

std::vector<FortOffer> equippedOffers()
{
    // Padded or cut to the HUD's three slots before the first one is read, as the list may be
    // shorter.
    std::vector<int> equipped = UserData::getInstance()->getFortsEquips();
    equipped.resize(kHudFortSlots, 0);
    if (equipped[0] <= 0)
        equipped[0] = kFirstSlotFallback;
    std::vector<FortOffer> offers;
    for (int id : equipped) {
        const SysFort* record = id > 0 ? Sys::getInstance()->getFortById(id) : nullptr;
        if (!record || record->costs.empty())
            continue;
        const bool listed =
            std::any_of(offers.begin(), offers.end(), [id](const FortOffer& offer) { return offer.id == id; });
        // A type equipped twice is offered once, since chooseBuild() takes the offers in turn.
        // Slots {0, 4, 4} become {1, 4, 4} and give offers 1 and 4, provided both have records
        // with costs.
        if (!listed)
            offers.push_back({id, record->costs.front(), record->raduis});
    }
    return offers;
}

/// Entry cell of the k-th enemy of a team on `lane`, as the battle clock places it; -1 when none.
int laneCell(int lane, int k)
{
    // Lane 1 runs down the left column, lane 2 along the top row and lane 3 down the right column.
    // For k = 2 that gives cells 16, 2 and 23. The top row has only 8 cells, so k = 8 and 9 get
    // none there.
    switch (lane) {
    case 1: return k * kBoardColumns;
    case 2: return k < kBoardColumns ? k : -1;
    case 3: return k * kBoardColumns + kBoardColumns - 1;
    default: return -1;
    }
}

// Packs each fort into one number: type 3 on cell 10 becomes 10 * 16 + 3 = 163. Types below 16
// keep these numbers distinct. Cells are read in ascending order, so two lists can be compared
// directly. Levels are left out, so an upgrade alone doesn't look like a change.
void readFortSignature(const MapBoard& board, std::vector<int>& forts)
{
    forts.clear();
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const MapGrid* grid = board.getGridByIndex(cell);
        if (const Fort* fort = grid ? grid->getFort() : nullptr; fort && fort->getTypeId() != 0)
            forts.push_back(cell * 16 + fort->getTypeId());
    }
}

// act() asks for a Wait move too, whose cell is -1, so getGridByIndex() has to cope with that
// index.
Fort* fortAt(MapBoard& board, int cell)
{
    MapGrid* grid = board.getGridByIndex(cell);
    return grid ? grid->getFort() : nullptr;
}

} // namespace

BotPlayer::BotPlayer(BotKind kind, MapBoard& board, int savings)
    : _kind(kind), _savings(savings), _offers(equippedOffers())
{
    const SysMap* map = board.getSysMap();
    // Without a map there are no entries, hence no routes, and the bot finds no cell worth
    // building on.
    if (!map)
        return;
    std::set<int> seen;
    for (const SysEnemyWave* wave : map->waves)
        for (const SysEnemyTeam* team : wave->teams)
            for (int k = 0; k < kIdsPerTeam; ++k) {
                const int cell = laneCell(team->lane, k);
                // The range check comes before the id lookup and the insert, so only real entry
                // cells are remembered. `seen` lets each cell in once, however many teams use it,
                // or its route would be weighed several times.
                if (cell >= 0 && cell < kBoardCells && team->enemyIds[static_cast<std::size_t>(k)] != 0 &&
                    seen.insert(cell).second)
                    _entries.push_back({cell, cell % kBoardColumns, cell / kBoardColumns});
            }
}

void BotPlayer::refreshRoutes(MapBoard& board)
{
    // The routes change only with the forts standing: the board is read again only once one came or went.
    const std::uint64_t changes = MapGrid::fortChanges();
    // The change counter is the cheap first test; it spares reading all 96 cells on steps where no
    // fort came or went.
    if (_fortChangesRead == changes)
        return;
    _fortChangesRead = changes;
    readFortSignature(board, _fortsNow);
    // A fort sold and built again on the same cell moves the counter but leaves the same list, so
    // the routes still hold.
    if (_fortsNow == _routeForts)
        return;
    // Swapping keeps both buffers for the next comparison instead of allocating new ones.
    _routeForts.swap(_fortsNow);
    _routes.clear();
    for (const Entry& entry : _entries) {
        const engine::Vec2 start(static_cast<float>(entry.column), static_cast<float>(entry.row));
        std::vector<int> path = AStar::create(&board)->findPath(start, AStar::goalFor(start));
        // An entry without a path to its goal adds no route.
        if (path.empty())
            continue;
        path.insert(path.begin(), entry.cell);
        _routes.push_back(std::move(path));
    }
    // A new object instead of a change in place: a BoardState handed out earlier keeps the weights
    // that belong to its own routes. The coverage tables kept inside start empty again.
    _routeWeights = std::make_shared<const RouteWeights>(_routes);
}

// Gives the whole view at once. act() calls the same parts itself, so that it can leave the forts
// out on most steps.
BoardState BotPlayer::look(MapBoard& board)
{
    refreshRoutes(board);
    BoardState state;
    lookAtForts(board, state);
    lookAtEnemies(board, state);
    lookAtHud(board, state);
    return state;
}

void BotPlayer::lookAtForts(const MapBoard& board, BoardState& state) const
{
    state.routes = _routes;
    state.routeWeights = _routeWeights;
    state.offers = _offers;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const MapGrid* grid = board.getGridByIndex(cell);
        if (!grid)
            continue;
        CellState& here = state.cells[static_cast<std::size_t>(cell)];
        // A refused cell counts as not buildable; otherwise decide() would keep choosing it,
        // because nothing else on the board has changed.
        here.buildable = grid->enableBuild() && _refused.count(cell) == 0;
        if (const Fort* fort = grid->getFort()) {
            here.fortId = fort->getTypeId();
            here.fortLevel = fort->getLevel();
            here.upgradeCost = fort->getUpgradeCost();
        }
    }
    state.fortLimit = BoardView::fortLimit();
    // No price becomes 0, which chooseSlotPurchase() reads as no slot for sale.
    state.slotPrice = Pay::fortLimitPrice(state.fortLimit).value_or(0);
}

// Remembers the answer for each concrete enemy type, so the dynamic_cast runs once per type and
// not for each enemy at each step.
bool BotPlayer::isBossShot(const Enemy& enemy)
{
    const std::type_info* type = &typeid(enemy);
    for (const auto& [known, shot] : _bossShotTypes)
        if (known == type)
            return shot;
    const bool shot = dynamic_cast<const EnemyBossBullet*>(&enemy) != nullptr;
    _bossShotTypes.emplace_back(type, shot);
    return shot;
}

void BotPlayer::lookAtEnemies(const MapBoard& board, BoardState& state)
{
    state.enemies.reserve(board.enemies.size());
    state.exposedEnemies.reserve(board.enemies.size());
    for (Enemy* enemy : board.enemies) {
        if (!enemy->isDead && !enemy->isEscaped && enemy->getParent())
            state.enemies.push_back(enemy->getPos());
        else
            continue;
        const MapGrid* under = enemy->getGrid();
        // An enemy that is on no grid cell counts as exposed.
        if (!under || under->getCover() == 0)
            state.exposedEnemies.push_back(enemy->getPos());
        if (isBossShot(*enemy))
            state.bossShotIncoming = true;
    }
    if (const Gun* gun = board.getGun())
        state.gunPosition = gun->getPosition();
}

void BotPlayer::lookAtHud(const MapBoard& board, BoardState& state) const
{
    UserData* profile = UserData::getInstance();
    // Keeps the savings out of the bot's sight: with 500 gold and savings of 200 it sees 300, and
    // with 150 gold it sees 0.
    state.gold = std::max(0, profile->getGold() - _savings);
    state.hp = board.hp;
    state.maxHp = board.maxHp;
    state.shieldUp = board.absDefence;
    // Without a HUD the skills and props stay not ready, so none of them is chosen.
    const BoardView* hud = UIGlobal::boardView;
    if (!hud)
        return;
    for (int skill = 1; skill <= kSkillCount; ++skill) {
        SkillState& here = state.skills[static_cast<std::size_t>(skill - 1)];
        here.radius = SkillControl::radiusOf(skill);
        here.energyCost = SkillControl::energyCost(skill);
        here.ready = hud->skillButton(skill)->isVisible() && board.energy >= here.energyCost &&
                     !hud->skillControl(skill) && !hud->battleEnded && hud->pauseCount == 0;
    }
    for (int id = 1; id <= kPropCount; ++id) {
        PropState& prop = state.props[static_cast<std::size_t>(id - 1)];
        prop.ready = hud->propButton(id)->isVisible() && hud->isPropReady(id);
        prop.owned = profile->getPropsCnt(id);
        const SysProps* record = Sys::getInstance()->getPropById(id);
        prop.price = record ? record->price : 0;
    }
}

bool BotPlayer::fireSkill(MapBoard& board, const SkillShot& shot)
{
    BoardView* hud = UIGlobal::boardView;
    if (!hud)
        return false;
    // The shot is given in board space, while the button's position and the touch handlers below
    // work in world space.
    const engine::Vec2 at = board.effectLayer->convertToWorldSpace(shot.at);
    const engine::ui::Widget* button = hud->skillButton(shot.skill);
    const engine::Size size = button->getContentSize();
    // A release this close to the button calls the skill off.
    if (at.distance(button->convertToWorldSpace({size.width / 2, size.height / 2})) <= SkillControl::kArmDistance)
        return false;
    // What a finger's drag from the button does: down on it, across the board, up over the enemies.
    hud->onTouchSkill(shot.skill);
    hud->SkillMapMovePos(at);
    hud->releaseSkill(at);
    return true;
}

// Serves both Build and BuySlot, as both start with the same drop of a fort on a cell.
void BotPlayer::build(MapBoard& board, int cell, int fortId)
{
    BoardView* hud = UIGlobal::boardView;
    const MapGrid* grid = board.getGridByIndex(cell);
    if (!hud || !grid)
        return;
    // Where a finger's drag from a fort slot ends.
    if (hud->CreateFrotGun(cell, fortId) || grid->getFort())
        return;
    // The drop did not build. If the newest open window is the offer of one more fort slot, it is
    // confirmed and the cell is not marked as refused. The empty test must come first, since
    // back() needs an element.
    if (auto* offer = PublicPopWin::openWins.empty() ? nullptr : dynamic_cast<PopBuyFortMax*>(PublicPopWin::openWins.back())) {
        offer->confirm();
        return;
    }
    engine::log("sim: cell %d refused fort %d", cell, fortId);
    _refused.insert(cell);
}

void BotPlayer::takeStrongestGun(MapBoard& board)
{
    std::vector<GunSlot> slots;
    for (int id : board.gunSlots) {
        const SysGun* record = id > 0 ? Sys::getInstance()->getGunById(id) : nullptr;
        if (!record || record->atks.empty()) {
            // An empty entry keeps the list in step with board.gunSlots, because the index chosen
            // is compared with gunSlotIndex.
            slots.push_back({});
            continue;
        }
        // Levels count from 1 and the table from 0: with 5 attack values, level 7 is held at 5 and
        // reads index 4. The check above for an empty table keeps the clamp's range valid.
        const int level = std::clamp(UserData::getInstance()->getGunLevel(id), 1, static_cast<int>(record->atks.size()));
        slots.push_back({id, record->freq, record->atks[static_cast<std::size_t>(level - 1)]});
    }
    const int best = chooseGunSlot(slots);
    // Each press moves on to the next filled slot; three presses have seen them all.
    for (int press = 0; best >= 0 && press < MapBoard::kGunSlotCount && board.gunSlotIndex != best; ++press)
        board.setNextGun();
}

void BotPlayer::act(MapBoard& board)
{
    // Returns before the step counter moves, so a pause neither uses up steps nor skips the gun
    // choice of the first one.
    if (_kind == BotKind::None || !board.isStarted() || board.isPaused())
        return;
    if (_steps == 0)
        takeStrongestGun(board);
    // The old count is tested, so moves fall on steps 0, 5, 10 and so on.
    const bool movesNow = _steps++ % kStepsBetweenMoves == 0;
    // The gun, the skills and the props are weighed every step from the enemies and the HUD; the forts
    // are read only when a move is weighed. Routes are kept up to date every step all the same, as the
    // board changes under them.
    refreshRoutes(board);
    BoardState state;
    lookAtEnemies(board, state);
    lookAtHud(board, state);
    if (Gun* gun = board.getGun())
        if (std::optional<engine::Vec2> aim = chooseAim(state))
            gun->turnTo(*aim);
    if (std::optional<int> prop = chooseProp(state))
        if (BoardView* hud = UIGlobal::boardView)
            // The release on the prop's button.
            hud->onTouchProps(*prop);
    if (std::optional<SkillShot> shot = chooseSkill(state))
        fireSkill(board, *shot);
    if (!movesNow)
        return;
    // Completes the state begun above; until here its cells, offers and fort limit are empty, and
    // decide() needs them.
    lookAtForts(board, state);
    const Move move = decide(state);
    // Looked up again from the live board, as the BoardState holds only numbers and no fort to act
    // on.
    Fort* fort = fortAt(board, move.cell);
    switch (move.kind) {
    case Move::Kind::Build:
    case Move::Kind::BuySlot: build(board, move.cell, move.fortId); break;
    case Move::Kind::Upgrade:
        if (fort)
            fort->onTouchUpgrade();
        break;
    case Move::Kind::Sell:
        // What the panel's sell button does.
        if (fort) {
            fort->onTouchSell();
            if (BoardView* hud = UIGlobal::boardView)
                hud->subFortCnt();
        }
        break;
    case Move::Kind::Wait: break;
    }
}

} // namespace sim
