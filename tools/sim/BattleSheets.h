#pragma once

namespace sim {

/// Loads the shared sheets the loading screen brings in before any battle (LoadingScene::sheets()). A
/// sheet the package lacks shows up in the missing-asset report; the battle runs without it.
void loadBattleSheets();

} // namespace sim
