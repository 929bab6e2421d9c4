/*
 * Fills the sprite frame cache with the sheets battles share, and tears down the process-wide
 * singletons and caches that a battle uses, so that a later run builds them anew.
 */
#include "ProcessState.h"

#include "SoundMgr.h"
#include "Sys.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <string>

namespace sim {

namespace {

// Path stems without an extension; `loadBattleSheets` appends ".plist" to each.
constexpr const char* kSheets[] = {
    "res/effect_die_xpl", "fight/fight2",        "fight/fight1",    "fight/slowDown", "main/main1",
    "main/main2",         "pop/poptext1",        "pop/popwin1",     "res/guns1",      "res/fort_2",
    "res/towers1",        "res/enemys1",         "strengthen/strengpng1", "strengthen/uncomp1", "pop/kaisi",
};

} // namespace

void loadBattleSheets()
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The result is dropped on purpose, as a sheet that is lacking must not stop the others from
    // loading.
    for (const char* stem : kSheets)
        static_cast<void>(frames->addSpriteFramesWithFile(std::string(stem) + ".plist"));
}

void resetProcessState()
{
    engine::Director::resetInstance();
    engine::AutoreleasePool::getInstance().clear();
    UIGlobal::reset();
    UserData::destroyInstance();
    SoundMgr::destroyInstance();
    Sys::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::AnimationCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::AudioEngine::reset();
    engine::FileUtils::resetInstance();
    // Cleared a second time to release whatever was autoreleased while the objects above were
    // being torn down.
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace sim
