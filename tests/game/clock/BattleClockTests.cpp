#include "BattleFixture.h"

#include "Common.h"
#include "GameEvent.h"
#include "Gun.h"
#include "PopFailedWin.h"
#include "PopGainView.h"
#include "SysEnemyTeam.h"
#include "SysEnemyWave.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

namespace battle_test {
namespace {

using ClockTest = BattleTest;

bool logged(const engine::LogCapture& log, const std::string& line)
{
    return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
}

TEST_F(ClockTest, TeamIsReleasedWhenItsDelayRunsOut)
{
    openBattle({{0, 0, 2, {1}}, {0, 30, 2, {0, 1}}});
    board()->start();
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 1u) << "delay 0 goes out on the first tick";
    ticks(29);
    EXPECT_EQ(board()->enemies.size(), 1u) << "delay 30 is still waiting after 30 ticks";
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 2u) << "delay 30 goes out on the 31st tick";
    EXPECT_EQ(board()->countedEnemies, 2);
    EXPECT_EQ(board()->enemies.at(1)->getParent(), board()->groundLayer);
}

TEST_F(ClockTest, TeamsOfEqualDelayLeaveInFileOrder)
{
    openBattle({{0, 5, 3, {2}}, {0, 5, 1, {4}}, {0, 5, 2, {1}}});
    board()->start();
    ticks(6);
    std::vector<int> ids;
    for (Enemy* enemy : board()->enemies)
        ids.push_back(enemy->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1}));
}

TEST_F(ClockTest, EachLaneEntersItsOwnCellsFromItsOwnSide)
{
    struct Case {
        int lane;
        std::vector<int> cells;
        Direction direction;
        engine::Vec2 startOffset;
    };
    const std::vector<Case> cases = {
        {1, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72}, Right, {-75, 0}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7}, Down, {0, 75}},
        {3, {7, 15, 23, 31, 39, 47, 55, 63, 71, 79}, Left, {75, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lane " + std::to_string(c.lane));
        openBattle({{0, 0, c.lane, std::vector<int>(10, 1)}});
        board()->start();
        ticks(1);
        ASSERT_EQ(board()->enemies.size(), c.cells.size());
        EXPECT_EQ(board()->countedEnemies, static_cast<int>(c.cells.size()));
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            auto* enemy = static_cast<TestEnemy*>(board()->enemies.at(k));
            EXPECT_EQ(enemy->direction, c.direction);
            // One tick of 0.1 s into a 1 s walk of one cell.
            const engine::Vec2 cell = MapGrid::centreOf(c.cells[k]);
            const engine::Vec2 expected = cell + c.startOffset * 0.9f;
            EXPECT_NEAR(enemy->getPositionX(), expected.x, 0.5f) << "enemy " << k;
            EXPECT_NEAR(enemy->getPositionY(), expected.y, 0.5f) << "enemy " << k;
        }
        ticks(10);
        auto* last = static_cast<TestEnemy*>(board()->enemies.back());
        ASSERT_TRUE(last->entered);
        EXPECT_EQ(last->entered->getIndex(), c.cells.back());
    }
}

TEST_F(ClockTest, UnknownIdsAreSkippedAndUncounted)
{
    openBattle({{0, 0, 2, {0, 99, 1, 20}}});
    board()->start();
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 1u);
    EXPECT_EQ(board()->enemies.at(0)->id, 1);
    EXPECT_EQ(board()->countedEnemies, 1);
}

TEST_F(ClockTest, ClearanceRunsAfterThreeSecondsAndThenEveryTwo)
{
    openBattle({{0, 0, 2, {1}}, {0, 35, 2, {1}}, {1, 0, 2, {1}}});
    board()->start();
    ticks(2);
    killAll();
    ticks(27); // 2.9 s
    EXPECT_EQ(board()->enemies.size(), 1u) << "the dead stay listed until the first check";
    ticks(2); // 3.1 s
    EXPECT_TRUE(board()->enemies.empty());

    ticks(6); // the second team left at 3.6 s
    ASSERT_EQ(board()->enemies.size(), 1u);
    killAll();
    ticks(12); // 4.9 s
    EXPECT_EQ(board()->enemies.size(), 1u) << "no check between 3 s and 5 s";
    EXPECT_FALSE(board()->bannerPlaying);
    ticks(2); // 5.1 s
    EXPECT_TRUE(board()->enemies.empty());
    EXPECT_TRUE(board()->bannerPlaying) << "the wave ended on the tick after its clearance";
}

TEST_F(ClockTest, LiveEnemiesOrAircraftHoldTheWaveOpen)
{
    openBattle({{0, 0, 2, {1, 2}}});
    board()->start();
    ticks(2);
    board()->enemies.at(1)->hurt(1000);
    ticks(40);
    EXPECT_EQ(board()->enemies.size(), 2u) << "one enemy still lives";

    board()->enemies.at(0)->hurt(1000);
    board()->airLayer->addChild(engine::Node::create());
    ticks(20);
    EXPECT_EQ(board()->enemies.size(), 2u) << "something is still in the air";
    board()->airLayer->removeAllChildren();
    ticks(20);
    EXPECT_TRUE(board()->enemies.empty());
}

TEST_F(ClockTest, LiveCratesAreParkedAndComeBackWithTheNextWave)
{
    openBattle({{0, 0, 2, {1, 38}}, {1, 0, 2, {1}}});
    board()->start();
    ticks(2);
    EXPECT_EQ(board()->countedEnemies, 1) << "a crate does not count";
    Enemy* crate = board()->enemies.at(1);
    board()->enemies.at(0)->hurt(1000);
    ticksUntil([] { return board()->enemies.empty(); }, 40);
    ASSERT_TRUE(board()->enemies.empty()) << "a live crate does not hold the wave open";
    ASSERT_EQ(board()->parkedEnemies.size(), 1u);
    EXPECT_EQ(board()->parkedEnemies.at(0), crate);
    EXPECT_FALSE(board()->bannerPlaying);
    ticks(1);
    EXPECT_TRUE(board()->bannerPlaying);
    EXPECT_TRUE(board()->parkedEnemies.empty());
    EXPECT_TRUE(board()->enemies.contains(crate));
}

TEST_F(ClockTest, ACrateStaysATargetInAGapBetweenTeamsOfItsWave)
{
    openBattle({{0, 0, 2, {1, 38}}, {0, 80, 2, {1}}});
    board()->start();
    ticks(2);
    Enemy* crate = board()->enemies.at(1);
    board()->enemies.at(0)->hurt(1000);
    ticks(50); // two clearance checks, the second team not out yet
    EXPECT_TRUE(board()->enemies.contains(crate)) << "forts and shots look for it in this list";
    EXPECT_TRUE(board()->parkedEnemies.empty());

    ticksUntil([] { return board()->enemies.size() == 3; }, 40);
    board()->enemies.at(2)->hurt(1000);
    ticksUntil([] { return board()->enemies.empty(); }, 40);
    ASSERT_EQ(board()->parkedEnemies.size(), 1u) << "parked once the wave has released everything";
    EXPECT_EQ(board()->parkedEnemies.at(0), crate);
}

TEST_F(ClockTest, BannerPausesOneSecondBeforeTheNextWave)
{
    openBattle({{0, 0, 2, {2}}, {1, 0, 2, {1}}, {1, 3, 3, {1}}});
    board()->start();
    EXPECT_EQ(hud()->getWaveNumber(), 1);
    ticks(1);
    killAll();
    ticksUntil([] { return board()->bannerPlaying; });
    ASSERT_TRUE(board()->bannerPlaying);
    int bannerTicks = 0;
    while (board()->bannerPlaying && bannerTicks < 20) {
        EXPECT_TRUE(board()->enemies.empty()) << "nothing is released during the banner";
        EXPECT_EQ(board()->getWaveIndex(), 0);
        EXPECT_EQ(hud()->getWaveNumber(), 1);
        ticks(1);
        ++bannerTicks;
    }
    // The banner's wait takes its first step in the frame that starts it.
    EXPECT_GE(bannerTicks, 9);
    EXPECT_LE(bannerTicks, 10) << "the banner lasts one second";
    EXPECT_EQ(board()->getWaveIndex(), 1);
    EXPECT_EQ(hud()->getWaveNumber(), 2);
    EXPECT_TRUE(board()->enemies.empty()) << "the new wave counts from the next tick";
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 1u) << "the new wave's delay 0 goes out on its first tick";
    ticks(3);
    EXPECT_EQ(board()->enemies.size(), 2u) << "and delay 3 on its fourth";
}

TEST_F(ClockTest, VictoryWaitsForTheBossLock)
{
    engine::LogCapture log;
    openBattle({{0, 0, 2, {1}}});
    board()->start();
    board()->setLock();
    ticks(1);
    killAll();
    ticks(60);
    EXPECT_TRUE(board()->enemies.empty());
    EXPECT_TRUE(board()->absDefence) << "the base is safe once every wave is done";
    EXPECT_FALSE(logged(log, "show game win"));
    EXPECT_FALSE(hud()->battleEnded);

    board()->unLock();
    ticks(1);
    EXPECT_TRUE(logged(log, "show game win"));
    EXPECT_TRUE(hud()->battleEnded);
    EXPECT_EQ(board()->invincibleTicks, 30);
    ticks(24);
    EXPECT_EQ(UserData::getInstance()->getMapStar(1, 1), 0) << "the result is booked 2.5 s later";
    ticks(2);
    EXPECT_EQ(UserData::getInstance()->getMapStar(1, 1), 3);
}

TEST_F(ClockTest, StarsFollowTheProductOfBothRatios)
{
    struct Case {
        int hp, maxHp, kills, counted, stars;
    };
    const Case cases[] = {
        {950, 1000, 10, 10, 2}, {960, 1000, 10, 10, 3}, {1000, 1000, 19, 20, 2}, {1000, 1000, 17, 20, 1},
        {1000, 1000, 18, 20, 2}, {850, 1000, 20, 20, 1}, {1000, 1000, 0, 0, 1},   {0, 0, 5, 5, 1},
        {1000, 1000, 20, 20, 3}, {500, 1000, 20, 20, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapBoard::starsFor(c.hp, c.maxHp, c.kills, c.counted), c.stars)
            << "hp " << c.hp << "/" << c.maxHp << " kills " << c.kills << "/" << c.counted;
}

TEST_F(ClockTest, ABattleWithoutCountedEnemiesEarnsOneStar)
{
    openBattle({{0, 0, 2, {38}}});
    board()->start();
    ticks(80);
    EXPECT_EQ(board()->countedEnemies, 0);
    EXPECT_EQ(UserData::getInstance()->getMapStar(1, 1), 1);
}

TEST_F(ClockTest, BonusIsPaidOnlyWhenTheStoredStarsAreBeaten)
{
    struct Case {
        int storedStars;
        int bonus;
    };
    for (const Case c : {Case{0, 30}, Case{2, 30}, Case{3, 0}}) {
        SCOPED_TRACE("stored stars " + std::to_string(c.storedStars));
        openBattle({{0, 0, 2, {1}}}, 3, 2);
        UserData* profile = UserData::getInstance();
        if (c.storedStars > 0)
            profile->setMapStar(3, 2, c.storedStars);
        const int goldBefore = profile->getGold();
        board()->goldEarned = 100;
        board()->killCount = board()->countedEnemies = 4;
        board()->waitGameDone(0);
        EXPECT_EQ(profile->getGold() - goldBefore, c.bonus);
        EXPECT_EQ(board()->goldEarned, 100 + c.bonus);
        EXPECT_EQ(profile->getMapStar(3, 2), 3);
        EXPECT_EQ(board()->resultSceneId, 3);
        EXPECT_EQ(board()->resultStageId, 2);
        const std::unique_ptr<UserData> saved = UserData::inspect((root / "user").string());
        EXPECT_EQ(saved->getMapStar(3, 2), 3) << "the win is on disk at once";
        EXPECT_EQ(saved->getGold(), profile->getGold());
        restartProcess();
        fs::remove(root / "user" / UserData::kFileName);
    }
}

TEST_F(ClockTest, EarlyScenesReportTheNextUnplayedStage)
{
    engine::LogCapture log;
    openBattle({}, 1, 1);
    board()->goldEarned = 40;
    board()->waitGameDone(0);
    EXPECT_EQ(board()->resultSceneId, 1) << "a first clear reports the battle's own stage";
    EXPECT_EQ(board()->resultStageId, 1);
    ASSERT_NE(topWindow<PopGainView>(), nullptr);
    EXPECT_EQ(topWindow<PopGainView>()->gainKind, 1);
    EXPECT_EQ(topWindow<PopGainView>()->amount, 44) << "gold plus a one-star bonus of 10 percent";

    board()->waitGameDone(0);
    EXPECT_EQ(board()->resultSceneId, 1) << "a replay reports the stage that comes next";
    EXPECT_EQ(board()->resultStageId, 2);
}

TEST_F(ClockTest, BaseIgnoresDamageWhileProtected)
{
    struct Case {
        const char* name;
        int invincibleTicks;
        bool absDefence;
        int startHp;
        int hpAfter;
    };
    const Case cases[] = {
        {"unprotected", 0, false, 1000, 990},
        {"invincible", 5, false, 1000, 1000},
        {"absolute defence", 0, true, 1000, 1000},
        {"already down", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBattle({});
        board()->invincibleTicks = c.invincibleTicks;
        board()->absDefence = c.absDefence;
        board()->hp = c.startHp;
        board()->hurt(10);
        EXPECT_EQ(board()->hp, c.hpAfter);
    }
}

TEST_F(ClockTest, InvincibilityRunsOutWithTheClock)
{
    openBattle({{0, 100, 2, {1}}});
    board()->start();
    board()->setInvincible(3);
    board()->setInvincible(0);
    ticks(2);
    board()->hurt(10);
    EXPECT_EQ(board()->hp, 1000);
    ticks(1);
    board()->hurt(10);
    EXPECT_EQ(board()->hp, 990);
    EXPECT_FLOAT_EQ(hud()->getHpPercent(), 99.0f);
}

TEST_F(ClockTest, ClockEndsTheDoubleAttackAndCountsTheLimitsDown)
{
    openBattle({{0, 100, 2, {1}}});
    board()->start();
    const engine::RefPtr<engine::Sprite> indicator(engine::Sprite::create());
    board()->gunLayer->addChild(indicator.get());
    board()->doubleAtkEffect = indicator;
    board()->doubleAtkTicks = 2;
    board()->getGun()->setColor({255, 0, 0});
    board()->setBombLimit(3);
    ticks(2);
    EXPECT_EQ(board()->doubleAtkTicks, 0);
    EXPECT_EQ(indicator->getParent(), board()->gunLayer) << "the last tick of the double attack";
    EXPECT_EQ(board()->getBombLimit(), 1);
    ticks(1);
    EXPECT_EQ(board()->doubleAtkEffect, nullptr);
    EXPECT_EQ(indicator->getParent(), nullptr);
    EXPECT_EQ(board()->getGun()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(board()->getBombLimit(), 0);
    ticks(1);
    EXPECT_EQ(board()->getBombLimit(), 0) << "never below 0";
}

TEST_F(ClockTest, FallenBaseEndsTheBattle)
{
    engine::LogCapture log;
    openBattle({}, 4, 3);
    board()->hurt(999);
    EXPECT_FALSE(logged(log, "game over"));
    board()->hurt(50);
    EXPECT_EQ(board()->hp, 0);
    EXPECT_TRUE(logged(log, "game over"));
    ASSERT_NE(topWindow<PopFailedWin>(), nullptr);
    EXPECT_EQ(topWindow<PopFailedWin>()->sceneId, 4);
    board()->hurt(50);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "game over"), 1);
}

TEST_F(ClockTest, ALostBattleIsNeverBookedAsAWin)
{
    engine::LogCapture log;
    openBattle({{0, 0, 2, {1}}});
    board()->start();
    ticks(1);
    board()->hurt(board()->hp);
    ASSERT_TRUE(logged(log, "game over"));
    EXPECT_TRUE(board()->isPaused()) << "the failure window freezes the battle";
    GameEvent::dispatch(GameEvent::CloseWinEvent);
    EXPECT_FALSE(board()->isPaused());
    killAll();
    ticks(60);
    EXPECT_FALSE(logged(log, "show game win"));
    EXPECT_EQ(UserData::getInstance()->getMapStar(1, 1), 0);
}

TEST_F(ClockTest, NoDamageIsTakenAfterTheLastWave)
{
    openBattle({{0, 0, 2, {3}}});
    board()->start();
    ticks(5);
    const int hpWhileFighting = board()->hp;
    EXPECT_LT(hpWhileFighting, 1000) << "the shooter reaches the gun at once";
    board()->absDefence = true;
    ticks(10);
    EXPECT_EQ(board()->hp, hpWhileFighting);
}

TEST_F(ClockTest, EnergyIsCappedAndSpentOnlyWhenThereIsEnough)
{
    openBattle({});
    board()->addEnergy(60);
    board()->addEnergy(60);
    EXPECT_EQ(board()->getEnergy(), 100);
    EXPECT_FLOAT_EQ(hud()->getShownEnergy(), 100.0f);
    EXPECT_FALSE(board()->subEnergy(101));
    EXPECT_EQ(board()->getEnergy(), 100);
    EXPECT_TRUE(board()->subEnergy(40));
    EXPECT_EQ(board()->getEnergy(), 60);
    EXPECT_FLOAT_EQ(hud()->getShownEnergy(), 60.0f);
    EXPECT_TRUE(board()->subEnergy(60));
    EXPECT_EQ(board()->getEnergy(), 0);
}

TEST_F(ClockTest, HudCallsNeedALiveHud)
{
    openBattle({{0, 0, 2, {1}}, {1, 0, 2, {1}}});
    UIGlobal::boardView = nullptr;
    board()->start();
    board()->addEnergy(5);
    board()->setCombo(3);
    board()->hurt(10);
    ticks(1);
    killAll();
    ticks(50);
    EXPECT_EQ(board()->getWaveIndex(), 1);
    EXPECT_EQ(board()->getEnergy(), 5);
    EXPECT_EQ(board()->hp, 990);
}

TEST_F(ClockTest, BattleSceneHoldsTheHudOverTheBoardOfTheMapFile)
{
    const std::vector<std::uint8_t> bytes = mapBytes(1, {{0, 0, 2, {1}}});
    std::ofstream(root / "package" / "data" / "map_12.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine::Scene* battle = BoardView::scene(1, 2, 1);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getTag(), BoardView::kSceneTag);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getParent(), battle);
    EXPECT_EQ(board()->getLocalZOrder(), 0);
    EXPECT_EQ(board()->getPosition(), engine::Vec2(20, -75));
    EXPECT_EQ(board()->getMapId(), 12);
    director()->runWithScene(battle);
    director()->tick(0);
    ASSERT_NE(hud(), nullptr);
    EXPECT_EQ(hud()->getParent(), battle);
    EXPECT_EQ(hud()->getLocalZOrder(), 2);
    EXPECT_EQ(audioCalls("playMusic").size(), 1u) << "the fight music starts";
    board()->start();
    ticks(1);
    EXPECT_EQ(board()->enemies.size(), 1u);
}

TEST_F(ClockTest, SameSeedAndMapGiveTheSameBattle)
{
    auto run = [this] {
        seedRandom(20261222);
        openBattle({{0, 0, 2, {3, 1, 2}}, {0, 4, 1, {1, 4}}, {1, 0, 3, {3, 1}}});
        addFrames("bullet_1_hit_", 2);
        board()->start();
        std::string trace;
        for (int tick = 0; tick < 120; ++tick) {
            ticks(1);
            if (tick % 7 == 0)
                for (Enemy* enemy : liveEnemies())
                    enemy->addBuff(tick % 2 ? Buff::Hurt : Buff::Slow, 3, 2, 40);
            trace += std::to_string(board()->hp) + "," + std::to_string(board()->killCount) + "," +
                     std::to_string(board()->goldEarned) + "," + std::to_string(board()->energy) + ";";
            for (engine::Node* child : board()->effectLayer->getChildren())
                trace += std::to_string(child->getPositionX()) + "/" + std::to_string(child->getPositionY()) + " ";
            for (Enemy* enemy : board()->enemies)
                trace += std::to_string(enemy->getPositionX()) + ":" + std::to_string(enemy->hp) + " ";
        }
        return std::hash<std::string>{}(trace);
    };
    const std::size_t first = run();
    restartProcess();
    fs::remove(root / "user" / UserData::kFileName);
    EXPECT_EQ(run(), first);
}

TEST_F(ClockTest, ABattleReadsEachEnemyRecordOnceAndTheNextBattleReadsItAfresh)
{
    auto writeHp = [this](int hp) {
        const EnemyRecord& e = enemyRecords().front();
        writePlist(root / "package" / "data" / ("enemy_" + std::to_string(e.id) + ".xml"),
                   {{"hp", hp}, {"freq", e.freq}, {"atk", e.atk}, {"raduis", e.raduis}, {"atkRaduis", e.atkRaduis},
                    {"speed", e.speed}, {"gold", e.gold}});
    };
    writeHp(120);
    openBattle({{0, 0, 2, {1}}, {0, 5, 2, {1}}});
    board()->start();
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 1u);
    EXPECT_EQ(board()->enemies.at(0)->maxHp, 120);
    writeHp(340);
    ticks(5);
    ASSERT_EQ(board()->enemies.size(), 2u);
    EXPECT_EQ(board()->enemies.at(1)->maxHp, 120) << "the battle keeps the record it read";
    openBattle({{0, 0, 2, {1}}});
    board()->start();
    ticks(1);
    ASSERT_EQ(board()->enemies.size(), 1u);
    EXPECT_EQ(board()->enemies.at(0)->maxHp, 340);
}

TEST_F(ClockTest, NothingIsLeftAliveAfterTheBattleSceneIsReplaced)
{
    UserData::getInstance();
    SoundMgr::getInstance();
    Sys::getInstance();
    engine::AutoreleasePool::getInstance().clear();
    const std::size_t before = engine::Ref::liveCount();
    {
        openBattle({{0, 0, 2, {1, 2, 3, 38}}, {0, 0, 1, {4, 15}}, {1, 5, 3, {1, 1}}});
        board()->start();
        ticks(3);
        board()->enemies.at(0)->addBuff(Buff::Slow, 20, 2, 50);
        board()->enemies.at(0)->addBuff(Buff::Hurt, 5, 3, 1);
        board()->enemies.at(1)->hurt(5);
        ticks(20);
        for (Enemy* enemy : liveEnemies())
            if (enemy->id != 1)
                enemy->hurt(1000);
        ticks(45);
        director()->replaceScene(engine::Scene::create());
        ticks(3);
    }
    EXPECT_EQ(MapBoard::getInstance(), nullptr);
    EXPECT_EQ(UIGlobal::boardView, nullptr);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(engine::Ref::liveCount(), before + 1) << "only the new scene is left";
}

} // namespace
} // namespace battle_test
