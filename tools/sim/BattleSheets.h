#pragma once

#include <span>

namespace sim {

/// The shared sheets the loading screen brings in, as stems: "main/main1" is main/main1.plist and the
/// picture it names.
std::span<const char* const> battleSheets();

/// Loads the shared sheets the loading screen brings in before any battle. A sheet the package lacks
/// shows up in the missing-asset report; the battle runs without it.
void loadBattleSheets();

} // namespace sim
