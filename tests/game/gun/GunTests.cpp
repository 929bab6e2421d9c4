/*
 * Drives the six guns on a battle board and checks what they produce: attack and rate, sounds,
 * shots, laser hits and changes of gun slot. A test that needs its own numbers writes a gun record
 * before it builds the board, because writing one also restarts the process state. Calling fire(0)
 * gives one shot at once, while start() followed by run() shows the rhythm. Tests with several
 * full rounds call TearDown and SetUp between them, and records have to be written again after
 * that. Angles count clockwise from straight up.
 */
#include "GunFixture.h"

#include "Bullet.h"
#include "BulletMissile.h"
#include "ChannelData.h"
#include "ChannelMsgDispatcher.h"
#include "Common.h"
#include "Gun.h"
#include "GunLaser.h"
#include "GunMissile.h"
#include "GunBulletParticle.h"
#include "GunBulletSonic.h"
#include "Guns.h"
#include "UIGlobal.h"

#include "engine/events/Touch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using fort_test::StillEnemy;
using gun_test::GunRecord;
using gun_test::GunTest;
using gun_test::kGunPosition;

TEST_F(GunTest, TheFactoryMakesSixGunsFromTheirRecords)
{
    // Fields left out keep the defaults of GunRecord, so only the frequency, first attack and
    // splash differ from a plain record.
    writeGunRecord(3, {.freq = 90, .atk1 = 7, .xplRaduis = 33});
    startBattle();
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        engine::RefPtr<Gun> gun(Guns::create(id));
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->getId(), id);
        // On a picture of 88 x 100 this puts the pivot 44 points from the left and 30 from the
        // bottom, which the muzzle positions in later tests build on.
        EXPECT_EQ(gun->getAnchorPoint(), engine::Vec2(0.5f, 0.3f));
        EXPECT_EQ(gun->getContentSize(), engine::Size(gun_test::kGunWidth, gun_test::kGunHeight));
        EXPECT_EQ(gun->getRaduis(), 106);
        EXPECT_TRUE(gun->isSoundOn());
    }
    engine::RefPtr<Gun> sonic(Guns::create(3));
    EXPECT_EQ(sonic->getFreq(), 90) << "read from the gun's own file";
    // Ids outside 1 to 6 give a null pointer, not a default gun.
    for (int id : {0, 7, -1})
        EXPECT_EQ(Guns::create(id), nullptr) << id;
}

TEST_F(GunTest, AttackFollowsTheLevelAndDoublesOnlyDuringADoubleAttackInBattle)
{
    writeGunRecord(2, {.freq = 60, .atk1 = 10, .atk2 = 20, .atk3 = 30, .atk4 = 40, .atk5 = 50});
    struct Case {
        int level;
        int atk;
    };
    // Level 0, a gun not yet unlocked, attacks with the same value as level 1; from there each
    // level reads its own attack field.
    for (Case c : {Case{0, 10}, Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{4, 40}, Case{5, 50}}) {
        SCOPED_TRACE(c.level);
        MapBoard* board = startBattle();
        // raiseGunLevel can only go up, so the cases hold only if every round begins at level 0.
        ASSERT_EQ(UserData::getInstance()->getGunLevel(2), 0) << "gun 2 starts locked";
        raiseGunLevel(2, c.level);
        engine::RefPtr<Gun> gun(Guns::create(2));
        EXPECT_EQ(gun->getLevel(), c.level);
        EXPECT_EQ(gun->getAtk(), c.atk);
        EXPECT_EQ(gun->getFreq(), 60);
        // Outside a double attack the requested factor is ignored and the scale is 1.
        EXPECT_FLOAT_EQ(gun->getBulletScale(1.3f), 1.0f);

        board->doubleAtkTicks = 60;
        EXPECT_EQ(gun->getAtk(), 2 * c.atk);
        EXPECT_EQ(gun->getFreq(), 120);
        // During a double attack the helpers hand back the factor the gun asks for, so each gun
        // decides for itself which of its values grow.
        EXPECT_FLOAT_EQ(gun->getBulletSpeed(2), 2.0f);
        EXPECT_FLOAT_EQ(gun->getBulletRaduis(3), 3.0f);

        // The fixture marks the battle scene with tag 2. Another tag makes the same running scene
        // count as something else, although doubleAtkTicks is still 60.
        _scene->setTag(4);
        EXPECT_EQ(gun->getAtk(), c.atk) << "only the battle scene doubles";
        EXPECT_FLOAT_EQ(gun->getBulletScale(1.3f), 1.0f);
        TearDown();
        SetUp();
        // SetUp starts from fresh data, so the next level needs this record again.
        writeGunRecord(2, {.freq = 60, .atk1 = 10, .atk2 = 20, .atk3 = 30, .atk4 = 40, .atk5 = 50});
    }
}

TEST_F(GunTest, FireVoicePlaysByTheCountdownForTripleAndLaserAndOnEveryShotOtherwise)
{
    struct Case {
        int id;
        int sounds;
    };
    // Nine shots at 120 a minute: the countdown types sound on shots 1, 4 and 7.
    for (Case c : {Case{1, 3}, Case{5, 3}, Case{3, 9}, Case{2, 9}}) {
        SCOPED_TRACE(c.id);
        writeGunRecord(c.id, {.freq = 120});
        MapBoard* board = startBattleWith({c.id, 0, 0});
        Gun* gun = board->getGun();
        gun->start();
        // At 120 a minute the shots come at 0.5, 1.0 and so on up to 4.5 s, which makes nine; the
        // tenth would be due at 5.0 s.
        run(4.6f);
        // The sound number is 20 plus the gun id, for example 21 for the triple gun.
        EXPECT_EQ(soundCount(20 + c.id), c.sounds);
        TearDown();
        SetUp();
    }
}

TEST_F(GunTest, AQuietGunKeepsItsCountdownButMakesNoSound)
{
    writeGunRecord(1, {.freq = 120});
    MapBoard* board = startBattle();
    Gun* gun = board->getGun();
    gun->setSound(false);
    gun->fire(0);
    // The first shot leaves the countdown at 2 and the second at 1, so it runs on although the gun
    // is muted. This is the same rhythm that sounds on shots 1, 4 and 7.
    EXPECT_EQ(gun->getVoiceCountdown(), 2);
    gun->fire(0);
    EXPECT_EQ(gun->getVoiceCountdown(), 1);
    EXPECT_EQ(soundCount(21), 0);
}

TEST_F(GunTest, ADoubleAttackDoublesTheRateTintsTheGunAndEndsWithTheNormalRate)
{
    writeGunRecord(1, {.freq = 120});
    struct Case {
        bool doubled;
        std::size_t bullets;
    };
    // In 1.1 s: shots at 0.5 and 1.0 s normally, every 0.25 s in a double attack; none has landed yet.
    for (Case c : {Case{false, 6}, Case{true, 12}}) {
        SCOPED_TRACE(c.doubled);
        MapBoard* board = startBattle();
        // Set before start(), so that the tint checked right after it and the first interval
        // already belong to the double attack.
        if (c.doubled)
            board->doubleAtkTicks = 60;
        board->getGun()->start();
        EXPECT_EQ(board->getGun()->getColor(), c.doubled ? engine::Color3B(255, 0, 0) : engine::Color3B::WHITE);
        run(1.1f);
        EXPECT_EQ(board->bullets.size(), c.bullets);
        TearDown();
        SetUp();
        writeGunRecord(1, {.freq = 120});
    }
}

TEST_F(GunTest, TripleShotsLeaveTheThreeMuzzlesAlongTheAimFasterInADoubleAttack)
{
    writeGunRecord(1, {.freq = 60, .atk1 = 12, .xplRaduis = 9});
    MapBoard* board = startBattle();
    Gun* gun = board->getGun();
    gun->fire(0);
    std::vector<Bullet*> shots = shotsOf<Bullet>();
    ASSERT_EQ(shots.size(), 3u);
    // Bottom-left corner of the gun at (252, 131); the muzzles are on its top edge.
    const float xs[] = {252 + 23, 252 + 44, 252 + 64};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]->getStartPos(), engine::Vec2(xs[i], 231));
        EXPECT_EQ(shots[i]->getAtk(), 12);
        EXPECT_EQ(shots[i]->getSpeed(), 1000);
        EXPECT_EQ(shots[i]->getSplashRadius(), 9);
        // The aim is straight up, so the angle from start to end is the scatter itself. The extra
        // 0.1 leaves room for rounding.
        const float spread = getAngle(shots[i]->getStartPos(), shots[i]->getEndPos());
        EXPECT_LE(std::abs(spread), 1.1f) << "one degree either side at most";
    }
    // The muzzle flashes are told apart from other children of the gun by their height of 65.
    int flashes = 0;
    for (engine::Node* child : gun->getChildren())
        flashes += child->getPosition().y == 65 ? 1 : 0;
    EXPECT_EQ(flashes, 3);
    run(0.05f);
    EXPECT_EQ(gun->getChildrenCount(), 0u) << "the flashes last 0.04 s";

    board->doubleAtkTicks = 60;
    gun->fire(0);
    // The last bullet on the board belongs to the second volley; the first volley may still be
    // flying with its normal values.
    EXPECT_EQ(shotsOf<Bullet>().back()->getSpeed(), 2000);
    EXPECT_EQ(shotsOf<Bullet>().back()->getAtk(), 24);
    EXPECT_FLOAT_EQ(shotsOf<Bullet>().back()->getScale(), 1.3f);
}

TEST_F(GunTest, ShotsTakeTheGunsValuesEnlargedDuringADoubleAttack)
{
    for (int id : {2, 3, 6})
        writeGunRecord(id, {.freq = 60, .atk1 = 30, .xplRaduis = 25});
    struct Shot {
        int atk;
        int hitRadius;
        int speed;
        int splash;
        float scale;
    };
    struct Case {
        int id;
        Shot normal;
        Shot doubled;
    };
    // Each gun enlarges different values. Gun 2 gets three times the hit radius and twice the
    // splash, gun 3 twice the speed, and gun 6 only the doubled attack. Guns 3 and 6 pass on no
    // splash although their records hold 25.
    const Case cases[] = {
        {2, {30, 40, 2000, 25, 1.0f}, {60, 120, 2000, 50, 1.3f}},
        {3, {30, 55, 1500, 0, 1.0f}, {60, 55, 3000, 0, 1.3f}},
        {6, {30, 45, 1500, 0, 1.0f}, {60, 45, 1500, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        for (bool doubled : {false, true}) {
            SCOPED_TRACE(testing::Message() << "gun " << c.id << (doubled ? " doubled" : ""));
            MapBoard* board = startBattleWith({c.id, 0, 0});
            raiseGunLevel(c.id, 1);
            board->setGun(c.id);
            if (doubled)
                board->doubleAtkTicks = 60;
            board->getGun()->fire(0);
            // Long enough for gun 6 to finish its charge of 0.2 s, and short enough that the shots
            // of guns 2 and 3, which leave sooner, are still in flight.
            run(0.3f);
            ASSERT_EQ(board->bullets.size(), 1u);
            const BulletBase* shot = board->bullets.at(0);
            const Shot& want = doubled ? c.doubled : c.normal;
            EXPECT_EQ(shot->getAtk(), want.atk);
            EXPECT_EQ(shot->getHitRadius(), want.hitRadius);
            EXPECT_EQ(shot->getSpeed(), want.speed);
            EXPECT_EQ(shot->getSplashRadius(), want.splash);
            EXPECT_FLOAT_EQ(shot->getScale(), want.scale);
            TearDown();
            SetUp();
            for (int id : {2, 3, 6})
                writeGunRecord(id, {.freq = 60, .atk1 = 30, .xplRaduis = 25});
        }
    }
}

TEST_F(GunTest, ShotsFollowTheGunsTurn)
{
    MapBoard* board = startBattleWith({3, 0, 0});
    Gun* gun = board->getGun();
    // A point equally far to the right and above gives 45 degrees. turnTo takes the point to aim
    // at, not an angle.
    gun->turnTo(kGunPosition + engine::Vec2(100, 100));
    ASSERT_EQ(gun->getAngle(), 45);
    gun->fire(0);
    const std::vector<GunBulletSonic*> waves = shotsOf<GunBulletSonic>();
    ASSERT_EQ(waves.size(), 1u);
    // The muzzle is 70 points above the pivot, turned 45 degrees clockwise.
    EXPECT_NEAR(waves[0]->getStartPos().x, 296 + 70 * std::sqrt(0.5f), 0.01);
    // 70 * sqrt(0.5) is about 49.5, so the muzzle lies near (345.5, 210.5).
    EXPECT_NEAR(waves[0]->getStartPos().y, 161 + 70 * std::sqrt(0.5f), 0.01);
    EXPECT_NEAR(getAngle(waves[0]->getStartPos(), waves[0]->getEndPos()), 45, 0.1);
}

TEST_F(GunTest, ATouchBeyondSixtyDegreesLeavesTheAimAndDraggingBackTurnsTheGun)
{
    MapBoard* board = startBattle();
    engine::Director* director = engine::Director::getInstance();
    struct Step {
        engine::Vec2 offset;
        int angle;
    };
    // This offset points about 88 degrees to the side. The touch is still followed, so the later
    // moves of the same touch can turn the gun.
    director->handleTouchBegan(1, kGunPosition + engine::Vec2(300, 10));
    EXPECT_EQ(board->getGun()->getAngle(), 0) << "far to the side";
    // The second offset lies about 72 degrees to the left and the last one straight down. Both are
    // out of range and keep the previous angle; they are not clamped to 60.
    const Step drag[] = {{{100, 173.2f}, 30}, {{-300, 100}, 30}, {{-100, 100}, -45}, {{0, -100}, -45}};
    for (const Step& step : drag) {
        director->handleTouchMoved(1, kGunPosition + step.offset);
        EXPECT_EQ(board->getGun()->getAngle(), step.angle) << step.offset.x << "," << step.offset.y;
        EXPECT_EQ(board->getGun()->getRotation(), static_cast<float>(step.angle));
    }
    // Ends the touch so that the director does not carry it into a later test.
    director->handleTouchEnded(1, kGunPosition);
}

TEST_F(GunTest, SlotCyclingSkipsEmptySlotsBothWays)
{
    MapBoard* board = startBattleWith({2, 0, 5});
    ASSERT_EQ(board->gunSlotIndex, 0);
    struct Step {
        bool next;
        int index;
        int gunId;
    };
    // From slot 0 the next gun is in slot 2, since slot 1 is empty, and one more step wraps round
    // to 0. Going back from 0 wraps straight to 2.
    const Step steps[] = {{true, 2, 5}, {true, 0, 2}, {false, 2, 5}, {false, 0, 2}, {false, 2, 5}};
    for (const Step& step : steps) {
        if (step.next)
            board->setNextGun();
        else
            board->setPrevGun();
        EXPECT_EQ(board->gunSlotIndex, step.index);
        ASSERT_NE(board->getGun(), nullptr);
        EXPECT_EQ(board->getGun()->getId(), step.gunId);
        EXPECT_EQ(board->getGun()->getParent(), board->gunLayer);
        EXPECT_EQ(board->getGun()->getPosition(), kGunPosition);
        // A switch has to take the old gun off the layer as well as add the new one.
        EXPECT_EQ(board->gunLayer->getChildrenCount(), 1u) << "the old gun is gone";
        EXPECT_FALSE(board->getGun()->isStarted()) << "the battle has not started";
    }
}

TEST_F(GunTest, ASwitchedGunFiresAtOnceOnlyWhileTheBattleRunsUnpaused)
{
    struct Case {
        bool started;
        bool paused;
        bool fires;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.started << c.paused);
        MapBoard* board = startBattleWith({1, 3, 0});
        board->started = c.started;
        // The board lets go of this gun when it switches, so the test holds a reference in order
        // to ask about its schedule afterwards.
        engine::RefPtr<Gun> old(board->getGun());
        if (c.started)
            old->start();
        // Pausing comes before the switch, so the new gun arrives on a paused board and has to
        // wait for resumeBoard.
        if (c.paused)
            board->pauseBoard();
        board->setNextGun();
        EXPECT_FALSE(old->isScheduled("fire")) << "the old gun's rhythm ends with it";
        EXPECT_EQ(board->getGun()->getId(), 3);
        EXPECT_EQ(board->getGun()->isStarted(), c.fires);
        if (c.paused) {
            board->resumeBoard();
            EXPECT_TRUE(board->getGun()->isStarted()) << "resuming starts it";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GunTest, SetGunByIndexIgnoresEmptySlotsAndBadIndexes)
{
    MapBoard* board = startBattleWith({2, 0, 5});
    Gun* before = board->getGun();
    // One empty slot and one index beyond either end. Comparing pointers shows that the gun was
    // not even rebuilt.
    for (int index : {1, -1, 3}) {
        board->setGunByIndex(index);
        EXPECT_EQ(board->getGun(), before) << index;
        EXPECT_EQ(board->gunSlotIndex, 0);
    }
    board->setGunByIndex(2);
    EXPECT_EQ(board->getGun()->getId(), 5);
    // After setGunByIndex the gun on the board and gunSlotIndex can disagree: gun 5 is showing
    // while the index still names the slot of gun 2.
    EXPECT_EQ(board->gunSlotIndex, 0) << "the index stays";
}

TEST_F(GunTest, ValidGunsTakeTheCurrentSlotAndUnknownIdsAreRefused)
{
    MapBoard* board = startBattleWith({0, 1, 0});
    // The board starts on the first slot that holds a gun, not simply on slot 0.
    ASSERT_EQ(board->gunSlotIndex, 1);
    board->setValidGuns(6);
    EXPECT_EQ(board->gunSlots[1], 6);
    EXPECT_EQ(board->getGun()->getId(), 6);
    Gun* kept = board->getGun();
    // A refused id must leave both the slot and the gun object as they were.
    for (int id : {0, 7}) {
        board->setValidGuns(id);
        EXPECT_EQ(board->gunSlots[1], 6) << id;
        EXPECT_EQ(board->getGun(), kept);
    }
}

TEST_F(GunTest, AGunUnlockedDuringABattleIsPutIntoTheCurrentSlot)
{
    MapBoard* board = startBattleWith({1, 0, 0});
    ASSERT_EQ(UserData::getInstance()->getGunLevel(4), 0);
    // Any non-null value stands for the live HUD here; the dispatcher only asks whether there is one.
    int hud = 0;
    UIGlobal::boardView = reinterpret_cast<BoardView*>(&hud);
    ChannelData unlock;
    unlock.type = ChannelDataType::UnlockGrant;
    // This value grants gun 4, as the checks below expect.
    unlock.value = 14;
    ChannelMsgDispatcher::handle(unlock);
    // The pointer leads to a local variable and has to be cleared before that goes out of scope,
    // or later tests would see a HUD that no longer exists.
    UIGlobal::boardView = nullptr;
    EXPECT_EQ(board->gunSlots[0], 4);
    EXPECT_EQ(board->getGun()->getId(), 4);
}

TEST_F(GunTest, TheSlotOrderFromTheCurrentGunIsStoredAtTheEnd)
{
    struct Case {
        std::vector<int> slots;
        int current;
        std::vector<int> stored;
    };
    // The stored list is the slots rotated so that the current one comes first: {2, 0, 5} with
    // current slot 2 becomes {5, 2, 0}. A negative slot is stored as 0.
    const Case cases[] = {{{2, 0, 5}, 2, {5, 2, 0}},
                          {{2, 0, 5}, 0, {2, 0, 5}},
                          {{1, 3, 4}, 1, {3, 4, 1}},
                          {{0, -2, 6}, 2, {6, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The slots are overwritten after the board is built, so the combinations reach
        // changeGunByGame without going through any gun switch.
        MapBoard* board = startBattleWith({1, 0, 0});
        for (std::size_t i = 0; i < 3; ++i)
            board->gunSlots[i] = c.slots[i];
        board->gunSlotIndex = c.current;
        board->changeGunByGame();
        EXPECT_EQ(UserData::getInstance()->getGunsEquips(), c.stored);
        TearDown();
        SetUp();
    }
}

TEST_F(GunTest, MissilesGoToTheNearestEnemiesWithOneTwoOrThreeOnTheBoard)
{
    // Distances from the gun base at (300, 161): a 100, b 300, c 500, d 700.
    struct Case {
        std::vector<char> onBoard;
        std::vector<char> targets;
    };
    // One enemy gets all three missiles. With two, the nearer gets two and the other one. From
    // three on, each of the nearest three gets one, so d is left out. The enemies are added out of
    // order to show that distance decides.
    const Case cases[] = {{{'c'}, {'c', 'c', 'c'}},
                          {{'c', 'a'}, {'a', 'a', 'c'}},
                          {{'c', 'a', 'b'}, {'a', 'b', 'c'}},
                          {{'d', 'c', 'a', 'b'}, {'a', 'b', 'c'}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onBoard.begin(), c.onBoard.end()));
        MapBoard* board = startBattleWith({4, 0, 0});
        std::map<char, Enemy*> byName;
        // Only 10 points from the base, this would be the first target if dead enemies counted.
        StillEnemy* dead = addEnemy({300, 171});
        dead->isDead = true;
        for (char name : c.onBoard)
            byName[name] = addEnemy({300, 161 + 100.0f + 200.0f * static_cast<float>(name - 'a')});
        board->getGun()->fire(0);
        // Read right after firing, with no time passed, so the missiles are in the order in which
        // the gun launched them.
        const std::vector<BulletMissile*> missiles = shotsOf<BulletMissile>();
        ASSERT_EQ(missiles.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(missiles[i]->getTarget(), byName[c.targets[i]]) << "missile " << i;
        EXPECT_EQ(soundCount(24), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(GunTest, MissileTargetsAtEqualDistanceKeepTheBoardsOrderAndNoEnemyMeansNoMissile)
{
    MapBoard* board = startBattleWith({4, 0, 0});
    board->getGun()->fire(0);
    EXPECT_TRUE(board->bullets.empty());
    EXPECT_EQ(soundCount(24), 1) << "the sound has played all the same";

    // Both stand 100 to the side and 200 above the base at (300, 161). Measured from the gun's own
    // x of 296 the left one would be nearer, so the order also shows which point is used.
    StillEnemy* right = addEnemy({400, 361});
    StillEnemy* left = addEnemy({200, 361});
    const engine::Vector<Enemy*> targets = GunMissile::chooseTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets.at(0), right);
    EXPECT_EQ(targets.at(1), left);
}

TEST_F(GunTest, TheLaserHurtsEveryEnemyOnItsProbeColumnOncePerShot)
{
    writeGunRecord(5, {.freq = 60, .atk1 = 40});
    MapBoard* board = startBattleWith({5, 0, 0});
    Gun* gun = board->getGun();
    // The probes stand every 26 points from the muzzle at (296, 231); an enemy of radius 20 is touched
    // within 46 points of one.
    StillEnemy* onBeam = addEnemy({296, 600});
    // 40 points beside the beam and therefore inside the reach of 46; the next enemy, at 54, is
    // outside it.
    StillEnemy* nearBeam = addEnemy({336, 900});
    StillEnemy* aside = addEnemy({350, 600});
    StillEnemy* below = addEnemy({296, 150});
    StillEnemy* beyond = addEnemy({296, 1250});
    StillEnemy* dead = addEnemy({296, 400});
    dead->isDead = true;
    gun->fire(0);
    const auto* laser = static_cast<GunLaser*>(gun);
    ASSERT_EQ(laser->getProbes().size(), 38u);
    // The last of 38 probes stands 37 * 26 = 962 points up the column, at 1193 on the board. The
    // enemy at 1250 is 57 points further and escapes.
    EXPECT_EQ(laser->getProbes().back()->getPosition(), engine::Vec2(30, 962));
    struct Expect {
        StillEnemy* enemy;
        int hp;
    };
    // Probes are closer together than their reach, so several touch the same enemy, yet a single
    // attack of 40 is taken off.
    for (Expect e : {Expect{onBeam, 960}, Expect{nearBeam, 960}, Expect{aside, 1000}, Expect{below, 1000},
                     Expect{beyond, 1000}, Expect{dead, 1000}})
        EXPECT_EQ(e.enemy->hp, e.hp) << e.enemy->getPosition().x << "," << e.enemy->getPosition().y;

    gun->turnTo(kGunPosition + engine::Vec2(100, 173.2f));
    ASSERT_EQ(gun->getAngle(), 30);
    // 460 points from the pivot along the new aim.
    StillEnemy* turned = addEnemy(kGunPosition + engine::Vec2(230, 398.4f));
    gun->fire(0);
    EXPECT_EQ(turned->hp, 960);
    EXPECT_EQ(onBeam->hp, 960) << "no longer on the beam";
    EXPECT_EQ(laser->getProbes().size(), 38u) << "built once";
}

TEST_F(GunTest, TheLaserSparksTwiceOnEachStruckEnemyCloseAroundTheBeam)
{
    // The sparks scatter at random; a fixed seed makes the check for one on the right give the
    // same result in every run.
    seedRandom(7);
    // An attack of 1 keeps the enemy alive through all ten shots, so each of them strikes it.
    writeGunRecord(5, {.freq = 60, .atk1 = 1});
    MapBoard* board = startBattleWith({5, 0, 0});
    Gun* gun = board->getGun();
    addEnemy({296, 600});
    constexpr int kShots = 10;
    // No time passes between the shots, so all the sparks are still on their first frame when they
    // are counted.
    for (int shot = 0; shot < kShots; ++shot)
        gun->fire(0);
    std::vector<float> sparkXs;
    for (engine::Node* child : board->effectLayer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->isFrameDisplayed(frame("bullet_1_hit_1.png")))
            sparkXs.push_back(sprite->getPosition().x);
    }
    ASSERT_EQ(sparkXs.size(), 2u * kShots);
    for (float x : sparkXs)
        EXPECT_LE(std::abs(x - 296), 10) << "within ten points either side of the vertical beam";
    EXPECT_TRUE(std::any_of(sparkXs.begin(), sparkXs.end(), [](float x) { return x > 301; }))
        << "right of the beam too, unlike a fort's falling burst";
}

TEST_F(GunTest, TheLaserBeamIsBuiltOnceAndScrolls)
{
    MapBoard* board = startBattleWith({5, 0, 0});
    Gun* gun = board->getGun();
    gun->fire(0);
    const std::size_t children = gun->getChildrenCount();
    EXPECT_EQ(children, 3u) << "glow, clipped strip and probe column";
    auto* laser = static_cast<GunLaser*>(gun);
    ASSERT_NE(laser->getStrip(), nullptr);
    EXPECT_EQ(laser->getStrip()->getChildrenCount(), 4u);
    EXPECT_EQ(laser->getStrip()->getPosition(), engine::Vec2(42, 0));
    run(0.1f);
    // The strip scrolls by about 500 points in 0.1 s.
    EXPECT_NEAR(laser->getStrip()->getPosition().y, 500, 1);
    board->doubleAtkTicks = 60;
    gun->fire(0);
    // A second shot reuses the beam and only changes its scale, so firing does not pile up
    // children.
    EXPECT_EQ(gun->getChildrenCount(), children);
    EXPECT_FLOAT_EQ(laser->getStrip()->getScale(), 1.1f);
}

TEST_F(GunTest, TheParticleGunChargesThenLaunchesAndWithoutChargeFramesFiresNothing)
{
    struct Case {
        bool doubled;
        float charge;
    };
    // Four charge frames at 0.05 s, or 0.025 s in a double attack.
    for (Case c : {Case{false, 0.2f}, Case{true, 0.1f}}) {
        SCOPED_TRACE(c.doubled);
        MapBoard* board = startBattleWith({6, 0, 0});
        if (c.doubled)
            board->doubleAtkTicks = 60;
        board->getGun()->fire(0);
        EXPECT_EQ(board->getGun()->getChildrenCount(), 1u) << "the charge";
        // Checks 0.02 s before the charge ends and again 0.02 s after it, which pins the launch to
        // the end of the charge.
        run(c.charge - 0.02f);
        EXPECT_TRUE(board->bullets.empty());
        run(0.04f);
        EXPECT_EQ(shotsOf<GunBulletParticle>().size(), 1u);
        EXPECT_EQ(soundCount(26), 1);
        EXPECT_EQ(board->getGun()->getChildrenCount(), 0u) << "the charge is gone";
        TearDown();
        SetUp();
    }

    // The qualified call goes past the gun fixture's own restartProcess, which would put the
    // charge frames back.
    FortTest::restartProcess();
    addGunFrames(false);
    MapBoard* board = startBattleWith({6, 0, 0});
    board->getGun()->fire(0);
    run(0.5f);
    EXPECT_TRUE(board->bullets.empty());
    // Without the frames there is no charge to finish, so the launch sound stays away along with
    // the shot.
    EXPECT_EQ(soundCount(26), 0);
}

TEST_F(GunTest, DemonstrationsPlayInsideTheGunWithSoundAndGoAway)
{
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        // The upgrade screen: a scene without a board.
        engine::RefPtr<engine::Scene> scene(engine::Scene::create());
        engine::Director::getInstance()->runWithScene(scene.get());
        engine::Director::getInstance()->tick(0);
        Gun* gun = Guns::create(id);
        scene->addChild(gun);
        gun->demoFire(0);
        EXPECT_GT(gun->getChildrenCount(), 0u) << "something shows at once";
        // Covers the particle gun's charge of 0.2 s, so by now every gun has played its sound
        // once.
        run(0.25f);
        EXPECT_EQ(soundCount(20 + id), 1);
        run(3.0f);
        // Only the laser's beam stays: its glow and the clipped strip.
        EXPECT_EQ(gun->getChildrenCount(), id == 5 ? 2u : 0u);
        // demoFire gave a single shot; demoStart sets up the repeating schedule.
        gun->demoStart();
        EXPECT_TRUE(gun->isScheduled("demoFire"));
        TearDown();
        SetUp();
    }
}

} // namespace
