/*
 * Tests enemies in a battle: hit points, buffs, entry into a lane, attacks on the base, and what a
 * kill does to gold, energy, combos and achievements. Enemies are either created by hand and
 * driven directly through calls such as hurt(), checkBuff() and start(), or let in by the board's
 * clock, which needs board()->start() before ticks() advances it. Kills write to shared state,
 * namely the board's counters and the UserData profile, so payments are checked as a difference
 * from an earlier reading. One tick is a tenth of a second.
 */
#include "../clock/BattleFixture.h"

#include "Fort.h"
#include "PopReachAchieveWin.h"

#include "engine/base/Log.h"
#include "engine/content/LabelAtlas.h"
#include "engine/content/ProgressTimer.h"

#include <algorithm>
#include <string>

namespace battle_test {
namespace {

using EnemyTest = BattleTest;

TestEnemy* enemyOf(int id) { return TestEnemy::create(id); }

TEST_F(EnemyTest, HitPointsScaleWithEnemyLevelAndDifficultyInBattleOnly)
{
    struct Case {
        int enemyLevel;
        int difficulty;
        int sceneTag;
        int hp;
        int enemyId = 1;
    };
    // Base points are multiplied by 1 + 0.1 * (level - 1), cut to a whole number, then multiplied
    // by the difficulty. Level 3 on difficulty 3 gives 120 * 3 = 360. Cutting first matters: 1819
    // * 2 = 3638, where cutting last would give 3639. Difficulty 9 and scene tag 5 leave the 100
    // points unscaled.
    const Case cases[] = {
        {1, 1, 2, 100}, {6, 1, 2, 150}, {2, 2, 2, 220}, {3, 3, 2, 360},
        {1, 4, 2, 400}, {1, 9, 2, 100}, {6, 4, 5, 100},
        // In single precision the factor 1.3 is a little under, so 1400 points come to 1819.9999 and then
        // 1819 (1820 in double).
        {4, 1, 2, 1819, 13}, {4, 2, 2, 3638, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.enemyLevel) + " difficulty " + std::to_string(c.difficulty) +
                     " scene tag " + std::to_string(c.sceneTag));
        // Scaling is applied when the enemy is created, so the battle has to be opened first. The
        // call takes difficulty before enemy level, the reverse of Case.
        openBattle({}, 1, 1, c.difficulty, c.enemyLevel, c.sceneTag);
        TestEnemy* enemy = enemyOf(c.enemyId);
        EXPECT_EQ(enemy->hp, c.hp);
        EXPECT_EQ(enemy->maxHp, c.hp);
    }
}

TEST_F(EnemyTest, EmptyCrateTakesFixedValuesAndBossShotsHaveNoBar)
{
    TestEnemy* crate = enemyOf(38);
    EXPECT_EQ(crate->hp, 1);
    EXPECT_EQ(crate->radius, 45);
    EXPECT_EQ(crate->gold, 0);
    EXPECT_FALSE(crate->isCounted);
    ASSERT_NE(crate->getHpBarBg(), nullptr);
    EXPECT_FALSE(crate->getHpBarBg()->isVisible());
    EXPECT_EQ(crate->getHpBarBg()->getLocalZOrder(), 2);
}

TEST_F(EnemyTest, HurtLowersTheBarAndKillsOnce)
{
    openBattle({});
    TestEnemy* walker = enemyOf(1);
    EXPECT_FALSE(walker->hurt(25));
    EXPECT_EQ(walker->hp, 75);
    EXPECT_TRUE(walker->getHpBarBg()->isVisible());
    EXPECT_FLOAT_EQ(walker->getHpBar()->getPercentage(), 75.0f);
    EXPECT_EQ(walker->getHpBar()->getMidpoint(), engine::Vec2(0, 1)) << "the bar empties toward its left end";
    EXPECT_EQ(walker->getHpBar()->getBarChangeRate(), engine::Vec2(1, 0));

    UserData* profile = UserData::getInstance();
    const int gold = profile->getGold();
    TestEnemy* weak = enemyOf(2);
    // Enemy 2 dies from a single point. The reward belongs to the change from alive to dead, so
    // neither the repeated hit nor the later remove() adds gold or a kill.
    EXPECT_TRUE(weak->hurt(1));
    EXPECT_TRUE(weak->isDead);
    EXPECT_TRUE(weak->hurt(1)) << "a further hit reports the enemy dead";
    EXPECT_EQ(weak->hp, 0);
    EXPECT_EQ(profile->getGold(), gold + 25) << "paid once";
    EXPECT_EQ(profile->getKillById(2), 1);
    EXPECT_EQ(board()->killCount, 1);
    EXPECT_EQ(board()->goldEarned, 25);

    weak->remove();
    EXPECT_EQ(profile->getGold(), gold + 25) << "a second death is ignored";
    EXPECT_EQ(board()->killCount, 1);
}

TEST_F(EnemyTest, HitTestUsesTheCircleAndTheCover)
{
    openBattle({});
    TestEnemy* enemy = enemyOf(1);
    enemy->setPosition(300, 600);
    struct Case {
        engine::Vec2 point;
        int extra;
        bool hit;
    };
    // Enemy 1 has a radius of 30, and the edge counts as a hit. The point (322, 622) is about 31.1
    // away, so it misses until an extra reach of 2 widens the circle to 32.
    const Case cases[] = {
        {{300, 600}, 0, true},  {{330, 600}, 0, true}, {{331, 600}, 0, false}, {{322, 622}, 0, false},
        {{322, 622}, 2, true},  {{300, 565}, 5, true}, {{300, 564}, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enemy->detectCollision(c.point, c.extra), c.hit) << c.point.x << "," << c.point.y << " +" << c.extra;

    // The cover of the cell in standingOn overrides the circle, so even the centre point misses
    // until the cover is cleared.
    MapGrid* covered = board()->getGridByIndex(20);
    covered->setCover(3);
    enemy->standingOn = covered;
    EXPECT_FALSE(enemy->detectCollision({300, 600}, 0)) << "a cover hides the enemy";
    covered->setCover(0);
    EXPECT_TRUE(enemy->detectCollision({300, 600}, 0));
}

TEST_F(EnemyTest, StrongerSlowReplacesTheValueAndRestartsTheCountdown)
{
    // The value is the percentage of speed left, so the smaller number is the stronger slow. An
    // equal or smaller one takes over the value and restarts the countdown from its own period of
    // 30; a weaker one changes nothing, leaving the first countdown at 20 - 1 = 19.
    struct Case {
        int first;
        int second;
        int value;
        int countdown;
    };
    // One tick passes between the two slows.
    for (const Case c : {Case{60, 50, 50, 30}, Case{50, 60, 50, 19}, Case{50, 50, 50, 30}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        TestEnemy* enemy = enemyOf(1);
        enemy->addBuff(Buff::Slow, 20, 1, c.first);
        enemy->checkBuff(0.1f);
        enemy->addBuff(Buff::Slow, 30, 5, c.second);
        ASSERT_NE(enemy->getSlowBuff(), nullptr);
        EXPECT_EQ(enemy->getSlowBuff()->value, c.value);
        EXPECT_EQ(enemy->getSlowBuff()->countdown, c.countdown);
        EXPECT_EQ(enemy->getSlowBuff()->period, 20) << "period and times stay";
        EXPECT_EQ(enemy->getSlowBuff()->times, 1);
    }
}

TEST_F(EnemyTest, AtMostTwoBurnsQueueAndAStrongerOneReplacesTheLast)
{
    TestEnemy* enemy = enemyOf(1);
    enemy->addBuff(Buff::None, 1, 1, 99);
    EXPECT_TRUE(enemy->getHurtBuffs().empty());
    auto values = [enemy] {
        std::vector<int> v;
        for (EnemyBuff* buff : enemy->getHurtBuffs())
            v.push_back(buff->value);
        return v;
    };
    // The values 10 and 20 fill the two places. 5 is weaker than the last entry and is dropped,
    // while the later 30 replaces 20; the burn at the front is untouched.
    for (int value : {10, 20, 5})
        enemy->addBuff(Buff::Hurt, 10, 1, value);
    EXPECT_EQ(values(), (std::vector<int>{10, 20}));
    enemy->addBuff(Buff::Hurt, 10, 1, 30);
    EXPECT_EQ(values(), (std::vector<int>{10, 30}));
}

TEST_F(EnemyTest, OnlyTheFirstBurnRunsAndAHeatBurnLandsOnTheNextTick)
{
    TestEnemy* enemy = enemyOf(1);
    // A period of 0 makes the burn due on the first tick: 100 - 7 = 93. It then leaves the queue,
    // and the second burn starts counting only on the following tick.
    enemy->addBuff(Buff::Hurt, 0, 1, 7);
    enemy->addBuff(Buff::Hurt, 3, 2, 4);
    enemy->checkBuff(0.1f);
    EXPECT_EQ(enemy->hp, 93);
    ASSERT_EQ(enemy->getHurtBuffs().size(), 1u);
    EXPECT_EQ(enemy->getHurtBuffs().front()->countdown, 3) << "the second burn waited";

    std::vector<int> hpByTick;
    for (int i = 0; i < 7; ++i) {
        enemy->checkBuff(0.1f);
        hpByTick.push_back(enemy->hp);
    }
    // A period of 3 puts each hit on the third tick of its countdown, so 4 points are lost on
    // ticks three and six. After its two times the burn is removed.
    EXPECT_EQ(hpByTick, (std::vector<int>{93, 93, 89, 89, 89, 85, 85}));
    EXPECT_TRUE(enemy->getHurtBuffs().empty());
}

TEST_F(EnemyTest, SlowSetsTheSpeedWhileItLastsAndTintsTheBody)
{
    TestEnemy* enemy = enemyOf(1);
    enemy->addBuff(Buff::Slow, 3, 1, 50);
    enemy->checkBuff(0.1f);
    // Speed is a whole number: 50 percent of 75 is 37.5, cut to 37. The move is restarted only
    // when the speed really changes.
    EXPECT_EQ(enemy->speed, 37);
    EXPECT_EQ(enemy->restarts, 1);
    EXPECT_EQ(enemy->getBody()->getColor(), (engine::Color3B{0, 191, 250}));
    enemy->checkBuff(0.1f);
    EXPECT_EQ(enemy->restarts, 1) << "the same speed does not restart the move";
    enemy->checkBuff(0.1f);
    EXPECT_EQ(enemy->speed, 75) << "the period is over";
    EXPECT_EQ(enemy->restarts, 2);
    EXPECT_EQ(enemy->getSlowBuff(), nullptr) << "released with its last period";
    enemy->checkBuff(0.1f);
    EXPECT_EQ(enemy->getBody()->getColor(), engine::Color3B::WHITE);

    TestEnemy* unslowed = enemyOf(1);
    // A slow of 100 percent keeps the speed at 75, so nothing restarts although a buff was added.
    unslowed->addBuff(Buff::Slow, 5, 1, 100);
    unslowed->checkBuff(0.1f);
    EXPECT_EQ(unslowed->speed, 75);
    EXPECT_EQ(unslowed->restarts, 0);
}

TEST_F(EnemyTest, ThirdKillInOneTickPaysDoubleAndTheClockClearsTheCount)
{
    openBattle({{0, 1000, 2, {1}}});
    UserData* profile = UserData::getInstance();
    const int gold = profile->getGold();
    std::vector<int> paid;
    // The clock is not running yet, so all four kills fall in one tick. From the third on, the
    // gold of 10 is doubled: 10 + 10 + 20 + 20 = 60.
    for (int i = 0; i < 4; ++i) {
        const int before = profile->getGold();
        enemyOf(1)->hurt(1000);
        paid.push_back(profile->getGold() - before);
    }
    EXPECT_EQ(paid, (std::vector<int>{10, 10, 20, 20}));
    EXPECT_EQ(board()->goldEarned, 60);
    EXPECT_EQ(profile->getGold(), gold + 60);
    EXPECT_EQ(board()->energy, 3) << "energy uses the single gold: 1 per kill after the first";

    board()->start();
    // The tick reports the four kills to the HUD as one multi-kill and sets tickKills back to 0.
    // The single kill after it therefore pays plain gold and leaves the HUD count at 1.
    ticks(1);
    EXPECT_EQ(hud()->getMultiKills(), 1);
    EXPECT_EQ(board()->tickKills, 0);
    const int before = profile->getGold();
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(profile->getGold() - before, 10);
    ticks(1);
    EXPECT_EQ(hud()->getMultiKills(), 1);
}

TEST_F(EnemyTest, ComboWindowOpensWithAKillAndClosesAfterFiveSeconds)
{
    openBattle({{0, 1000, 2, {1}}});
    board()->start();
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(board()->combo, 0) << "the first kill only opens the window";
    EXPECT_EQ(board()->energy, 0);
    // A kill sets the window to 50 ticks. The second kill comes after 49 of them, still counts,
    // and opens a full window again, so the combo survives another 49 ticks and is lost on the
    // 50th.
    EXPECT_EQ(board()->comboTicks, 50);
    ticks(49);
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(board()->combo, 1);
    EXPECT_EQ(hud()->getCombNum(), 1);
    EXPECT_EQ(board()->energy, 1);
    ticks(49);
    EXPECT_EQ(board()->combo, 1);
    ticks(1);
    EXPECT_EQ(board()->combo, 0);
    EXPECT_EQ(hud()->getCombNum(), 0);
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(board()->combo, 0);
    EXPECT_EQ(board()->energy, 1);
}

TEST_F(EnemyTest, LongCombosAddEnergy)
{
    struct Case {
        int id;
        int comboBefore;
        int energy;
    };
    // Energy follows the enemy's gold and the combo reached by the kill. For enemy 1, worth 10
    // gold, combo 10 gives 1, 11 gives 2, 20 still gives 2 and 21 gives 4, so the steps lie just
    // above 10 and 20. Enemies 4 and 2, worth 100 and 25 gold, give 10 and 3.
    const Case cases[] = {{1, 9, 1}, {1, 10, 2}, {1, 19, 2}, {1, 20, 4}, {4, 0, 10}, {2, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("enemy " + std::to_string(c.id) + " after combo " + std::to_string(c.comboBefore));
        openBattle({});
        board()->combo = c.comboBefore;
        // The window must be open for the kill to raise the combo; otherwise the kill would only
        // open it.
        board()->comboTicks = 5;
        enemyOf(c.id)->hurt(1000);
        EXPECT_EQ(board()->combo, c.comboBefore + 1);
        EXPECT_EQ(board()->energy, c.energy);
    }
}

TEST_F(EnemyTest, EntryIsRefusedWhereTheLaneCellIsClosed)
{
    enum Setup { Open, Blocked, Fort, Impassable, Cover1, Cover2 };
    struct Case {
        const char* name;
        Setup setup;
        Direction direction;
        bool air;
        int kind;
        bool placed;
    };
    // Direction is the way of travel, so Down enters from above. For ground enemies cover 1 closes
    // the way in from the side and cover 2 the one from above. Aircraft ignore the obstacle, but
    // ordinary ones are refused from the side and transports from above.
    const Case cases[] = {
        {"open", Open, Down, false, Enemy::kOrdinary, true},
        {"obstacle", Blocked, Down, false, Enemy::kOrdinary, false},
        {"fort", Fort, Down, false, Enemy::kOrdinary, false},
        {"impassable", Impassable, Right, false, Enemy::kOrdinary, false},
        {"cover 1 from the side", Cover1, Right, false, Enemy::kOrdinary, false},
        {"cover 1 from above", Cover1, Down, false, Enemy::kOrdinary, true},
        {"cover 2 from above", Cover2, Down, false, Enemy::kOrdinary, false},
        {"cover 2 from the side", Cover2, Left, false, Enemy::kOrdinary, true},
        {"aircraft over an obstacle", Blocked, Down, true, Enemy::kOrdinary, true},
        {"aircraft from the side", Open, Right, true, Enemy::kOrdinary, false},
        {"transport from the side", Open, Left, true, Enemy::kTransport, true},
        {"transport from above", Open, Down, true, Enemy::kTransport, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBattle({});
        MapGrid* cell = board()->getGridByIndex(3);
        switch (c.setup) {
        case Blocked: cell->setBlock(1); break;
        // The cell is made buildable before the fort is placed, and the result is asserted:
        // without a fort this case would test an open cell.
        case Fort: cell->setBuildable(true); ASSERT_TRUE(cell->setFort(1)); break;
        case Impassable: cell->setPassable(false); break;
        case Cover1: cell->setCover(1); break;
        case Cover2: cell->setCover(2); break;
        case Open: break;
        }
        TestEnemy* enemy = TestEnemy::create(1, c.kind, c.air);
        enemy->start(3, c.direction);
        EXPECT_EQ(board()->enemies.contains(enemy), c.placed);
        engine::Node* layer = c.air ? board()->airLayer : board()->groundLayer;
        EXPECT_EQ(enemy->getParent(), c.placed ? layer : nullptr);
    }
    openBattle({});
    TestEnemy* lost = enemyOf(1);
    lost->start(96, Down);
    EXPECT_EQ(lost->getParent(), nullptr) << "no such cell";
}

TEST_F(EnemyTest, TheClockDropsAnEnemyRefusedAtABlockedLaneCell)
{
    openBattle({{0, 0, 2, {1, 4}}});
    // The first enemy of the wave heads for cell 0, so blocking that cell leaves only enemy 4 on
    // the board.
    board()->getGridByIndex(0)->setBlock(2);
    board()->start();
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 1u);
    EXPECT_EQ(board()->enemies.at(0)->id, 4);
}

TEST_F(EnemyTest, SingleImageIsRotatedToFaceItsWay)
{
    struct Case {
        Direction direction;
        float rotation;
    };
    // One enemy is turned through all four directions, so each angle must be set outright and not
    // added to the previous one.
    TestEnemy* enemy = enemyOf(1);
    for (const Case c : {Case{Down, 0}, Case{Left, 90}, Case{Up, 180}, Case{Right, 270}}) {
        enemy->setDirection(c.direction);
        EXPECT_EQ(enemy->direction, c.direction);
        EXPECT_FLOAT_EQ(enemy->getBody()->getRotation(), c.rotation) << "direction " << c.direction;
    }
}

TEST_F(EnemyTest, FramesOfADirectionAreLoopedFromTheEnemysSheet)
{
    addImageFile("res/enemy_1.png");
    engine::ValueMap frames;
    for (int i = 1; i <= 3; ++i)
        frames["enemy_1_d_" + std::to_string(i) + ".png"] = engine::ValueMap{
            {"frame", "{{0,0},{4,4}}"}, {"offset", "{0,0}"}, {"rotated", false}, {"sourceSize", "{4,4}"}};
    writePlist(root / "package" / "res" / "enemy_1.plist",
               {{"frames", frames}, {"metadata", engine::ValueMap{{"format", 2}, {"textureFileName", "enemy_1.png"}}}});

    openBattle({});
    TestEnemy* enemy = enemyOf(1);
    board()->groundLayer->addChild(enemy);
    // The sheet has no frames for Left. Going there first checks that the return to Down clears
    // what the other direction left on the body: rotation 0 and a single running action.
    enemy->setDirection(Left);
    enemy->setDirection(Down);
    engine::Sprite* body = enemy->getBody();
    EXPECT_FLOAT_EQ(body->getRotation(), 0) << "animated art is drawn for each direction";
    ASSERT_EQ(body->getNumberOfRunningActions(), 1u);
    std::vector<engine::SpriteFrame*> shown;
    for (int i = 0; i < 7; ++i) {
        shown.push_back(body->getSpriteFrame());
        director()->tick(0.05f);
    }
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> expected;
    for (int i : {1, 2, 3, 1, 2, 3, 1})
        expected.push_back(cache->findSpriteFrame("enemy_1_d_" + std::to_string(i) + ".png"));
    EXPECT_EQ(shown, expected) << "the frames loop at 0.05 s each";
}

TEST_F(EnemyTest, EnteredEnemyStopsInReachAndShootsTheBase)
{
    openBattle({{0, 0, 2, {3, 1}}});
    board()->start();
    ticks(1);
    // The casts are unchecked and rely on the fixture's board creating TestEnemy objects. The list
    // keeps the order of the wave, 3 then 1.
    auto* shooter = static_cast<TestEnemy*>(board()->enemies.at(0));
    auto* walker = static_cast<TestEnemy*>(board()->enemies.at(1));
    ticks(12);
    EXPECT_TRUE(shooter->isAttacking);
    EXPECT_EQ(shooter->direction, Down);
    EXPECT_FALSE(walker->isAttacking) << "out of reach";
    // Read only once the shooter is attacking, so the difference covers ten full ticks with one
    // shot each.
    const int hp = board()->hp;
    ticks(10);
    EXPECT_EQ(hp - board()->hp, 100) << "ten shots of 10 in one second";
}

TEST_F(EnemyTest, ReachIsTheGunsRadiusPlusTheEnemysOwn)
{
    struct Case {
        int id;
        engine::Vec2 offset;
        bool attacks;
    };
    // The reach of enemy 1 is 106, measured as a circle: (74, 75) is about 105.4 away and attacks,
    // while (75, 75) is about 106.1 away and does not.
    const Case cases[] = {
        {1, {0, 106}, true}, {1, {0, 107}, false}, {1, {-106, 0}, true},
        {1, {74, 75}, true}, {1, {75, 75}, false}, {3, {0, 900}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("enemy " + std::to_string(c.id) + " at " + std::to_string(c.offset.x) + "," +
                     std::to_string(c.offset.y));
        openBattle({});
        TestEnemy* enemy = enemyOf(c.id);
        board()->groundLayer->addChild(enemy);
        enemy->setPosition(board()->getGunAtkPos() + c.offset);
        enemy->checkDistance(0.1f);
        EXPECT_EQ(enemy->isAttacking, c.attacks);
        EXPECT_EQ(enemy->isScheduled("fire"), c.attacks);
    }
}

TEST_F(EnemyTest, ExplosionSoundPlaysAtMostOncePerSecond)
{
    openBattle({{0, 1000, 2, {1}}});
    addFrames("effect_die_xpl_", 3);
    board()->start();
    // Only explosions: the gun fires (and sounds) on its own rhythm once the board has started.
    auto bombs = [] {
        const std::vector<std::string> effects = audioCalls("playEffect");
        return static_cast<std::size_t>(std::count_if(effects.begin(), effects.end(), [](const std::string& call) {
            return call.find(SoundMgr::fileOf(SoundBomb)) != std::string::npos;
        }));
    };
    enemyOf(1)->hurt(1000);
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(bombs(), 1u);
    // The first blast sets a limit of 10 ticks. A second kill in the same tick is silent, as is
    // one after 9 ticks; after the tenth tick the next blast sounds again.
    EXPECT_EQ(board()->getBombLimit(), 10);
    ticks(9);
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(bombs(), 1u);
    ticks(1);
    enemyOf(1)->hurt(1000);
    EXPECT_EQ(bombs(), 2u);
    EXPECT_GE(board()->effectLayer->getChildrenCount(), 1u) << "the blast plays on the effect layer";
}

TEST_F(EnemyTest, CratesAndBossesLeaveTheirOwnRemains)
{
    openBattle({});
    TestEnemy* ordinary = enemyOf(1);
    board()->groundLayer->addChild(ordinary);
    ordinary->hurt(1000);
    EXPECT_EQ(ordinary->getParent(), nullptr);
    // A crate or boss stays on the ground layer after death, unlike the ordinary enemy above, so
    // having a parent does not mean that an enemy is alive.
    for (int kind : {Enemy::kSupply, Enemy::kBoss}) {
        TestEnemy* enemy = TestEnemy::create(1, kind);
        board()->groundLayer->addChild(enemy);
        enemy->hurt(1000);
        EXPECT_TRUE(enemy->isDead);
        EXPECT_EQ(enemy->getParent(), board()->groundLayer) << "kind " << kind;
    }
    TestEnemy* part = TestEnemy::create(1, Enemy::kBossPart);
    const int kills = board()->killCount;
    part->hurt(1000);
    EXPECT_EQ(board()->killCount, kills) << "boss parts are not kills";
}

TEST_F(EnemyTest, KillsReachAchievementsInTurn)
{
    openBattle({});
    UserData* profile = UserData::getInstance();
    // The profile tracks one achievement at a time for an enemy id. For enemy 2, cup 1 is reached
    // with the second kill and tracking moves to cup 2; two more kills reach that one, and 0 then
    // means nothing is left to track.
    ASSERT_EQ(profile->getTrackedCup(2), 1);
    enemyOf(2)->hurt(1);
    EXPECT_EQ(topWindow<PopReachAchieveWin>(), nullptr);
    enemyOf(2)->hurt(1);
    ASSERT_NE(topWindow<PopReachAchieveWin>(), nullptr);
    EXPECT_EQ(topWindow<PopReachAchieveWin>()->cupId, 1);
    EXPECT_EQ(profile->getTrackedCup(2), 2);
    enemyOf(2)->hurt(1);
    enemyOf(2)->hurt(1);
    ASSERT_NE(topWindow<PopReachAchieveWin>(), nullptr);
    EXPECT_EQ(topWindow<PopReachAchieveWin>()->cupId, 2);
    EXPECT_EQ(profile->getTrackedCup(2), 0) << "cup 3 counts another enemy";
}

TEST_F(EnemyTest, ScoutShowersCoinsAndOthersShowTheirGold)
{
    openBattle({});
    addImageFile("pop/effect_gold.png");
    TestEnemy* scout = enemyOf(15);
    scout->setPosition(300, 700);
    scout->hurt(1);
    std::size_t coins = 0;
    // Coins are recognised by their z-order of 10, which keeps other effects on the layer out of
    // the count.
    for (engine::Node* child : board()->effectLayer->getChildren())
        if (child->getLocalZOrder() == 10)
            ++coins;
    EXPECT_EQ(coins, 13u);
    ticks(40);
    EXPECT_EQ(board()->effectLayer->getChildrenCount(), 0u) << "every coin flies off and goes";

    addImageFile("num/gain_gold.png");
    // Sets the kill count by hand so that one kill is the third of its tick. Enemy 4 then pays 2 *
    // 100 = 200.
    board()->tickKills = 2;
    const int gold = UserData::getInstance()->getGold();
    enemyOf(4)->hurt(1000);
    EXPECT_EQ(UserData::getInstance()->getGold() - gold, 200) << "the third kill of the tick";
    std::vector<std::string> labels;
    for (engine::Node* child : board()->effectLayer->getChildren())
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child))
            labels.push_back(label->getString());
    EXPECT_EQ(labels, (std::vector<std::string>{"/100"})) << "the label shows the undoubled gold";
    ticks(3);
    EXPECT_EQ(board()->effectLayer->getChildrenCount(), 0u) << "the label rises and goes";
}

} // namespace
} // namespace battle_test
