/*
 * Checks the built data package against the rules that the campaign, the guide and the player's
 * progress depend on. The fixture resets the process, points FileUtils at the package, and the
 * tests read records through Sys, SysEnemy or the fixture's map(). The free functions turn a map
 * into something to compare: a matching id in a wave, the hit points released, the ids that reach
 * the board. Maps come from the autorelease pool, so several tests that walk many of them clear it
 * after each one and carry over plain numbers or sets of ids.
 */
#include "../GameProcessReset.h"

#include "EnemyTransport.h"
#include "EnemyTypes.h"
#include "Sys.h"
#include "SysEnemy.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// Every id the enemy factory makes.
const std::vector<int>& factoryIds()
{
    // Built once from the factory's own rows, so an enemy added there is checked by
    // TablesLoadInFull with no change here.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const EnemyTypes::Row& row : EnemyTypes::kRows)
            all.push_back(row.id);
        return all;
    }();
    return ids;
}
// Ids whose cargo idsOnTheBoard looks up. Each of them is in kUncounted as well, so a transport
// must pay nothing and adds no hit points to a stage.
const std::set<int> kTransports{16, 17, 31, 32, 33, 34, 35, 36, 37, 41, 42};
// Ids that must pay no gold, may not be the type of an achievement and are left out of
// laneHitPoints. Bosses 21 .. 30 and airships 18 and 19 are not in it, so they count as real
// opponents.
const std::set<int> kUncounted{16, 17, 20, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};
bool isBoss(int id) { return id >= 21 && id <= 30; }

/// Stages per scene: 2, 6, then 8 (ids scene x 10 + stage, 11 .. 108).
int stagesOf(int scene) { return scene == 1 ? 2 : scene == 2 ? 6 : 8; }
const std::vector<int>& shippedMaps()
{
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (int scene = 1; scene <= 10; ++scene)
            for (int stage = 1; stage <= stagesOf(scene); ++stage)
                all.push_back(scene * 10 + stage);
        return all;
    }();
    return ids;
}
// Splits the id back into scene and stage: 108 gives stage 8 of scene 10, and stagesOf(10) is 8,
// so it is a last stage; 21 gives stage 1 of 6 and is not. This holds while no scene has more than
// 9 stages.
bool isLastStage(int mapId) { return mapId % 10 == stagesOf(mapId / 10); }

class ShippedDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Looks for one table and one map before anything else, so an unbuilt package stops the
        // test here with a single message instead of a row of failed lookups.
        const std::filesystem::path data = std::filesystem::path(IRONHOLD_PACKAGE_DIR) / "data";
        ASSERT_TRUE(std::filesystem::exists(data / "gun_1.xml") && std::filesystem::exists(data / "map_11.dat"))
            << "the package is not built in " << IRONHOLD_PACKAGE_DIR << ": build the 'package' target first";
        // The reset comes before the root is set, so nothing an earlier test loaded from another
        // folder answers for the package.
        resetGameProcess();
        engine::FileUtils::getInstance()->setPackageRoot(IRONHOLD_PACKAGE_DIR);
        _asserts = std::make_unique<engine::ThrowingAsserts>();
    }
    void TearDown() override
    {
        // Goes before the reset, so the reset no longer runs under the throwing handler. The
        // pointer is null here when SetUp stopped early, which reset() allows.
        _asserts.reset();
        resetGameProcess();
    }

    // Records a failure and still returns null, because a fatal ASSERT needs a function that
    // returns void. Callers therefore test the pointer again before they use it.
    SysMap* map(int id)
    {
        SysMap* found = Sys::getMapInfoById(id);
        EXPECT_NE(found, nullptr) << "map " << id;
        return found;
    }

private:
    std::unique_ptr<engine::ThrowingAsserts> _asserts;
};

TEST_F(ShippedDataTest, TablesLoadInFull)
{
    Sys* sys = Sys::getInstance();
    // The gun, fort and achievement loops further down run up to these maxima, so a table that
    // came up short would make them check less without failing.
    EXPECT_EQ(sys->getMaxGunsId(), 6);
    EXPECT_EQ(sys->getMaxFortsId(), FortTypes::kCount);
    EXPECT_EQ(sys->getMaxAbilitysId(), 5);
    EXPECT_EQ(sys->getMaxCupsId(), 51);
    EXPECT_EQ(sys->getMaxPropsId(), 4);
    for (int id : factoryIds()) {
        SCOPED_TRACE(testing::Message() << "enemy " << id);
        SysEnemy* enemy = SysEnemy::create(id);
        // Entry moves last 75 / speed seconds and shots come every 60 / freq seconds.
        EXPECT_GT(enemy->speed, 0);
        EXPECT_GT(enemy->freq, 0);
        EXPECT_GT(enemy->hp, 0);
        // Compares two truth values, so it fails both for a real opponent without gold and for an
        // uncounted id that pays.
        EXPECT_EQ(enemy->gold > 0, !kUncounted.count(id)) << "only real opponents pay";
    }
    for (int id : {20, 39, 40})
        EXPECT_GT(SysEnemy::create(id)->atk, 0) << "boss bullet " << id << " must hurt the base";
}

TEST_F(ShippedDataTest, NewPlayerCanAffordTheFirstFort)
{
    Sys* sys = Sys::getInstance();
    EXPECT_EQ(sys->getGunById(1)->unlockStar, 0);
    EXPECT_EQ(sys->getFortById(1)->unlockStar, 0);
    // The 100 is written out here rather than read from a profile, so a different starting purse
    // needs this limit changed too.
    EXPECT_LE(sys->getFortById(1)->cost1, 100) << "a new player starts with 100 gold";
}

TEST_F(ShippedDataTest, LevelsCostMoreAndHitHarder)
{
    Sys* sys = Sys::getInstance();
    for (int id = 1; id <= sys->getMaxGunsId(); ++id) {
        SCOPED_TRACE(testing::Message() << "gun " << id);
        const SysGun* gun = sys->getGunById(id);
        // is_sorted gives false when comp(next, previous) holds. With less_equal that includes
        // equal neighbours, so each level must be strictly above the one before: 10, 20, 30 passes
        // and 10, 20, 20 fails.
        EXPECT_TRUE(std::is_sorted(gun->atks.begin(), gun->atks.end(), std::less_equal<>()));
        EXPECT_TRUE(std::is_sorted(gun->costs.begin(), gun->costs.end(), std::less_equal<>()));
        if (id > 1) {
            EXPECT_GT(gun->unlockStar, sys->getGunById(id - 1)->unlockStar);
        }
        for (float bar : gun->powerBar)
            EXPECT_LE(bar, 100.0f);
    }
    for (int id = 1; id <= sys->getMaxFortsId(); ++id) {
        SCOPED_TRACE(testing::Message() << "fort " << id);
        const SysFort* fort = sys->getFortById(id);
        // Unlike a gun, a fort may keep the same attack from one level to the next; its cost has
        // to rise each time.
        EXPECT_LE(fort->atk1, fort->atk2);
        EXPECT_LE(fort->atk2, fort->atk3);
        EXPECT_LT(fort->cost1, fort->cost2);
        EXPECT_LT(fort->cost2, fort->cost3);
        EXPECT_GT(fort->freq, 0);
        if (id > 1) {
            EXPECT_GT(fort->unlockStar, sys->getFortById(id - 1)->unlockStar);
        }
    }
    // The frost fort's attack is the slow in percent; 100 or more would stop or reverse enemies.
    EXPECT_LT(sys->getFortById(4)->atk3, 100);
}

TEST_F(ShippedDataTest, SkillsFitTheEnergyBar)
{
    Sys* sys = Sys::getInstance();
    int cheapest = 100;
    for (int id = 1; id <= 3; ++id) {
        const SysAbility* skill = sys->getAbilityById(id);
        EXPECT_GT(skill->needEnergy, 0);
        EXPECT_LE(skill->needEnergy, 100) << "energy never exceeds 100";
        cheapest = std::min(cheapest, skill->needEnergy);
    }
    EXPECT_LE(cheapest, 61) << "the top-up of stage 2-2 must be enough to try a skill";
}

TEST_F(ShippedDataTest, AchievementsFormGrowingChainsOfCountedKills)
{
    Sys* sys = Sys::getInstance();
    // Types whose run of ids has ended. With types 2, 2, 5, 2 the third achievement puts 2 in the
    // set, and the fourth then fails because its type is already there.
    std::set<int> finishedTypes;
    for (int id = 1; id <= sys->getMaxCupsId(); ++id) {
        SCOPED_TRACE(testing::Message() << "achievement " << id);
        const SysCup* cup = sys->getCupById(id);
        EXPECT_GE(cup->type, 1);
        EXPECT_LE(cup->type, 21) << "the profile keeps 21 kill counters";
        EXPECT_FALSE(kUncounted.count(cup->type)) << "kills of type " << cup->type << " are never counted";
        EXPECT_GT(cup->kills, 0);
        EXPECT_GT(cup->award, 0);
        // For id 1 this asks for id 0, so the result is tested for null before each use.
        const SysCup* previous = sys->getCupById(id - 1);
        if (previous && previous->type == cup->type) {
            EXPECT_GT(cup->kills, previous->kills);
            EXPECT_GE(cup->award, previous->award);
        } else {
            // A type's chain is one run of ids; a second run would never be tracked.
            EXPECT_FALSE(finishedTypes.count(cup->type)) << "type " << cup->type << " starts a second chain";
        }
        if (previous && previous->type != cup->type)
            finishedTypes.insert(previous->type);
    }
}

TEST_F(ShippedDataTest, EveryStageHasAMap)
{
    // 2 + 6 + 8 scenes of 8 stages = 72. This guards the list itself, since the tests that loop
    // over it would pass on an empty one.
    ASSERT_EQ(shippedMaps().size(), 72u);
    for (int id : shippedMaps()) {
        SCOPED_TRACE(testing::Message() << "map " << id);
        SysMap* stage = map(id);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->id, id);
        EXPECT_GE(stage->enemyLevel, 1);
        EXPECT_EQ(stage->grids.size(), 80u);
        EXPECT_GE(stage->waves.size(), 3u);
        // Frees the map before the next one loads; stage and everything reached through it must
        // not be used after this.
        engine::AutoreleasePool::getInstance().clear();
    }
}

// Zero marks an empty slot and is skipped, so the matcher never sees it. Only ids listed in the
// teams are tested, not what a transport among them carries.
bool holdsId(const SysEnemyWave& wave, const std::function<bool(int)>& match)
{
    for (const SysEnemyTeam* team : wave.teams)
        for (int id : team->enemyIds)
            if (id && match(id))
                return true;
    return false;
}

TEST_F(ShippedDataTest, BossesComeOnlyInTheLastWaveOfAScenesLastStage)
{
    for (int id : shippedMaps()) {
        SCOPED_TRACE(testing::Message() << "map " << id);
        SysMap* stage = map(id);
        ASSERT_NE(stage, nullptr);
        const bool lastStage = isLastStage(id);
        for (std::size_t w = 0; w < stage->waves.size(); ++w) {
            const bool lastWave = w + 1 == stage->waves.size();
            // An equality, so it works both ways: a boss anywhere else fails, and so does a last
            // stage whose final wave has none.
            EXPECT_EQ(holdsId(*stage->waves.at(w), isBoss), lastStage && lastWave) << "wave " << w;
        }
    }
}

// The build bit alone is not enough, as it can be set together with an obstacle: the word 0x1FF
// decodes to build with block 31 and cover 3.
bool cellFree(const SysMapGrid* grid) { return grid->build && grid->block == 0 && grid->cover == 0; }

TEST_F(ShippedDataTest, FirstStageSuitsTheGuide)
{
    SysMap* stage = map(11);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(cellFree(stage->getGridByIndex(69))) << "the guide builds the first fort on cell 69";
    ASSERT_GE(stage->waves.size(), 2u) << "the guide's second half runs in the second wave";
    // The power crate comes from a transport crossing during the first wave, while the guide runs.
    EXPECT_TRUE(holdsId(*stage->waves.at(0), [](int id) { return id == 41; }));
    // The range 12 .. 30 also shuts out transports 16 and 17, while transport 41, required above,
    // lies outside it.
    for (std::size_t w = 0; w < stage->waves.size(); ++w)
        EXPECT_FALSE(holdsId(*stage->waves.at(w), [](int id) { return id >= 12 && id <= 30; }))
            << "no aircraft or boss in the first stage, wave " << w;
}

TEST_F(ShippedDataTest, SceneTwoOpeningSuitsThePreparedFort)
{
    SysMap* stage = map(21);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(cellFree(stage->getGridByIndex(66))) << "a heat fort is set on cell 66";
    EXPECT_TRUE(cellFree(stage->getGridByIndex(69))) << "the guide points at cell 69";
    // At most one of the two cells may be passable; the check fails when both are.
    EXPECT_FALSE(stage->getGridByIndex(66)->pass && stage->getGridByIndex(69)->pass)
        << "the prepared forts must not close the road";
}

TEST_F(ShippedDataTest, StageTwoTwoHasASecondWaveForTheEnergyTopUp)
{
    SysMap* stage = map(22);
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->waves.size(), 2u);
    // Counts filled slots over all teams in the window, so two teams of three do as well as one of
    // six. Delays are in tenths of a second: over 30 is after the top-up at 3 s, and 100 is 10 s
    // into the wave.
    std::size_t early = 0;
    for (const SysEnemyTeam* team : stage->waves.at(1)->teams)
        if (team->delay > 30 && team->delay <= 100)
            for (int id : team->enemyIds)
                early += id != 0;
    EXPECT_GE(early, 6u) << "a pack soon after the top-up, 3 s into the second wave, to try a skill on";
}

/// Hit points of the enemies a stage releases from its lanes, scaled by its enemy level (transport
/// cargo and boss parts aside).
long laneHitPoints(const SysMap& stage)
{
    // A lane 2 team counts with its first 8 slots, a team of any other lane with all 10. Each
    // enemy is scaled and cut to a whole number before it is added, so 75 hit points at scale 1.5
    // add 112, not 112.5.
    long total = 0;
    // Each level above 1 adds a tenth: level 1 gives 1.0 and level 6 gives 1.5.
    const float scale = 1.0f + static_cast<float>(stage.enemyLevel - 1) / 10.0f;
    for (const SysEnemyWave* wave : stage.waves)
        for (const SysEnemyTeam* team : wave->teams)
            for (std::size_t k = 0; k < (team->lane == 2 ? 8u : 10u); ++k)
                if (int id = team->enemyIds[k]; id && !kUncounted.count(id))
                    total += static_cast<long>(static_cast<float>(SysEnemy::create(id)->hp) * scale);
    return total;
}

TEST_F(ShippedDataTest, StagesGrowHarderWithinEachScene)
{
    for (const std::vector<int>& scene : {std::vector<int>{11, 12}, std::vector<int>{21, 22, 23, 24, 25, 26}}) {
        // Starts again for each scene, so stage 21 may be easier than stage 12, but a scene's
        // first stage must still release something.
        long previous = 0;
        for (int id : scene) {
            SysMap* stage = map(id);
            ASSERT_NE(stage, nullptr);
            const long hitPoints = laneHitPoints(*stage);
            EXPECT_GT(hitPoints, previous) << "map " << id;
            previous = hitPoints;
            engine::AutoreleasePool::getInstance().clear();
        }
    }
}

/// Every enemy id a stage brings onto the board: those its teams release, what its transports carry,
/// and the shots of its bosses (rockets and shells) and airships (rockets).
std::set<int> idsOnTheBoard(const SysMap& stage)
{
    std::set<int> ids;
    for (const SysEnemyWave* wave : stage.waves)
        for (const SysEnemyTeam* team : wave->teams)
            for (int id : team->enemyIds) {
                if (!id)
                    continue;
                ids.insert(id);
                // Cargo is followed one level deep: a carried id is added, but its own cargo or
                // shots are not. A 0 in the cargo list is an empty place.
                if (kTransports.count(id))
                    for (int cargo : EnemyTransport::cargoOf(id))
                        if (cargo)
                            ids.insert(cargo);
                if (isBoss(id))
                    ids.insert({20, 39});
                if (id == 18 || id == 19)
                    ids.insert(40);
            }
    return ids;
}

TEST_F(ShippedDataTest, EveryEnemyKindComesInTheCampaign)
{
    std::set<int> seen;
    for (int id : shippedMaps()) {
        SysMap* stage = map(id);
        ASSERT_NE(stage, nullptr);
        const std::set<int> here = idsOnTheBoard(*stage);
        seen.insert(here.begin(), here.end());
        engine::AutoreleasePool::getInstance().clear();
    }
    // Walks the enemy records by number and ends at the first missing file, so the numbering must
    // have no gaps. A shot with a record of its own is expected too, which is why idsOnTheBoard
    // adds 20, 39 and 40.
    for (int id = 1; std::filesystem::exists(std::filesystem::path(IRONHOLD_PACKAGE_DIR) / "data" /
                                             ("enemy_" + std::to_string(id) + ".xml"));
         ++id)
        EXPECT_EQ(seen.count(id), 1u) << "enemy " << id << " never comes";
}

TEST_F(ShippedDataTest, EachSceneEndsWithAStrongerBossThanTheSceneBefore)
{
    // Parts of each boss class (bosses 1 .. 5, plain and elite ids alike), each with the record's hit points.
    const std::map<int, int> partsOfClass = {{1, 3}, {2, 3}, {3, 5}, {4, 5}, {5, 6}};
    std::set<int> classes;
    // Kept across all ten scenes, so each boss is measured against the one of the scene before.
    double previous = 0;
    for (int scene = 1; scene <= 10; ++scene) {
        SCOPED_TRACE(testing::Message() << "scene " << scene);
        SysMap* stage = map(scene * 10 + stagesOf(scene));
        ASSERT_NE(stage, nullptr);
        int boss = 0;
        for (int id : idsOnTheBoard(*stage))
            if (isBoss(id)) {
                EXPECT_EQ(boss, 0) << "one boss a stage";
                boss = id;
            }
        // Has to stop the test: with boss 0 the class below would be -9, which partsOfClass does
        // not hold.
        ASSERT_NE(boss, 0);
        // Two neighbouring ids share a class through the integer division: 21 and 22 give 1, 25
        // and 26 give 3, 29 and 30 give 5.
        const int bossClass = (boss - 21) / 2 + 1;
        classes.insert(bossClass);
        const float scale = 1.0f + static_cast<float>(stage->enemyLevel - 1) / 10.0f;
        // A class 3 boss with 1000 hit points in its record at level 6 counts as 5 x 1000 x 1.5 =
        // 7500.
        const double hitPoints = partsOfClass.at(bossClass) * static_cast<double>(SysEnemy::create(boss)->hp) * scale;
        EXPECT_GT(hitPoints, previous) << "boss " << boss << " at level " << stage->enemyLevel;
        previous = hitPoints;
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(classes.size(), 5u) << "every boss is used";
}

} // namespace
