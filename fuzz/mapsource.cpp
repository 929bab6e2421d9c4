// Any text given to the map source compiler is refused with "NAME:LINE: message" errors and no words,
// or compiled into a file the game reads back as written: the level, every cell, and every team in
// its wave, in the order of the source.
#include "MapSource.h"
#include "SysMap.h"

#include "engine/base/AutoreleasePool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kName = "fuzz.map";

// Each error must start with the nine characters "fuzz.map:" and hold ": " from index 9 on, so
// "fuzz.map:12: bad" passes on the ": " at index 11. What stands between is not checked to be a
// number.
bool errorsNamed(const std::vector<std::string>& errors)
{
    for (const std::string& error : errors) {
        const std::string_view text = error;
        if (text.substr(0, kName.size() + 1) != std::string(kName) + ":" ||
            text.find(": ", kName.size() + 1) == std::string_view::npos)
            return false;
    }
    return true;
}

// The level is words[0], so cell i is words[1 + i]. Bit 0 is pass, bit 1 build, bits 2 to 6 block
// and bits 7 to 8 cover: 141 means pass, no build, block 3, cover 1.
bool cellsMatch(const SysMap& map, const std::vector<std::int32_t>& words)
{
    for (int i = 0; i < SysMap::kGridCount; ++i) {
        const SysMapGrid* grid = map.getGridByIndex(i);
        const std::int32_t word = words[static_cast<std::size_t>(1 + i)];
        if (!grid || grid->pass != ((word & 1) != 0) || grid->build != ((word & 2) != 0) ||
            grid->block != ((word >> 2) & 31) || grid->cover != ((word >> 7) & 3))
            return false;
    }
    return true;
}

bool teamsMatch(const SysMap& map, const std::vector<std::int32_t>& words)
{
    // One cursor runs on through all waves, so the teams must come in the order of the words.
    std::size_t at = SysMap::kHeaderWords;
    for (const SysEnemyWave* wave : map.waves)
        for (const SysEnemyTeam* team : wave->teams) {
            // The size test comes first so that a map with surplus teams cannot cause reads past
            // the words.
            if (at + SysEnemyTeam::kWordCount > words.size() || team->wave != words[at] ||
                team->delay != words[at + 1] || team->lane != words[at + 2])
                return false;
            for (std::size_t i = 0; i < SysEnemyTeam::kIdCount; ++i)
                if (team->enemyIds[i] != words[at + 3 + i])
                    return false;
            at += SysEnemyTeam::kWordCount;
        }
    // Words left over mean that the map lost a team.
    return at == words.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MapCompileResult result = compileMapSource(text, kName);
    if (!result.ok()) {
        if (!result.words.empty() || !errorsNamed(result.errors))
            __builtin_trap();
        return 0;
    }
    const std::vector<std::int32_t>& words = result.words;
    // The minimum size is tested first because the unsigned subtraction would wrap on a shorter
    // list.
    if (words.size() < SysMap::kHeaderWords || (words.size() - SysMap::kHeaderWords) % SysEnemyTeam::kWordCount != 0 ||
        words[0] < 1)
        __builtin_trap();
    const std::string bytes = encodeMapWords(words);
    const SysMap* map = SysMap::createWithData(1, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!map || map->enemyLevel != words[0] || map->waves.empty() || !cellsMatch(*map, words) || !teamsMatch(*map, words))
        __builtin_trap();
    // The map is not used past here; draining the pool keeps autoreleased objects from piling up
    // over many inputs.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
