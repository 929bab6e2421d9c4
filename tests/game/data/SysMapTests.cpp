/*
 * Tests how a map file becomes a SysMap, from the bits of one cell up to loading through the
 * package. Most tests compose 32-bit words with mapWords and teamWords, and readWords turns them
 * into bytes and parses them; the last two write files into a TempPackage and go through
 * Sys::getMapInfoById. The layout they rely on is word 0 for the enemy level, words 1 .. 80 for
 * the cells, then records of 13 words for the teams. Maps are autoreleased and stay usable until
 * the fixture clears the pool after the test.
 */
#include "SysMap.h"

#include "DataTestSupport.h"

#include "engine/base/Assert.h"

#include <gtest/gtest.h>

namespace {

// The extra bytes go after the last word, so 1 to 3 of them make a file that ends inside a word.
// The map id is always 42, which lets a test check that it is passed through.
SysMap* readWords(const std::vector<std::int32_t>& words, std::size_t extraBytes = 0)
{
    std::vector<std::uint8_t> bytes = mapBytes(words);
    bytes.resize(bytes.size() + extraBytes, 0xAB);
    return SysMap::createWithData(42, bytes.data(), bytes.size());
}

class SysMapTest : public testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

// One cell word and its expected fields: bit 0 is pass, bit 1 build, bits 2 .. 6 block (0 .. 31)
// and bits 7 .. 8 cover (0 .. 3).
struct CellCase {
    std::uint32_t word;
    bool pass;
    bool build;
    int block;
    int cover;
};

TEST_F(SysMapTest, DecodesCellBitFields)
{
    // The rows set fields alone and together, so a wrong shift or mask shows. In 0x084 bit 2 gives
    // block 1 and bit 7 gives cover 1, while 0x07C fills the five block bits and must leave cover
    // at 0.
    const CellCase cases[] = {
        {0x000, false, false, 0, 0},
        {0x001, true, false, 0, 0},
        {0x002, false, true, 0, 0},
        {0x1FF, true, true, 31, 3},
        {0x084, false, false, 1, 1},
        {0x07C, false, false, 31, 0},
        {0x100, false, false, 0, 2},
        {0x180, false, false, 0, 3},
        {0xFFFFFE00, false, false, 0, 0}, // bits 9 .. 31 carry nothing
        {0xFFFFFFFF, true, true, 31, 3},
        {0x00000203, true, true, 0, 0},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "word 0x" << std::hex << c.word);
        SysMapGrid* grid = SysMapGrid::createWithWord(c.word);
        EXPECT_EQ(grid->pass, c.pass);
        EXPECT_EQ(grid->build, c.build);
        EXPECT_EQ(grid->block, c.block);
        EXPECT_EQ(grid->cover, c.cover);
    }
}

TEST_F(SysMapTest, CellsFollowTheFileInIndexOrder)
{
    std::vector<std::int32_t> words = mapWords(3, 0, {});
    words[1 + 0] = 0x1;   // cell 0
    words[1 + 69] = 0x2;  // cell 69
    words[1 + 79] = 0x84; // cell 79
    SysMap* map = readWords(words);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->id, 42);
    EXPECT_EQ(map->enemyLevel, 3);
    ASSERT_EQ(map->grids.size(), 80u);
    EXPECT_TRUE(map->getGridByIndex(0)->pass);
    EXPECT_TRUE(map->getGridByIndex(69)->build);
    // The neighbour was left at 0, which shows that the mark did not spill over from cell 69.
    EXPECT_FALSE(map->getGridByIndex(68)->build);
    EXPECT_EQ(map->getGridByIndex(79)->block, 1);
    EXPECT_EQ(map->getGridByIndex(79)->cover, 1);
}

TEST_F(SysMapTest, EnemyLevelIsSigned)
{
    SysMap* map = readWords(mapWords(-5, 0, {}));
    ASSERT_NE(map, nullptr);
    // The file holds -5 as 0xFFFFFFFB; read as unsigned it would come out as 4294967291.
    EXPECT_EQ(map->enemyLevel, -5);
}

TEST_F(SysMapTest, GridIndexEightyIsPastTheFileCells)
{
    SysMap* map = readWords(mapWords(1, 1, {}));
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getGridByIndex(79), nullptr);
    EXPECT_EQ(map->getGridByIndex(80), nullptr);
    // An index past the end gives null however far out it is, unlike a negative one, which is an
    // assertion.
    EXPECT_EQ(map->getGridByIndex(1000), nullptr);
}

TEST_F(SysMapTest, NegativeGridIndexIsAnAssertion)
{
    SysMap* map = readWords(mapWords(1, 1, {}));
    ASSERT_NE(map, nullptr);
    // Turns the assertion into an exception that EXPECT_THROW can catch, for the rest of this
    // test.
    engine::ThrowingAsserts asserts;
    EXPECT_THROW((void)map->getGridByIndex(-1), engine::AssertionError);
}

// A file size in whole words plus extra bytes, whether it must load, and how many teams must then
// be in the first wave.
struct SizeCase {
    const char* name;
    std::size_t words;
    std::size_t extraBytes;
    bool loads;
    std::size_t teams;
};

TEST_F(SysMapTest, ShortOddAndPartialFiles)
{
    // The least that loads is 1 + 80 words, or 324 bytes; 80 words and 3 bytes make 323 and give
    // no map. Beyond that a rest shorter than 13 words is ignored: 81 + 13 + 12 words hold one
    // team, and the last 12 words are dropped.
    const SizeCase cases[] = {
        {"empty", 0, 0, false, 0},
        {"80 words", 80, 0, false, 0},
        {"80 words and 3 bytes", 80, 3, false, 0},
        {"exactly 81 words", 81, 0, true, 0},
        {"81 words and 3 trailing bytes", 81, 3, true, 0},
        {"one team and 12 words", 81 + 13 + 12, 0, true, 1},
        {"one team, 12 words and 2 bytes", 81 + 13 + 12, 2, true, 1},
        {"two teams and a trailing byte", 81 + 26, 1, true, 2},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every team word is 0 (wave 0), so every whole record lands in the first wave.
        std::vector<std::int32_t> words(c.words, 0);
        SysMap* map = readWords(words, c.extraBytes);
        ASSERT_EQ(map != nullptr, c.loads);
        if (!map)
            continue;
        EXPECT_EQ(map->grids.size(), 80u);
        // With no team there is no wave either, so at(0) may be asked for only when the list is
        // not empty.
        std::size_t teams = map->waves.empty() ? 0 : map->waves.at(0)->teams.size();
        EXPECT_EQ(teams, c.teams);
        EXPECT_LE(map->waves.size(), 1u);
    }
}

TEST_F(SysMapTest, TeamRecordHoldsThirteenWords)
{
    // The values in the record differ, so swapped fields or shifted ids would show. The wave has
    // to be 0, as a file without a wave 0 loads no teams.
    SysMap* map = readWords(mapWords(1, 1, {teamWords(0, 30, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->waves.size(), 1u);
    const SysEnemyTeam* team = map->waves.at(0)->teams.at(0);
    EXPECT_EQ(team->wave, 0);
    EXPECT_EQ(team->delay, 30);
    EXPECT_EQ(team->lane, 3);
    EXPECT_EQ(team->enemyIds, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

/// Waves as (team delay) lists, so one comparison shows grouping and order.
std::vector<std::vector<int>> delaysByWave(const SysMap& map)
{
    std::vector<std::vector<int>> waves;
    for (const SysEnemyWave* wave : map.waves) {
        waves.emplace_back();
        for (const SysEnemyTeam* team : wave->teams)
            waves.back().push_back(team->delay);
    }
    return waves;
}

struct GroupingCase {
    const char* name;
    std::vector<int> teamWaves; // the team's delay is its position in the file
    std::vector<std::vector<int>> expected;
};

// Waves are gathered from 0 upwards until a number has no team, and teams keep file order within a
// wave. For 0, 1, 3, 4, 1 wave 0 gets team 0 and wave 1 gets teams 1 and 4; wave 2 is empty, so
// teams 2 and 3 are left out.
TEST_F(SysMapTest, GroupsTeamsIntoContiguousWaves)
{
    const GroupingCase cases[] = {
        {"no teams", {}, {}},
        {"gap after wave 0", {0, 0, 2}, {{0, 1}}},
        {"interleaved keeps file order", {1, 0, 1, 0}, {{1, 3}, {0, 2}}},
        {"no wave 0", {1, 2}, {}},
        {"negative wave numbers are never loaded", {0, -1, 1}, {{0}, {2}}},
        {"teams after a gap are dropped", {0, 1, 3, 4, 1}, {{0}, {1, 4}}},
        {"descending", {2, 1, 0}, {{2}, {1}, {0}}},
    };
    for (const GroupingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::int32_t>> teams;
        for (std::size_t i = 0; i < c.teamWaves.size(); ++i)
            teams.push_back(teamWords(c.teamWaves[i], static_cast<int>(i), 2, {1}));
        SysMap* map = readWords(mapWords(1, 1, teams));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(delaysByWave(*map), c.expected);
    }
}

TEST_F(SysMapTest, ReadsAFreshMapFromThePackageEachTime)
{
    TempPackage package;
    package.writeBytes("data/map_21.dat", mapBytes(mapWords(2, 3, {teamWords(0, 5, 1, {1})})));
    SysMap* first = Sys::getMapInfoById(21);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 21);
    EXPECT_EQ(first->enemyLevel, 2);
    first->waves.at(0)->teams.at(0)->delay = -1; // the battle clock counts down in place
    SysMap* second = Sys::getMapInfoById(21);
    ASSERT_NE(second, nullptr);
    // The pool is not cleared between the two loads, so the second map cannot have taken over the
    // address of a freed first one.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->waves.at(0)->teams.at(0)->delay, 5);
}

TEST_F(SysMapTest, MissingOrTooShortPackageFileGivesNoMap)
{
    TempPackage package;
    // No file was written for map 11. The file for map 12 below has 80 words, one short of the 81
    // needed.
    EXPECT_EQ(Sys::getMapInfoById(11), nullptr);
    package.writeBytes("data/map_12.dat", mapBytes(std::vector<std::int32_t>(80, 1)));
    EXPECT_EQ(Sys::getMapInfoById(12), nullptr);
}

} // namespace
