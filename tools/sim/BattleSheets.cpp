/*
 * Loads each sheet the loading screen lists into the shared sprite frame cache.
 */
#include "BattleSheets.h"

#include "LoadingScene.h"

#include "engine/content/SpriteFrameCache.h"

#include <string>

namespace sim {

void loadBattleSheets()
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The result is dropped, so one failed sheet doesn't stop the rest.
    for (const LoadingScene::Sheet& sheet : LoadingScene::sheets())
        static_cast<void>(frames->addSpriteFramesWithFile(std::string(sheet.stem) + ".plist"));
}

} // namespace sim
