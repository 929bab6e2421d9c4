#include "BattleSheets.h"

#include "engine/content/SpriteFrameCache.h"

#include <string>

namespace sim {

namespace {

constexpr const char* kSheets[] = {
    "res/effect_die_xpl", "fight/fight2",        "fight/fight1",    "fight/slowDown", "main/main1",
    "main/main2",         "pop/poptext1",        "pop/popwin1",     "res/guns1",      "res/fort_2",
    "res/towers1",        "res/enemys1",         "strengthen/strengpng1", "strengthen/uncomp1", "pop/kaisi",
};

} // namespace

std::span<const char* const> battleSheets()
{
    return kSheets;
}

void loadBattleSheets()
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* stem : battleSheets())
        static_cast<void>(frames->addSpriteFramesWithFile(std::string(stem) + ".plist"));
}

} // namespace sim
