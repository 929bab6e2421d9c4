/*
 * Checks how the game's fixed data is loaded from a package of plist files and looked up through
 * the Sys singleton, with enemy records created separately by id. Each test starts with a freshly
 * written set of files, and the first getInstance() call of a test turns them into records. A test
 * that alters or deletes a file therefore does so before that call. Failed loads are observed by
 * turning engine assertions into exceptions and capturing the log.
 */
#include "Sys.h"
#include "SysEnemy.h"

#include "DataTestSupport.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class SysTablesTest : public testing::Test {
protected:
    void SetUp() override { _package.writeTables(); }

    TempPackage _package;
};

TEST_F(SysTablesTest, LookupsByIdAreOneBasedAndNullOutsideTheTables)
{
    Sys* sys = Sys::getInstance();
    // The getters return different record types; wrapping each in a function that returns the
    // common base Ref lets one loop check the same id rules for every table.
    struct Table {
        const char* name;
        int size;
        int maxId;
        std::function<engine::Ref*(int)> lookup;
    };
    const Table tables[] = {
        {"guns", 6, sys->getMaxGunsId(), [sys](int id) { return sys->getGunById(id); }},
        {"forts", Sys::kFortCount, sys->getMaxFortsId(), [sys](int id) { return sys->getFortById(id); }},
        {"abilities", 5, sys->getMaxAbilitysId(), [sys](int id) { return sys->getAbilityById(id); }},
        {"cups", 51, sys->getMaxCupsId(), [sys](int id) { return sys->getCupById(id); }},
        {"props", 4, sys->getMaxPropsId(), [sys](int id) { return sys->getPropById(id); }},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        // Ids run from 1 to the table size, so the highest id equals the count. With 6 guns, ids 1
        // and 6 must give a record while 0, -1 and 7 give null.
        EXPECT_EQ(table.maxId, table.size);
        EXPECT_EQ(table.lookup(0), nullptr);
        EXPECT_EQ(table.lookup(-1), nullptr);
        EXPECT_EQ(table.lookup(table.size + 1), nullptr);
        EXPECT_NE(table.lookup(1), nullptr);
        EXPECT_NE(table.lookup(table.size), nullptr);
    }
    // The expected numbers are built from the id, such as 100 * id + level for attack, so gun 6 at
    // level 5 has 605. Reading the last record of a table catches a lookup that is off by one.
    EXPECT_EQ(sys->getGunById(6)->id, 6);
    EXPECT_EQ(sys->getGunById(6)->atk5, 605);
    EXPECT_EQ(sys->getFortById(8)->bugcost, 8000);
    EXPECT_EQ(sys->getCupById(51)->kills, 510);
    EXPECT_EQ(sys->getPropById(4)->id, 4);
}

TEST_F(SysTablesTest, GunRecordKeepsLevelsAsFieldsAndLists)
{
    // Level values are kept twice, as numbered fields and as a list in level order, and the two
    // must agree. Index 0 is level 1: gun 2 has atks[0] == atk1 == 201.
    const SysGun* gun = Sys::getInstance()->getGunById(2);
    EXPECT_EQ(gun->freq, 62);
    EXPECT_EQ(gun->unlockStar, 4);
    EXPECT_EQ(gun->xplRaduis, 20);
    EXPECT_EQ(gun->atks, (std::vector<int>{201, 202, 203, 204, 205}));
    EXPECT_EQ(gun->costs, (std::vector<int>{2001, 2002, 2003, 2004, 2005}));
    EXPECT_EQ((std::vector<int>{gun->atk1, gun->atk2, gun->atk3, gun->atk4, gun->atk5}), gun->atks);
    EXPECT_EQ((std::vector<int>{gun->cost1, gun->cost2, gun->cost3, gun->cost4, gun->cost5}), gun->costs);
    const SysFort* fort = Sys::getInstance()->getFortById(3);
    EXPECT_EQ(fort->costs, (std::vector<int>{3001, 3002, 3003}));
    EXPECT_EQ(fort->atk3, 303);
    EXPECT_EQ(fort->raduis, 103);
}

TEST_F(SysTablesTest, PowerBars)
{
    // Gun 6 is drawn on a scale three times wider than the other guns.
    engine::ValueMap gun = TempPackage::withLevels({{"freq", 1}, {"unlockStar", 0}, {"xplRaduis", 0}}, 5, 0);
    // A bar is sqrt(attack / full scale) * 100. On gun 1's scale of 3600, attack 900 gives
    // sqrt(0.25) * 100 = 50; on gun 6's scale of 10800, attack 2700 gives the same 50.
    const int atks[] = {3600, 900, 10800, 0, 2700};
    for (int level = 1; level <= 5; ++level)
        gun["atk" + std::to_string(level)] = atks[level - 1];
    _package.writePlist("data/gun_1.xml", gun);
    _package.writePlist("data/gun_6.xml", gun);
    Sys* sys = Sys::getInstance();
    const std::vector<float>& gun1 = sys->getGunById(1)->powerBar;
    const std::vector<float>& gun6 = sys->getGunById(6)->powerBar;
    ASSERT_EQ(gun1.size(), 5u);
    ASSERT_EQ(gun6.size(), 5u);
    EXPECT_FLOAT_EQ(gun1[0], 100.0f);
    EXPECT_FLOAT_EQ(gun1[1], 50.0f);
    EXPECT_FLOAT_EQ(gun1[3], 0.0f);
    EXPECT_FLOAT_EQ(gun6[2], 100.0f);
    EXPECT_FLOAT_EQ(gun6[4], 50.0f);
    // Abilities fill the bar at 4000: the wall's last level exactly.
    const std::vector<float>& wall = sys->getAbilityById(4)->powerBar;
    ASSERT_EQ(wall.size(), 5u);
    EXPECT_FLOAT_EQ(wall[4], 100.0f);
    EXPECT_FLOAT_EQ(wall[0], 50.0f);
    EXPECT_NEAR(sys->getAbilityById(1)->powerBar[0], std::sqrt(101.0f / 4000.0f) * 100.0f, 1e-4);
}

TEST_F(SysTablesTest, WallAndFortLimitNeedNoFile)
{
    const SysAbility* wall = Sys::getInstance()->getAbilityById(4);
    EXPECT_EQ(wall->costs, (std::vector<int>{0, 20000, 50000, 90000, 150000}));
    EXPECT_EQ(wall->atks, (std::vector<int>{1000, 1600, 2200, 3000, 4000}));
    const SysAbility* limit = Sys::getInstance()->getAbilityById(5);
    // The size is asserted first because the iterator arithmetic below would run past the end of a
    // list shorter than six.
    ASSERT_EQ(limit->costs.size(), 76u);
    EXPECT_EQ((std::vector<int>(limit->costs.begin(), limit->costs.begin() + 6)),
              (std::vector<int>{5000, 10000, 20000, 50000, 80000, 100000}));
    EXPECT_EQ(limit->costs.back(), 100000);
    EXPECT_EQ(limit->maxLevel, 76);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist("data/skill_4.xml"));
}

TEST_F(SysTablesTest, SkillsReadTheirFiles)
{
    const SysAbility* skill = Sys::getInstance()->getAbilityById(2);
    EXPECT_EQ(skill->maxLevel, 5);
    EXPECT_EQ(skill->needEnergy, 42);
    EXPECT_EQ(skill->xplRaduis, 102);
    EXPECT_EQ(skill->atks, (std::vector<int>{201, 202, 203, 204, 205}));
    EXPECT_EQ(skill->costs, (std::vector<int>{2001, 2002, 2003, 2004, 2005}));
}

TEST_F(SysTablesTest, PropsAreFixedInCode)
{
    Sys* sys = Sys::getInstance();
    // Prices are listed in id order and ids start at 1, hence the id - 1. The loop relies on the
    // prop constants being consecutive.
    const int prices[] = {5000, 7500, 8000, 8000};
    for (int id = PropAbsDfs; id <= PropInvincible; ++id)
        EXPECT_EQ(sys->getPropById(id)->price, prices[id - 1]) << "prop " << id;
}

TEST_F(SysTablesTest, AbilityCopyRetainsEachElement)
{
    Sys* sys = Sys::getInstance();
    SysAbility* first = sys->getAbilityById(1);
    unsigned before = first->getReferenceCount();
    {
        // Copying the engine's Vector retains each element once and destroying the copy releases
        // it, so the inner scope lets the count be compared before, during and after.
        engine::Vector<SysAbility*> copy = sys->getAbility();
        ASSERT_EQ(copy.size(), 5u);
        EXPECT_EQ(copy.at(0), first);
        EXPECT_EQ(first->getReferenceCount(), before + 1);
    }
    EXPECT_EQ(first->getReferenceCount(), before);
}

struct MissingCase {
    const char* file;
    const char* message;
};

TEST_F(SysTablesTest, MissingFileIsAFatalDataError)
{
    const MissingCase cases[] = {
        {"data/gun_6.xml", "gun data not found"},
        {"data/fort_1.xml", "fort data not found"},
        {"data/achieve51.xml", "achieve data not found"},
        {"data/skill_3.xml", "achieve data not found"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Puts back the file that the previous pass removed. The restart below then keeps
        // getInstance() from handing back tables loaded earlier.
        _package.writeTables();
        _package.remove(c.file);
        _package.restart();
        engine::ThrowingAsserts asserts;
        engine::LogCapture log;
        // The baseline is taken after the restart and before the load, so records left over from
        // the failing load would raise the count.
        const std::size_t liveBefore = engine::Ref::liveCount();
        try {
            Sys::getInstance();
            ADD_FAILURE() << "no assertion";
        } catch (const engine::AssertionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_TRUE(log.contains(c.file));
        // Autoreleased objects live until their pool is cleared and would be counted as leftovers.
        // A lower count is accepted, because clearing may also free objects that were pending
        // before the baseline.
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_LE(engine::Ref::liveCount(), liveBefore) << "a failed load leaves records behind";
    }
    // After the failures a complete package loads normally.
    _package.writeTables();
    _package.restart();
    EXPECT_EQ(Sys::getInstance()->getMaxCupsId(), 51);
}

TEST_F(SysTablesTest, MissingKeyIsAFatalDataError)
{
    engine::ValueMap fort = engine::FileUtils::getInstance()->getValueMapFromFile("data/fort_4.xml");
    // The other keys stay in place, so the failure comes from the absent one, and the log has to
    // name it.
    fort.erase("bugcost");
    _package.writePlist("data/fort_4.xml", fort);
    engine::ThrowingAsserts asserts;
    engine::LogCapture log;
    EXPECT_THROW(Sys::getInstance(), engine::AssertionError);
    EXPECT_TRUE(log.contains("bugcost"));
}

TEST_F(SysTablesTest, EnemyRecordsAreReadEveryTime)
{
    _package.writePlist("data/enemy_7.xml", {{"hp", 1600}, {"freq", 20}, {"atk", 40}, {"raduis", 35},
                                             {"atkRaduis", 150}, {"speed", 22}, {"gold", 60}});
    SysEnemy* first = SysEnemy::create(7);
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(first->hp, 1600);
    EXPECT_EQ(first->atkRaduis, 150);
    EXPECT_EQ(first->gold, 60);
    _package.writePlist("data/enemy_7.xml", {{"hp", 10}, {"freq", 20}, {"atk", 40}, {"raduis", 35},
                                             {"atkRaduis", 150}, {"speed", 22}, {"gold", 60}});
    // Enemy records are not cached: the same id read again after the file changed gives 10 hit
    // points instead of 1600.
    EXPECT_EQ(SysEnemy::create(7)->hp, 10);
    engine::ThrowingAsserts asserts;
    try {
        SysEnemy::create(99);
        ADD_FAILURE() << "no assertion";
    } catch (const engine::AssertionError& error) {
        EXPECT_NE(std::string(error.what()).find("enemy data not found"), std::string::npos);
    }
}

} // namespace
