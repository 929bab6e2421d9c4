#pragma once

#include "Bot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

class Enemy;
class MapBoard;

namespace sim {

/// Plays a running battle the way a player can: builds equipped forts on free cells through the HUD's
/// build (the call a finger's drag from a fort slot ends in), buys a fort slot through the fort-limit
/// window when the gold pays for it and a fort, upgrades and sells as the fort panel does, aims the
/// gun, drags a lit skill onto a crowd of enemies, and presses the repair when the base is low and the
/// shield when a boss's shot is coming, as the HUD's buttons do.
class BotPlayer {
public:
    /// `savings`: gold of the profile the bot never spends (it sees only the gold above it).
    BotPlayer(BotKind kind, MapBoard& board, int savings = 0);

    /// One look at the board, made every battle step (0.1 s): the gun is aimed and skills and props
    /// are considered every step, forts every half second.
    void act(MapBoard& board);

    /// What the bot sees of the board right now.
    BoardState look(MapBoard& board);

private:
    /// Routes, offers, cells and the fort limit.
    void lookAtForts(const MapBoard& board, BoardState& state) const;
    /// Where the live enemies (those out of cover, boss shots) and the gun are.
    void lookAtEnemies(const MapBoard& board, BoardState& state);
    /// Whether an enemy of this dynamic type is a boss's shot; asked once per type, as telling it
    /// apart by its class at every step was a tenth of the bot's time.
    bool isBossShot(const Enemy& enemy);

    struct Entry {
        int cell;
        int column;
        int row;
    };

    void refreshRoutes(MapBoard& board);
    /// Switches, as the HUD's change-gun button does, to the strongest equipped gun.
    void takeStrongestGun(MapBoard& board);
    void build(MapBoard& board, int cell, int fortId);
    /// What the player sees of the base, the gold and the HUD's skill and prop buttons.
    void lookAtHud(const MapBoard& board, BoardState& state) const;
    /// Drags the skill from its button to the shot's point; false when the point is too near the button.
    bool fireSkill(MapBoard& board, const SkillShot& shot);

    BotKind _kind;
    int _savings = 0;
    int _steps = 0;
    std::vector<FortOffer> _offers;
    std::vector<Entry> _entries;
    std::vector<std::vector<int>> _routes;
    /// The weights of `_routes`, made again with them.
    std::shared_ptr<const RouteWeights> _routeWeights;
    /// The forts the routes were found with (cell * 16 + type), to notice when to find them again.
    std::vector<int> _routeForts{-1};
    /// The forts standing now, read into the same buffer whenever a fort has come or gone.
    std::vector<int> _fortsNow;
    /// MapGrid::fortChanges() when the forts were last read; none before the first read.
    std::optional<std::uint64_t> _fortChangesRead;
    /// Each enemy type seen so far and whether it is a boss's shot.
    std::vector<std::pair<const std::type_info*, bool>> _bossShotTypes;
    /// Cells where a build was refused although they looked free; never tried again.
    std::set<int> _refused;
};

} // namespace sim
