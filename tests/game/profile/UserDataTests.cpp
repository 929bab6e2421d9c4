/*
 * Exercises UserData in memory and on disk: defaults, range checks, stars, gold, unlocking,
 * equipment, achievements and the repair of odd stored lists. A typical test stores a partial
 * user.xml, gets the singleton, which loads that file on first use, and then calls it and compares
 * the results. Table-driven tests call restartProcess() for each row, since otherwise the profile
 * of the row before would still be loaded. Pointers from getInstance() are fetched again after
 * such a restart. The expected numbers follow from the unlock, cost and achievement tables in the
 * fixture.
 */
#include "ProfileFixture.h"

#include "Pay.h"

#include "engine/base/Log.h"

#include <functional>
#include <limits>

namespace profile_test {
namespace {

using UserDataTest = ProfileTest;

// Turns a stored list into plain integers in the same order, so that it can be compared with a
// vector literal.
std::vector<int> ints(const engine::Value& value)
{
    std::vector<int> out;
    for (const engine::Value& v : value.asValueVector())
        out.push_back(v.asInt());
    return out;
}

TEST_F(UserDataTest, NewPlayerStartsFromTheDefaultsAndTheyAreWrittenAtOnce)
{
    UserData* user = UserData::getInstance();
    // Nothing has been saved explicitly: getting the profile for the first time without a file has
    // to create one.
    ASSERT_TRUE(fs::exists(userFile()));

    struct Expected {
        const char* key;
        std::vector<int> values;
    };
    const Expected lists[] = {
        {"props", {0, 0, 0, 0}},
        {"kills", std::vector<int>(21, 0)},
        {"cups", std::vector<int>(51, -1)},
        {"guns", {1, 0, 0, 0, 0, 0}},
        {"forts", fortList({1})},
        {"abilitys", {1, 1, 1, 1, 1}},
        {"gunsEq", {1, 0, 0}},
        {"fortsEq", {1, 0, 0}},
    };
    const engine::ValueMap onDisk = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
    // The same checks run on the state in memory and on the file read back, so the two cannot
    // drift apart unnoticed.
    for (const engine::ValueMap& map : {user->toValueMap(), onDisk}) {
        EXPECT_EQ(engine::valueAt(map, "gold").asInt(), 100);
        for (const char* key : {"userPackage", "buyStars", "luckyId"})
            EXPECT_EQ(engine::valueAt(map, key), engine::Value(0)) << key;
        for (const Expected& e : lists)
            EXPECT_EQ(ints(engine::valueAt(map, e.key)), e.values) << e.key;
        const engine::ValueVector& mapStar = engine::valueAt(map, "mapStar").asValueVector();
        ASSERT_EQ(mapStar.size(), 10u);
        // Scenes 1 and 2 have 2 and 6 stages, the remaining eight scenes have 8 each.
        for (std::size_t scene = 0; scene < 10; ++scene)
            EXPECT_EQ(ints(mapStar[scene]), std::vector<int>(scene == 0 ? 2 : scene == 1 ? 6 : 8, 0)) << scene;
    }
    EXPECT_EQ(user->getNextSceneId(), 1);
    EXPECT_EQ(user->getNextMapId(1), 1);
    EXPECT_EQ(user->getStars(), 0);
}

TEST_F(UserDataTest, LookupsOutsideTheirRangesGiveZero)
{
    UserData* user = UserData::getInstance();
    struct Case {
        const char* what;
        std::function<int()> read;
        int expected;
    };
    // Ids count from 1, so both 0 and one past the end are tried. The next stage of a scene that
    // does not exist is -1, not 0. The last row packs three stage counts into one number: 2 * 100
    // + 6 * 10 + 8 = 268.
    const Case cases[] = {
        {"props 0", [&] { return user->getPropsCnt(0); }, 0},
        {"props 5", [&] { return user->getPropsCnt(5); }, 0},
        {"map star scene 0", [&] { return user->getMapStar(0, 1); }, 0},
        {"map star scene 11", [&] { return user->getMapStar(11, 1); }, 0},
        {"map star stage 3 of scene 1", [&] { return user->getMapStar(1, 3); }, 0},
        {"map star stage 0", [&] { return user->getMapStar(2, 0); }, 0},
        {"scene stars 0", [&] { return user->getStarsBySceneId(0); }, 0},
        {"scene stars 11", [&] { return user->getStarsBySceneId(11); }, 0},
        {"stage count 11", [&] { return user->getMapCnt(11); }, 0},
        {"next map of scene 0", [&] { return user->getNextMapId(0); }, -1},
        {"next map of scene 11", [&] { return user->getNextMapId(11); }, -1},
        {"kills 0", [&] { return user->getKillById(0); }, 0},
        {"kills 22", [&] { return user->getKillById(22); }, 0},
        {"ability 0", [&] { return user->getAbilitysById(0); }, 0},
        {"ability 6", [&] { return user->getAbilitysById(6); }, 0},
        {"gun level 7", [&] { return user->getGunLevel(7); }, 0},
        {"scene 0 clear", [&] { return int(user->isSceneClear(0)); }, 0},
        {"stage counts", [&] { return user->getMapCnt(1) * 100 + user->getMapCnt(2) * 10 + user->getMapCnt(3); }, 268},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
}

TEST_F(UserDataTest, StageStarsOnlyRiseAndAreCappedAtThree)
{
    UserData* user = UserData::getInstance();
    struct Case {
        int stored;
        int offered;
        int kept;
    };
    // The kept value is the larger of the stored one and the offer, with the offer cut to 3: 0
    // then 5 gives 3, 3 then 2 stays 3, and 2 then -1 stays 2.
    const Case cases[] = {{0, 2, 2}, {3, 2, 3}, {0, 5, 3}, {2, 2, 2}, {1, 3, 3}, {2, -1, 2}};
    for (const Case& c : cases) {
        // Stars cannot be lowered through setMapStar, so each row needs a newly loaded profile to
        // start from its stored value.
        restartProcess();
        storeProfile({{"mapStar", engine::ValueVector{list({c.stored, 0})}}});
        user = UserData::getInstance();
        user->setMapStar(1, 1, c.offered);
        EXPECT_EQ(user->getMapStar(1, 1), c.kept) << c.stored << " then " << c.offered;
    }
    user->setMapStar(11, 1, 3); // out of range: nothing to change, nothing breaks
    user->setMapStar(1, 9, 3);
}

TEST_F(UserDataTest, NextSceneAndStageFollowTheFirstUnplayedStage)
{
    UserData* user = UserData::getInstance();
    // Scene 1 has two stages; with one of them starred the scene is still open and its second
    // stage comes next.
    user->setMapStar(1, 1, 1);
    EXPECT_EQ(user->getNextMapId(1), 2);
    EXPECT_EQ(user->getNextSceneId(), 1);
    EXPECT_FALSE(user->isSceneClear(1));

    user->setMapStar(1, 2, 2);
    EXPECT_EQ(user->getNextSceneId(), 2);
    EXPECT_EQ(user->getNextMapId(1), 2); // every stage starred: the stage count
    EXPECT_TRUE(user->isSceneClear(1));
    EXPECT_EQ(user->getNextMapId(2), 1);
    EXPECT_EQ(user->getStarsBySceneId(1), 3);
    EXPECT_EQ(user->getStars(), 3);

    // Offering one star everywhere fills the gaps without lowering stage 2 of scene 1, which
    // already has two.
    for (int scene = 1; scene <= 10; ++scene)
        for (int stage = 1; stage <= user->getMapCnt(scene); ++stage)
            user->setMapStar(scene, stage, 1);
    // One past the last scene means that everything has been played.
    EXPECT_EQ(user->getNextSceneId(), 11);
    EXPECT_EQ(user->getNextMapId(10), 8);
    EXPECT_EQ(user->getStars(), (1 + 2) + 6 + 8 * 8); // one star each; stage 1-2 keeps its two
}

TEST_F(UserDataTest, GoldAndPropsAnnounceEveryChangeAndNeverGoBelowZero)
{
    UserData* user = UserData::getInstance();
    user->addGold(50);
    EXPECT_EQ(user->getGold(), 150);
    // A price above the balance is refused as a whole: the gold stays at 150, and neither an event
    // nor a host call appears in the lists below.
    EXPECT_FALSE(user->subGold(151, 5));
    EXPECT_EQ(user->getGold(), 150);
    EXPECT_TRUE(user->subGold(150, 5));
    EXPECT_EQ(user->getGold(), 0);
    // Paying nothing from an empty purse succeeds and is still announced, to listeners and to the
    // host.
    EXPECT_TRUE(user->subGold(0, 8));

    user->addProps(2, 3);
    user->addProps(5, 1); // no such prop: ignored, not announced
    EXPECT_FALSE(user->subProps(2, 4));
    EXPECT_TRUE(user->subProps(2, 3));
    // There is no prop 0, so even taking zero of it fails.
    EXPECT_FALSE(user->subProps(0, 0));
    EXPECT_EQ(user->getPropsCnt(2), 0);

    user->addStars(4);
    EXPECT_EQ(user->getStars(), 4);

    // The payload is the amount moved, not the balance: adding 50 to 100 sends 50, and spending
    // the whole 150 sends 150. For props it is likewise the count, 3, and not the prop's id, 2.
    const std::vector<HeardEvent> expected = {
        {"DC_Gold", 50}, {"DC_Gold", 150}, {"DC_Gold", 0}, {"DC_Prop", 3}, {"DC_Prop", 3}, {"DC_Star", 4},
    };
    EXPECT_EQ(heard, expected);
    // The second argument of subGold, here 5 and 8, arrives at the host as the last number.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"payGold(150,0,5)", "payGold(0,0,8)"}));
}

TEST_F(UserDataTest, NegativeStoredPropCountReadsAsZero)
{
    storeProfile({{"props", list({-4, 2, 0, 1})}});
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getPropsCnt(1), 0);
    EXPECT_EQ(user->getPropsCnt(2), 2);
    // The correction holds for the exported map too, not just for the getter.
    EXPECT_EQ(ints(engine::valueAt(user->toValueMap(), "props")), (std::vector<int>{0, 2, 0, 1}));
}

TEST_F(UserDataTest, StarsUnlockGunsAndFortsOnlyWhenTheListsAreRead)
{
    storeProfile({{"buyStars", 10}, {"gold", 100}});
    UserData* user = UserData::getInstance();
    // Guns 2 and 3 both unlock at 10 stars; the lower id is reported.
    EXPECT_EQ(user->isGetNewGun(), 2);
    EXPECT_EQ(user->getGunLevel(2), 0) << "asking about a new gun changes nothing";
    // Reading the list is what raises guns in reach from 0 to 1, so the same question asked
    // afterwards finds nothing new.
    EXPECT_EQ(user->getGuns(), (std::vector<int>{1, 1, 1, 0, 0, 0})); // unlockStar 10 or less
    EXPECT_EQ(user->isGetNewGun(), 0);
    // True while guns 4 to 6 are still locked; further down, with no gun left to unlock, it turns
    // false.
    EXPECT_TRUE(user->getNewGunStatus());

    // Forts unlock at 0, 5 and 10 stars for the first three types, so 10 stars bring in forts 2
    // and 3.
    EXPECT_EQ(user->isGetNewFort(), 2);
    EXPECT_EQ(user->getForts(), fortList({1, 1, 1}));

    // Ten stars are already bought, so this brings the total to exactly the last fort's threshold.
    // With eight types that is 60 - 10 = 50 more, and 60 is also what gun 6 asks for.
    user->addStars(fortUnlockStar(Sys::kFortCount) - 10); // every gun and fort is in reach
    user->getGuns();
    user->getForts();
    EXPECT_FALSE(user->getNewGunStatus());
    EXPECT_FALSE(user->getNewFortStatus());
}

TEST_F(UserDataTest, LevelsRiseByOneOrJumpToTheMaximum)
{
    UserData* user = UserData::getInstance();
    user->addGuns(2, false);
    // With true the level jumps to the maximum, 5 for guns; with false it goes up by one. Gun 7
    // does not exist and changes nothing.
    user->addGuns(3, true);
    user->addGuns(7, true);
    EXPECT_EQ(user->getGuns(), (std::vector<int>{1, 1, 5, 0, 0, 0}));
    user->addForts(8);
    user->addForts(9);
    // Whatever the call for 9 does, fort 8 must have risen by its own call only.
    EXPECT_EQ(user->getForts()[7], 1);
    user->addAbilitys(1, false);
    user->addAbilitys(4, true);
    user->addAbilitys(5, true);
    user->addAbilitys(6, true);
    // Ability 1 rose from 1 to 2 and ability 4 jumped to 5. Ability 5 has a maximum of its own,
    // 76, and id 6 is ignored.
    EXPECT_EQ(user->getAbilitys(), (std::vector<int>{2, 1, 1, 5, 76}));
}

TEST_F(UserDataTest, HeatFortUnlockLeavesAnOwnedFortAlone)
{
    UserData* user = UserData::getInstance();
    user->unLockHeatFort();
    // Fort 2 needs 5 stars and the player has none, so the level comes from the unlock call and
    // not from reading the list.
    EXPECT_EQ(user->getForts()[1], 1);
    user->addForts(2);
    // A second unlock must not put the level back from 2 to 1.
    user->unLockHeatFort();
    EXPECT_EQ(user->getForts()[1], 2);
}

TEST_F(UserDataTest, EquipOperationsFollowTheirSlotRules)
{
    struct Case {
        const char* what;
        std::vector<int> slots;
        std::function<bool(UserData*)> run;
        bool result;
        std::vector<int> after;
    };
    // Emptying a slot is refused if no gun would remain. Quick equip drops the smallest id, an
    // empty slot counting as 0, shifts the slots before it one to the right and puts the new gun
    // first: with 5, 4, 2 and gun 6 the 2 goes, giving 6, 5, 4. It does not look for a copy, so 1,
    // 2, 3 with gun 2 becomes 2, 2, 3. Removing clears each slot that holds the gun.
    const Case guns[] = {
        {"empty the only gun", {1, 0, 0}, [](UserData* u) { return u->equipGuns(1, 0); }, false, {1, 0, 0}},
        {"empty one of two", {1, 2, 0}, [](UserData* u) { return u->equipGuns(1, 0); }, true, {0, 2, 0}},
        {"gun into slot 3", {1, 0, 0}, [](UserData* u) { return u->equipGuns(3, 6); }, true, {1, 0, 6}},
        {"slot 4", {1, 0, 0}, [](UserData* u) { return u->equipGuns(4, 2); }, false, {1, 0, 0}},
        {"gun 7", {1, 0, 0}, [](UserData* u) { return u->equipGuns(1, 7); }, false, {1, 0, 0}},
        {"quick, all full", {1, 2, 3}, [](UserData* u) { return u->quickEquipGuns(4); }, true, {4, 2, 3}},
        {"quick, one empty", {2, 0, 3}, [](UserData* u) { return u->quickEquipGuns(4); }, true, {4, 2, 3}},
        {"quick, smallest last", {5, 4, 2}, [](UserData* u) { return u->quickEquipGuns(6); }, true, {6, 5, 4}},
        {"quick, already there", {1, 2, 3}, [](UserData* u) { return u->quickEquipGuns(2); }, true, {2, 2, 3}},
        {"quick, gun 7", {1, 2, 3}, [](UserData* u) { return u->quickEquipGuns(7); }, false, {1, 2, 3}},
        {"remove", {2, 1, 2}, [](UserData* u) { u->removeGuns(2); return true; }, true, {0, 1, 0}},
    };
    for (const Case& c : guns) {
        restartProcess();
        // All six guns are owned, because slots holding locked guns are emptied and that would
        // blur the rule under test.
        storeProfile({{"gunsEq", list(c.slots)}, {"guns", list({1, 1, 1, 1, 1, 1})}});
        UserData* user = UserData::getInstance();
        EXPECT_EQ(c.run(user), c.result) << c.what;
        EXPECT_EQ(user->getGunsEquips(), c.after) << c.what;
    }
    // Unlike guns, a fort slot cannot be emptied through equipForts, and quick equip refuses a
    // fort it meets on its walk through the slots. With all slots full the smallest id goes: 4, 2,
    // 7 with fort 5 drops the 2 and moves the 4 right, giving 5, 4, 7.
    const Case forts[] = {
        {"fort into slot 2", {1, 0, 0}, [](UserData* u) { return u->equipForts(2, 8); }, true, {1, 8, 0}},
        {"fort 0 refused", {1, 0, 0}, [](UserData* u) { return u->equipForts(1, 0); }, false, {1, 0, 0}},
        {"fort past the table refused", {1, 0, 0}, [](UserData* u) { return u->equipForts(1, kNoSuchFort); }, false, {1, 0, 0}},
        {"slot 0 refused", {1, 0, 0}, [](UserData* u) { return u->equipForts(0, 2); }, false, {1, 0, 0}},
        {"quick into empty", {1, 0, 0}, [](UserData* u) { return u->quickEquipFort(3); }, true, {3, 1, 0}},
        {"quick, already there", {1, 3, 0}, [](UserData* u) { return u->quickEquipFort(3); }, false, {1, 3, 0}},
        {"quick, all full", {4, 2, 7}, [](UserData* u) { return u->quickEquipFort(5); }, true, {5, 4, 7}},
        {"quick, full and present", {4, 2, 7}, [](UserData* u) { return u->quickEquipFort(7); }, false, {4, 2, 7}},
        // The walk stops at the first empty slot before it reaches a later copy.
        {"quick, empty before copy", {0, 3, 0}, [](UserData* u) { return u->quickEquipFort(3); }, true, {3, 3, 0}},
        {"quick, fort past the table", {1, 0, 0}, [](UserData* u) { return u->quickEquipFort(kNoSuchFort); }, false, {1, 0, 0}},
        {"remove", {3, 3, 1}, [](UserData* u) { u->removeForts(3); return true; }, true, {0, 0, 1}},
    };
    for (const Case& c : forts) {
        restartProcess();
        // No fort levels are stored, so only fort 1 is owned; the slots accept the others all the
        // same, which differs from guns.
        storeProfile({{"fortsEq", list(c.slots)}});
        UserData* user = UserData::getInstance();
        EXPECT_EQ(c.run(user), c.result) << c.what;
        EXPECT_EQ(user->getFortsEquips(), c.after) << c.what;
    }
}

TEST_F(UserDataTest, AchievementsTrackTheSmallestOpenTargetPerEnemyType)
{
    storeProfile({{"kills", list({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}});
    UserData* user = UserData::getInstance();
    // Type 1: targets 10 (id 1), 50 (id 2), 5 (id 3); 6 kills already pass id 3.
    EXPECT_EQ(user->getTrackedCup(1), 1);
    // Type 2: two targets of 20; the lower id wins.
    EXPECT_EQ(user->getTrackedCup(2), 4);
    // Type 25 lies past the 21 counted enemy types, yet its achievement is still tracked.
    EXPECT_EQ(user->getTrackedCup(25), 6);
    EXPECT_EQ(user->getTrackedCup(99), 0);
    // Maps achievement id to kill target and keeps targets that are already reached, such as 5 for
    // id 3.
    EXPECT_EQ(user->getCupThresholds(1), (std::map<int, int>{{1, 10}, {2, 50}, {3, 5}}));
    EXPECT_EQ(user->getCupThresholds(25), (std::map<int, int>{{6, 3}}));
    EXPECT_TRUE(user->getCupThresholds(31).empty());

    // An entry is -1 while open, 0 once reached and 1 once claimed. With 6 kills, id 3 with its
    // target of 5 is reached and id 1 with 10 is not.
    std::vector<int> cups = user->getCups();
    EXPECT_EQ(cups[2], 0) << "reached";
    EXPECT_EQ(cups[0], -1);
    EXPECT_TRUE(user->setCup(3));
    EXPECT_FALSE(user->setCup(3)) << "claimed once";
    EXPECT_EQ(user->getCups()[2], 1);
    // setCup moves an entry one step up, so an open one goes from -1 to 0 and not straight to
    // claimed.
    EXPECT_TRUE(user->setCup(1));
    EXPECT_EQ(user->getCups()[0], 0);
    EXPECT_FALSE(user->setCup(52));

    user->addKill(1, 4);
    // Type 22 is past the end of the kill list and is ignored.
    user->addKill(22, 4);
    EXPECT_EQ(user->getKillById(1), 10);
    user->setTrackedCup(1, -1);
    EXPECT_EQ(user->getTrackedCup(1), -1);
}

TEST_F(UserDataTest, LuckyCountIsSavedAndAnnounced)
{
    UserData* user = UserData::getInstance();
    // No saveData() follows: the file read below shows that setLucky writes by itself.
    user->setLucky(3);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{"DC_Lucky", 3}}));
    const engine::ValueMap onDisk = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
    EXPECT_EQ(engine::valueAt(onDisk, "luckyId").asInt(), 3);
}

TEST_F(UserDataTest, OnlyTheSaveMomentsWriteTheFile)
{
    UserData* user = UserData::getInstance();
    user->addGold(900);
    // The file is read while memory already holds 1000; finding 100 shows that addGold leaves the
    // disk alone.
    const engine::ValueMap before = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
    EXPECT_EQ(engine::valueAt(before, "gold").asInt(), 100);
    ASSERT_TRUE(user->saveData());
    const engine::ValueMap after = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
    EXPECT_EQ(engine::valueAt(after, "gold").asInt(), 1000);
}

TEST_F(UserDataTest, StoredListsAreBroughtToTheGamesShapeAndTheirExtrasKept)
{
    // Entry 24 is enemy type 25, past the 21 the game counts, so it must be ignored in play but
    // still be there after a save.
    std::vector<int> kills30(30, 0);
    kills30[24] = 2;
    // Some lists are too short, some too long and two keys have the wrong type. The stage lists
    // have extra stages in scene 1, missing ones in scenes 2 to 10, and an eleventh scene. The
    // gold is plenty for the purchases below.
    storeProfile({
        {"gold", 50000},
        {"kills", list(kills30)},
        {"props", list({1, 2})},
        {"guns", list({1, 3})},
        {"gunsEq", list({2, 1})},
        {"abilitys", list({2, 2, 2, 2, 2, 2, 7})},
        {"mapStar", engine::ValueVector{list({1, 2, 3, 3}), list({0}), list({}), list({}), list({}), list({}),
                                        list({}), list({}), list({}), list({}), list({3})}},
        {"forts", 17}, // not a list: the default stays
        {"cups", "text"},
    });
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getKillById(25), 0) << "type 25 is no enemy type the game counts";
    EXPECT_EQ(ints(engine::valueAt(user->toValueMap(), "kills")), std::vector<int>(21, 0));
    EXPECT_EQ(ints(engine::valueAt(user->toValueMap(), "props")), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(user->getGuns(), (std::vector<int>{1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(user->getGunsEquips(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(user->getAbilitys(), (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(user->getForts(), fortList({1}));
    EXPECT_EQ(user->getCups(), std::vector<int>(51, -1));
    EXPECT_EQ(user->getMapCnt(1), 2);
    EXPECT_EQ(user->getMapCnt(2), 6);
    EXPECT_EQ(user->getMapCnt(3), 8);
    EXPECT_EQ(user->getMapStar(1), (std::vector<int>{1, 2}));
    // Scene 1 counts 1 + 2; its third and fourth entries and the eleventh scene are left out.
    EXPECT_EQ(user->getStars(), 3) << "only the stages the game has count";
    EXPECT_EQ(user->getNextSceneId(), 2);
    EXPECT_EQ(user->getNextMapId(2), 1);
    EXPECT_EQ(user->getNextMapId(3), 1);

    // What is bought is there: a purchase never reports success without its effect.
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Gun, 2, 3));
    EXPECT_EQ(user->getGunLevel(2), 4);
    user->addGuns(4, true);
    EXPECT_EQ(user->getGunLevel(4), 5);
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Skill, 5, 2));
    EXPECT_EQ(user->getAbilitysById(5), 3);
    EXPECT_TRUE(user->equipGuns(3, 4));
    // The file held a single entry for scene 2, so this works only because the list was filled up
    // to six stages on loading.
    user->setMapStar(2, 6, 2);
    EXPECT_EQ(user->getStarsBySceneId(2), 2);

    // Saved: the game's entries, then what the file held beyond them, untouched.
    ASSERT_TRUE(user->saveData());
    const engine::ValueMap saved = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
    std::vector<int> killsSaved(30, 0);
    killsSaved[24] = 2;
    EXPECT_EQ(ints(engine::valueAt(saved, "kills")), killsSaved);
    EXPECT_EQ(ints(engine::valueAt(saved, "guns")), (std::vector<int>{1, 4, 0, 5, 0, 0}));
    EXPECT_EQ(ints(engine::valueAt(saved, "abilitys")), (std::vector<int>{2, 2, 2, 2, 3, 2, 7}));
    EXPECT_EQ(ints(engine::valueAt(saved, "gunsEq")), (std::vector<int>{2, 1, 4}));
    const engine::ValueVector& scenes = engine::valueAt(saved, "mapStar").asValueVector();
    ASSERT_EQ(scenes.size(), 11u);
    EXPECT_EQ(ints(scenes[0]), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(ints(scenes[1]), (std::vector<int>{0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(ints(scenes[10]), std::vector<int>{3});
    // The number stored under this key had no list to keep, so the full default list takes its
    // place.
    EXPECT_EQ(engine::valueAt(saved, "forts").asValueVector().size(), std::size_t(Sys::kFortCount));

    restartProcess();
    EXPECT_EQ(UserData::getInstance()->getGunLevel(2), 4) << "and it reads back the same";
    // The 3 stars of scene 1 plus the 2 just earned in scene 2; the extra entries stay uncounted
    // after the reload as well.
    EXPECT_EQ(UserData::getInstance()->getStars(), 5);
}

TEST_F(UserDataTest, GunSlotsHoldOnlyUnlockedGuns)
{
    struct Case {
        const char* what;
        std::vector<int> guns;
        std::vector<int> slots;
        int buyStars;
        std::vector<int> equipped;
    };
    // Guns 2 and 3 unlock at 10 stars in this data.
    const Case cases[] = {
        {"as stored", {1, 1, 0, 0, 0, 0}, {2, 0, 1}, 0, {2, 0, 1}},
        {"no such gun", {1, 0, 0, 0, 0, 0}, {9, 0, 0}, 0, {1, 0, 0}},
        {"all empty", {1, 0, 0, 0, 0, 0}, {0, 0, 0}, 0, {1, 0, 0}},
        {"a locked gun", {1, 0, 0, 0, 0, 0}, {3, 1, 0}, 0, {0, 1, 0}},
        {"locked but its stars are reached", {1, 0, 0, 0, 0, 0}, {3, 0, 0}, 10, {3, 0, 0}},
        {"a negative id, nothing unlocked", {0, 0, 0, 0, 0, 0}, {-4, 5, 0}, 0, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartProcess();
        storeProfile({{"guns", list(c.guns)}, {"gunsEq", list(c.slots)}, {"buyStars", c.buyStars}});
        UserData* user = UserData::getInstance();
        EXPECT_EQ(user->getGunsEquips(), c.equipped);
        // The rule behind the table: a filled slot names a gun with a level above 0, even in the
        // row that stored no unlocked gun at all.
        for (int id : user->getGunsEquips()) {
            if (id != 0) {
                EXPECT_GT(user->getGuns()[static_cast<std::size_t>(id - 1)], 0) << id;
            }
        }
    }
}

TEST_F(UserDataTest, StarTotalsOfADamagedProfileStayWithinInt)
{
    struct Case {
        int bought;
        std::vector<int> firstScene;
        int total;
        int firstSceneTotal;
    };
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Sums past either end of int stop at that end; plain int addition would overflow, which is
    // undefined. In the last row the extremes cancel to -1 and the 5 makes 4, so a total that fits
    // must come out exact.
    const Case cases[] = {
        {most, {3, 3}, most, 6},
        {0, {most, most}, most, most},
        {least, {-1, 0}, least, -1},
        {most, {least, 5}, 4, least + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        restartProcess();
        storeProfile({{"buyStars", c.bought}, {"mapStar", engine::ValueVector{list(c.firstScene)}}});
        UserData* user = UserData::getInstance();
        EXPECT_EQ(user->getStars(), c.total);
        EXPECT_EQ(user->getStarsBySceneId(1), c.firstSceneTotal);
    }
}

TEST_F(UserDataTest, MissingIntegerKeysReadAsZero)
{
    // The file exists, so it does not count as a new player: gold is 0 and not the default 100,
    // while a missing list does get its default. Gun 2 at level 1 shows that the file was really
    // loaded.
    storeProfile({{"guns", list({1, 1, 0, 0, 0, 0})}});
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getGold(), 0);
    EXPECT_EQ(user->getLucky(), 0);
    EXPECT_EQ(user->getGunLevel(2), 1);
    EXPECT_EQ(user->getAbilitysById(1), 1) << "missing lists keep their defaults";
}

} // namespace
} // namespace profile_test
