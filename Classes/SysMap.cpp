/*
 * Turns the raw words of a map file into cells and waves. createWithData first decodes the header
 * and the cell table, then collects the team records in file order, and groupIntoWaves finally
 * sorts them into waves. The raw bytes are not kept after loading.
 */
#include "SysMap.h"

#include "engine/base/Assert.h"

#include <map>
#include <vector>

namespace {

// Assembling the word byte by byte keeps the result independent of the host's byte order and of
// the data's alignment.
std::int32_t wordAt(const std::uint8_t* data, std::size_t index)
{
    const std::uint8_t* p = data + index * 4;
    std::uint32_t word = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(word);
}

} // namespace

SysMap* SysMap::create()
{
    auto* map = new SysMap();
    map->autorelease();
    return map;
}

SysMap* SysMap::createWithData(int id, const std::uint8_t* data, std::size_t size)
{
    const std::size_t wordCount = size / 4;
    if (wordCount < kHeaderWords)
        return nullptr;

    SysMap* map = create();
    map->id = id;
    map->enemyLevel = wordAt(data, 0);
    for (std::size_t i = 1; i < kHeaderWords; ++i)
        map->grids.pushBack(SysMapGrid::createWithWord(static_cast<std::uint32_t>(wordAt(data, i))));

    engine::Vector<SysEnemyTeam*> teams;
    std::int32_t record[SysEnemyTeam::kWordCount];
    // Only whole records are read. With 98 words, the team at word 81 fits (81 + 13 = 94), but the
    // next would end at 107, so the last 4 words are ignored.
    for (std::size_t at = kHeaderWords; at + SysEnemyTeam::kWordCount <= wordCount; at += SysEnemyTeam::kWordCount) {
        for (std::size_t k = 0; k < SysEnemyTeam::kWordCount; ++k)
            record[k] = wordAt(data, at + k);
        teams.pushBack(SysEnemyTeam::createWithWords(record));
    }
    map->groupIntoWaves(teams);
    return map;
}

void SysMap::groupIntoWaves(const engine::Vector<SysEnemyTeam*>& teams)
{
    // Same result as scanning the list once per wave number, without the quadratic cost on big files.
    std::map<int, std::vector<SysEnemyTeam*>> byWave;
    for (SysEnemyTeam* team : teams)
        byWave[team->wave].push_back(team);
    // Stops at the first gap: teams numbered 0, 1 and 3 give two waves, and the team of wave 3 is
    // dropped.
    for (int w = 0;; ++w) {
        auto found = byWave.find(w);
        if (found == byWave.end())
            return;
        SysEnemyWave* wave = SysEnemyWave::create();
        for (SysEnemyTeam* team : found->second)
            wave->teams.pushBack(team);
        waves.pushBack(wave);
    }
}

SysMapGrid* SysMap::getGridByIndex(int index) const
{
    ENGINE_ASSERT(index >= 0, "index out of range");
    if (static_cast<std::size_t>(index) >= grids.size())
        return nullptr;
    return grids.at(static_cast<std::size_t>(index));
}
