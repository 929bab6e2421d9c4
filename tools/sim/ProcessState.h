#pragma once

namespace sim {

/// Loads the shared sheets the loading screen brings in before any battle. A sheet the package lacks
/// shows up in the missing-asset report; the battle runs without it.
void loadBattleSheets();

/// Lets go of every process-wide game and engine object, so what follows starts as a fresh process
/// would (the simulator between battles, a run before it counts what is left alive).
void resetProcessState();

} // namespace sim
