/*
 * Checks forts from creation to sale: their art and layout, how they search, aim and fire, what
 * upgrades and sales do to the gold, and what they leave on the board. A typical test writes a
 * fort record, starts a battle, builds a fort, places still enemies and lets time run before it
 * reads hit points, sounds, bullets or sprites. writeFortRecord restarts everything process-wide,
 * so records, changed frames and profile gold have to be set up in that order. At 60 shots a
 * minute the first search comes after 1.0 s, and the run times are chosen to end shortly after an
 * expected event.
 */
#include "FortFixture.h"

#include "FortGunMove.h"

#include "BulletBase.h"
#include "FortLaser.h"
#include "FortNuclear.h"
#include "Forts.h"
#include "Res.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/MissingAssets.h"

#include "Common.h"

#include <gtest/gtest.h>

namespace {

using fort_test::FortRecord;
using fort_test::FortTest;
using fort_test::StillEnemy;

// Cell 27 (column 3, row 3) has its centre at (262, 874).
constexpr int kCell = 27;
// Enemies are placed as offsets from this point. y grows upwards, so (0, -60) lies below the fort
// and (60, 0) to its right.
const engine::Vec2 kFortAt{262, 874};

// Looks at the link from both ends, the child's parent pointer and the parent's list, so a
// half-finished removal shows up. A null child gives false, which lets a missing beam fail the
// test instead of crashing it.
bool hasChild(engine::Node* parent, engine::Node* child)
{
    return child && child->getParent() == parent && parent->getChildren().contains(child);
}

// Types 1, 3 and 7 turn: they have a base, and their barrel sits on a pivot at (37, 37), near the
// middle of the 75 x 75 cell. The other types have no base and keep the barrel at the corner.
// Level 2 is used so that the picture must follow the level asked for.
TEST_F(FortTest, FactoryMakesEachTypeWithItsArtAndRefusesOtherIds)
{
    struct Case {
        int typeId;
        bool base;
        engine::Vec2 gunAnchor;
        engine::Vec2 gunAt;
    };
    for (Case c : {Case{1, true, {0.5f, 0.3f}, {37, 37}}, Case{2, false, {0, 0}, {0, 0}},
                   Case{3, true, {0.5f, 0.35f}, {37, 37}}, Case{4, false, {0, 0}, {0, 0}},
                   Case{5, false, {0, 0}, {0, 0}}, Case{6, false, {0, 0}, {0, 0}},
                   Case{7, true, {0.5f, 0.3f}, {37, 37}}, Case{8, false, {0, 0}, {0, 0}}}) {
        SCOPED_TRACE(c.typeId);
        engine::RefPtr<Fort> fort(Forts::create(c.typeId, 2));
        ASSERT_NE(fort, nullptr);
        EXPECT_EQ(fort->getTypeId(), c.typeId);
        EXPECT_EQ(fort->getLevel(), 2);
        EXPECT_EQ(fort->getContentSize(), engine::Size(75, 75));
        EXPECT_EQ(fort->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        engine::Sprite* barrel = fort->getGunSprite();
        ASSERT_NE(barrel, nullptr);
        EXPECT_TRUE(barrel->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->findSpriteFrame("fort_" + std::to_string(c.typeId) + "_2.png")));
        EXPECT_EQ(barrel->getLocalZOrder(), 1);
        EXPECT_EQ(barrel->getAnchorPoint(), c.gunAnchor);
        EXPECT_EQ(barrel->getPosition(), c.gunAt);
        EXPECT_EQ(fort->getBaseSprite() != nullptr, c.base);
        if (c.base) {
            EXPECT_EQ(fort->getBaseSprite()->getLocalZOrder(), 0);
            EXPECT_EQ(fort->getBaseSprite()->getAnchorPoint(), engine::Vec2(0, 0));
        }
    }
    // Ids just outside the range on both sides, and a negative one, must give null.
    for (int id : {0, Forts::kMaxTypeId + 1, -1})
        EXPECT_EQ(Forts::create(id, 1), nullptr) << id;
}

// The fort table is the one list of types: the factory, the static tables and the layout file follow it.
TEST_F(FortTest, EveryTypeOfTheTableIsMadeAndHasItsRecordAndItsLayout)
{
    // Copied into a list of its own, because the map it is read from is a temporary that is gone
    // after this statement.
    const engine::ValueVector layout =
        engine::valueAt(engine::FileUtils::getInstance()->getValueMapFromFile("res/fort_pos.plist"), "fort")
            .asValueVector();
    EXPECT_EQ(layout.size(), std::size_t(FortTypes::kCount));
    for (int id = 1; id <= FortTypes::kCount; ++id) {
        // Ids start at 1 but the texts are an array from 0, hence id - 1.
        SCOPED_TRACE(FortTypes::kTexts[id - 1].name);
        EXPECT_NE(Sys::getInstance()->getFortById(id), nullptr);
        engine::RefPtr<Fort> fort(Forts::create(id, 1));
        ASSERT_NE(fort, nullptr);
        EXPECT_EQ(fort->getTypeId(), id);
    }
    EXPECT_EQ(Sys::getInstance()->getFortById(FortTypes::kCount + 1), nullptr);
}

// Entries are written for types 1 to 4 only. Type 1 has all its positions, type 4 does not turn
// and needs just the gun position, type 3 turns but lacks its pivot, and type 5 has no entry at
// all. The last two must give null and a log line that names the type.
TEST_F(FortTest, ALayoutWithoutTheTypesEntryBuildsNoFort)
{
    engine::ValueVector entries;
    for (int id = 1; id <= 4; ++id) {
        engine::ValueMap entry{{"id", id}, {"gunX", 0}, {"gunY", 0}};
        // Type 3 turns, but its entry lacks the pivot and the base position.
        if (id == 1)
            entry.insert({{"baseX", 0}, {"baseY", 0}, {"gunAnchorX", 0.5}, {"gunAnchorY", 0.3}});
        entries.push_back(entry);
    }
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile({{"fort", entries}},
                                                                      (_root / "res/fort_pos.plist").string()));
    engine::LogCapture log;
    EXPECT_NE(Forts::create(1, 1), nullptr);
    EXPECT_NE(Forts::create(4, 1), nullptr);
    EXPECT_EQ(Forts::create(3, 1), nullptr);
    EXPECT_EQ(Forts::create(5, 1), nullptr);
    EXPECT_TRUE(log.contains("res/fort_pos.plist has no entry for fort type 5"));
    EXPECT_TRUE(log.contains("the entry of fort type 3 lacks a position"));

    // The same refusal seen from the board: setFort answers false and the cell stays empty, so no
    // half-built fort is left on it.
    MapBoard* board = startBattle();
    board->getGridByIndex(kCell)->setBuildable(true);
    EXPECT_FALSE(board->getGridByIndex(kCell)->setFort(5));
    EXPECT_EQ(board->getGridByIndex(kCell)->getFort(), nullptr);
}

TEST_F(FortTest, ABattleReadsTheLayoutOnceAndTheNextBattleReadsItAfresh)
{
    // Type 2 keeps its barrel where the layout puts it.
    auto moveBarrel = [this](float x) {
        // The current file is read and written back with one number changed, so the other entries
        // survive. at(1) is the second entry, the one for type 2.
        engine::ValueMap layout = engine::FileUtils::getInstance()->getValueMapFromFile(Fort::kLayoutFile);
        layout["fort"].asValueVector().at(1).asValueMap()["gunX"] = x;
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(layout, (_root / Fort::kLayoutFile).string()));
    };
    moveBarrel(11);
    startBattle();
    EXPECT_EQ(buildFort(kCell, 2)->getGunSprite()->getPositionX(), 11);
    moveBarrel(23);
    // The file now says 23, yet a fort built in the running battle still gets 11. It goes on the
    // next cell because kCell is taken.
    EXPECT_EQ(buildFort(kCell + 1, 2)->getGunSprite()->getPositionX(), 11) << "the battle keeps what it read";
    // A new battle brings a new board, so kCell is free again, and the layout is read from the
    // file once more.
    startBattle();
    EXPECT_EQ(buildFort(kCell, 2)->getGunSprite()->getPositionX(), 23);
}

TEST_F(FortTest, FireIntervalIsCappedInBattleButNotOnTheUpgradeScreen)
{
    struct Case {
        int freq;
        int battleShots;
        int demoShots;
    };
    // 600 a minute is held to 540 in battle (every 0.111 s); 300 (every 0.2 s) is left alone.
    for (Case c : {Case{600, 9, 10}, Case{300, 5, 5}}) {
        // In 1.05 s a shot every 0.111 s makes 9, one every 0.1 s makes 10 and one every 0.2 s
        // makes 5. The extra 0.05 s keeps the last shot clear of rounding in the summed time
        // steps.
        SCOPED_TRACE(c.freq);
        writeFortRecord(2, FortRecord{.freq = c.freq});
        MapBoard* board = startBattle();
        Fort* fort = buildFort(kCell, 2);
        addEnemy(kFortAt + engine::Vec2(0, -50));
        // Shots are counted by their sound, as a difference, so earlier calls do not matter.
        const int before = soundCount(13);
        run(1.05f);
        EXPECT_EQ(soundCount(13) - before, c.battleShots);
        // The battle fort has to go first, or its shots would be counted with those of the
        // demonstration.
        fort->remove();

        // The demonstration fort hangs under a plain node of the scene and not on the board, as on
        // a screen outside the battle.
        engine::Node* screen = engine::Node::create();
        board->getParent()->addChild(screen);
        Fort* shown = Forts::create(2, 1);
        screen->addChild(shown);
        shown->demoStart();
        const int demoBefore = soundCount(13);
        run(1.05f);
        EXPECT_EQ(soundCount(13) - demoBefore, c.demoShots);
        screen->removeFromParent();
    }
}

// At 60 a minute there is one search a second, and a shot follows 0.1 s later when the barrel has
// turned. After the opening 1.15 s, each run of 1.0 s therefore covers exactly one more shot of
// 10. Both enemies start in range, and the first one added wins as long as it can be hit.
TEST_F(FortTest, ShootsTheFirstEnemyInListOrderUntilItDiesOrLeaves)
{
    writeFortRecord(1, FortRecord{.freq = 60, .atk1 = 10, .raduis = 100});
    MapBoard* board = startBattle();
    Fort* fort = buildFort(kCell, 1);
    StillEnemy* first = addEnemy(kFortAt + engine::Vec2(0, -60));
    StillEnemy* second = addEnemy(kFortAt + engine::Vec2(60, 0));

    run(1.15f); // search at 1.0 s, then the 0.1 s turn
    EXPECT_EQ(first->hp, 990);
    EXPECT_EQ(second->hp, 1000);
    EXPECT_EQ(fort->getGunSprite()->getRotation(), -180) << "turned towards the enemy below";
    run(1.0f);
    EXPECT_EQ(first->hp, 980);
    EXPECT_EQ(second->hp, 1000);

    // 300 points is far beyond the range of 100, even with the enemy's own radius of 20 added.
    first->setPosition(kFortAt + engine::Vec2(0, -300));
    run(1.0f);
    EXPECT_EQ(first->hp, 980) << "out of range";
    EXPECT_EQ(second->hp, 990);
    EXPECT_EQ(fort->getGunSprite()->getRotation(), -270) << "turned to the right";

    first->setPosition(kFortAt + engine::Vec2(0, -60));
    run(1.0f);
    EXPECT_EQ(first->hp, 970) << "no memory of the last target: the list order decides";
    EXPECT_EQ(second->hp, 990);

    first->hurt(first->hp);
    ASSERT_TRUE(first->isDead);
    // hurt with all remaining hit points must kill, otherwise the next shot would rightly go to
    // the first enemy again.
    run(1.0f);
    EXPECT_EQ(second->hp, 980);
    (void)board;
}

TEST_F(FortTest, AFortBuiltOnAPausedBoardWaitsForTheResume)
{
    writeFortRecord(2, FortRecord{.freq = 60});
    MapBoard* board = startBattle();
    board->pauseBoard();
    buildFort(kCell, 2);
    addEnemy(kFortAt + engine::Vec2(0, -50));
    // Long enough for two shots at 60 a minute if the fort's timer ran. The time is not made up
    // later: one second after the resume brings a single shot.
    run(2.05f);
    EXPECT_EQ(soundCount(13), 0);
    board->resumeBoard();
    run(1.0f);
    EXPECT_EQ(soundCount(13), 1);
}

TEST_F(FortTest, TheMachineGunFlashesAtTheMuzzleAndSparksOnTheEnemy)
{
    writeFortRecord(1, FortRecord{.freq = 60, .atk1 = 10, .raduis = 100});
    MapBoard* board = startBattle();
    Fort* fort = buildFort(kCell, 1);
    addEnemy(kFortAt + engine::Vec2(0, 60));
    // Steps of 0.005 s stop the loop on the tick in which the flash appears; coarser steps could
    // leave little of its 0.04 s to look at. The limit of 1.2 s covers the search at 1.0 s and the
    // turn of 0.1 s.
    for (float t = 0; t < 1.2f && fort->getGunSprite()->getChildrenCount() == 0; t += 0.005f)
        engine::Director::getInstance()->tick(0.005f);
    ASSERT_EQ(fort->getGunSprite()->getChildrenCount(), 1u);
    engine::Node* flash = fort->getGunSprite()->getChildren().at(0);
    EXPECT_EQ(flash->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // Half the barrel's width and 37 below its top: (15, 23) in a picture of 30 x 60.
    EXPECT_EQ(flash->getPosition(), engine::Vec2(fort_test::kBarrelWidth / 2, fort_test::kBarrelHeight - 37));
    EXPECT_EQ(std::count_if(board->effectLayer->getChildren().begin(), board->effectLayer->getChildren().end(),
                            [](engine::Node* child) {
                                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                                return sprite && sprite->isFrameDisplayed(frame("bullet_1_hit_1.png"));
                            }),
              2)
        << "two sparks burst on the enemy";
    run(0.05f);
    EXPECT_EQ(fort->getGunSprite()->getChildrenCount(), 0u) << "the flash lasts 0.04 s";
}

// Leaving out effects must not change the course of a game. The same seed is used with and without
// drawing, and the next random number after the burst has to agree; if the burst skipped its draws
// when nothing is shown, everything random after it would come out differently.
TEST_F(FortTest, EffectsNoFrameWillShowAreLeftOutButDrawTheSameRandomNumbersAndAskForTheSamePictures)
{
    MapBoard* board = startBattle();
    const auto sparks = [&] { return board->effectLayer->getChildrenCount(); };
    engine::Director* director = engine::Director::getInstance();
    const std::size_t before = sparks();

    seedRandom(5);
    Fort::showHitBurst("bullet_1_hit_", kFortAt, 5);
    // The first number after the burst tells how many numbers the burst has used up.
    const int nextWhenDrawn = random(0, 1 << 20);
    EXPECT_EQ(sparks(), before + 5);

    director->setFramesDrawn(false);
    seedRandom(5);
    Fort::showHitBurst("bullet_1_hit_", kFortAt, 5);
    EXPECT_EQ(random(0, 1 << 20), nextWhenDrawn);
    EXPECT_EQ(sparks(), before + 5) << "no spark is made when nothing is drawn";

    // This picture exists, written by SetUp, and still gives null because nothing is drawn. The
    // next one is missing, which also gives null but has to be recorded.
    EXPECT_EQ(Res::createEffectSprite("res/fort_1_fire.png"), nullptr);
    EXPECT_EQ(Res::createEffectSprite("res/no_such_flash.png"), nullptr);
    const std::vector<engine::MissingAssets::Entry> missing = engine::MissingAssets::entries();
    EXPECT_TRUE(std::any_of(missing.begin(), missing.end(), [](const engine::MissingAssets::Entry& entry) {
        return entry.kind == "image" && entry.name == "res/no_such_flash.png";
    })) << "a missing picture is reported as when the flash is made";
}

TEST_F(FortTest, AnEnemyOnACoveredCellIsNeverChosen)
{
    writeFortRecord(1, FortRecord{.freq = 60, .atk1 = 10, .raduis = 100});
    MapBoard* board = startBattle();
    buildFort(kCell, 1);
    // The covered enemy stands on the neighbouring cell one row away and is first in the list, so
    // only the cover keeps it from being chosen. StillEnemy reports the cell under its position,
    // which is how the cover applies to it. Three shots fall within 3.15 s, all on the other
    // enemy: 1000 - 3 * 10 = 970.
    board->getGridByIndex(kCell - 8)->setCover(3);
    StillEnemy* covered = addEnemy(MapGrid::centreOf(kCell - 8));
    StillEnemy* open = addEnemy(MapGrid::centreOf(kCell + 1));
    run(3.15f);
    EXPECT_EQ(covered->hp, 1000);
    EXPECT_EQ(open->hp, 970);
}

TEST_F(FortTest, PaidUpgradesRaiseTheLevelAndArtAndSaleRefundsThirtyPercent)
{
    writeFortRecord(1, FortRecord{.atk1 = 10, .atk2 = 20, .atk3 = 30, .cost1 = 100, .cost2 = 150, .cost3 = 200});
    MapBoard* board = startBattle();
    Fort* fort = buildFort(kCell, 1);
    // The sale takes the fort off the board, and the checks after it still read the fort, so the
    // test holds a reference.
    engine::RefPtr<Fort> held(fort);
    UserData* profile = UserData::getInstance();
    profile->addGold(1000);
    const int gold = profile->getGold();

    struct Step {
        int level;
        int atk;
        int upgradeCost;
        int refund;
    };
    // The refund is 30 percent of everything paid so far: 100 gives 30, 100 + 150 gives 75, and
    // 100 + 150 + 200 gives 135. Each row is checked before the upgrade that leads to the next.
    // The last row tries to go beyond level 3, which must cost nothing and make no sound.
    const Step steps[] = {{1, 10, 150, 30}, {2, 20, 200, 75}, {3, 30, 0, 135}};
    int spent = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        EXPECT_EQ(fort->getLevel(), s.level);
        EXPECT_EQ(fort->getAtk(), s.atk);
        EXPECT_EQ(fort->getUpgradeCost(), s.upgradeCost);
        EXPECT_EQ(fort->getSellGold(), s.refund);
        const std::string art = "_1_" + std::to_string(s.level) + ".png";
        EXPECT_TRUE(fort->getGunSprite()->isFrameDisplayed(frame("fort" + art)));
        EXPECT_TRUE(fort->getBaseSprite()->isFrameDisplayed(frame("fort_base" + art)));
        const int upgradeSounds = soundCount(3);
        fort->onTouchUpgrade();
        spent += s.upgradeCost;
        EXPECT_EQ(profile->getGold(), gold - spent);
        EXPECT_EQ(soundCount(3) - upgradeSounds, s.level < 3 ? 1 : 0);
    }
    EXPECT_EQ(fort->getLevel(), 3) << "level 3 is final";

    fort->onTouchSell();
    EXPECT_EQ(profile->getGold(), gold - spent + 135);
    EXPECT_EQ(soundCount(5), 1);
    EXPECT_EQ(fort->getParent(), nullptr);
    EXPECT_EQ(board->getGridByIndex(kCell)->getFort(), nullptr);
    // The search timer has to stop with the sale, since the fort object itself is still alive
    // here.
    EXPECT_FALSE(fort->isScheduled("findEnemy"));
}

TEST_F(FortTest, AnUpgradeWithoutTheGoldChangesNothing)
{
    writeFortRecord(1, FortRecord{.cost2 = 150});
    startBattle();
    Fort* fort = buildFort(kCell, 1);
    UserData* profile = UserData::getInstance();
    // Empties the profile. The second condition lets a profile without any gold pass, whatever
    // subGold answers for an amount of 0.
    ASSERT_TRUE(profile->subGold(profile->getGold(), 8) || profile->getGold() == 0);
    // One less than the 150 the upgrade costs, the closest amount that must still be refused.
    profile->addGold(149);
    fort->onTouchUpgrade();
    EXPECT_EQ(fort->getLevel(), 1);
    EXPECT_EQ(profile->getGold(), 149);
    EXPECT_EQ(soundCount(3), 0);
}

TEST_F(FortTest, TheSaleRefundsThirtyPercentOfWhatWasPaidRoundedUp)
{
    struct Sale {
        int cost1;
        int cost2;
        int level;
        int refund;
    };
    // 105 x 0.3 = 31.5: the only row whose refund is not whole before rounding.
    const Sale sales[] = {{100, 150, 2, 75}, {105, 150, 1, 32}, {105, 150, 2, 77}};
    // Started once for all rows: writeFortRecord restarts the process but leaves _scene alone, and
    // the scene keeps this board alive. Each sale frees the cell for the next row.
    startBattle();
    for (const Sale& sale : sales) {
        // A number that differs for each row: 1002, 1051 and 1052.
        SCOPED_TRACE(sale.cost1 * 10 + sale.level);
        writeFortRecord(3, FortRecord{.cost1 = sale.cost1, .cost2 = sale.cost2, .cost3 = 200});
        Fort* fort = buildFort(kCell, 3);
        for (int level = 1; level < sale.level; ++level)
            fort->upgrade();
        EXPECT_EQ(fort->getSellGold(), sale.refund);
        // Read in each row, after the restart and the upgrades, so that the difference is the
        // sale's alone.
        const int gold = UserData::getInstance()->getGold();
        fort->onTouchSell();
        EXPECT_EQ(UserData::getInstance()->getGold(), gold + sale.refund);
    }
}

TEST_F(FortTest, AFortOnNoCellIgnoresTouches)
{
    MapBoard* board = startBattle();
    // As the build preview shows one: a fort on the board, at a cell's place, standing on no cell.
    Fort* picture = Forts::create(1, 1);
    ASSERT_NE(picture, nullptr);
    picture->setPosition(MapGrid::centreOf(kCell));
    // Added straight to the layer instead of through setFort, so no cell knows this fort.
    board->groundLayer->addChild(picture);
    engine::LogCapture log;
    engine::Director::getInstance()->handleTouchBegan(1, MapGrid::centreOf(kCell));
    engine::Director::getInstance()->handleTouchEnded(1, MapGrid::centreOf(kCell));
    EXPECT_FALSE(log.contains("fort panel")) << "no panel of its own";
}

TEST_F(FortTest, TheTouchOpensThePanelWithTheColumnsPosType)
{
    MapBoard* board = startBattle();
    // Looks only at the board's direct children and returns the first panel, so a panel has to be
    // removed before the next tap is checked.
    auto panelOnBoard = [board]() -> FortGunMove* {
        for (engine::Node* child : board->getChildren())
            if (auto* panel = dynamic_cast<FortGunMove*>(child))
                return panel;
        return nullptr;
    };
    // Both calls use touch id 1, which makes them the start and end of one touch.
    auto tap = [](engine::Vec2 down, engine::Vec2 up) {
        engine::Director::getInstance()->handleTouchBegan(1, down);
        engine::Director::getInstance()->handleTouchEnded(1, up);
    };
    // Only the outermost columns differ, 0 on the left and 7 on the right.
    const PosType expected[] = {PosLeft, PosInner, PosInner, PosInner, PosInner, PosInner, PosInner, PosRight};
    for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        const int cell = 3 * 8 + column;
        Fort* fort = buildFort(cell, 1);
        EXPECT_EQ(fort->getPosType(), expected[column]);
        // The finger goes down 30 points off the centre on both axes, still inside the cell, whose
        // half width is 37.5, and is lifted at the centre.
        tap(MapGrid::centreOf(cell) + engine::Vec2(30, -30), MapGrid::centreOf(cell));
        FortGunMove* panel = panelOnBoard();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->posType, expected[column]);
        EXPECT_EQ(panel->typeId, 1);
        EXPECT_EQ(panel->level, 1);
        EXPECT_EQ(panel->getPosition(), MapGrid::centreOf(cell)) << "over the fort";
        panel->removeFromParent();
    }

    // 40 points to the right is past the half width of 37.5, so the touch falls on the neighbour,
    // where the loop has left a fort as well.
    tap(MapGrid::centreOf(3 * 8) + engine::Vec2(40, 0), MapGrid::centreOf(3 * 8) + engine::Vec2(40, 0));
    ASSERT_NE(panelOnBoard(), nullptr);
    EXPECT_EQ(panelOnBoard()->getPosition(), MapGrid::centreOf(3 * 8 + 1)) << "the touch belongs to the next cell";
    panelOnBoard()->removeFromParent();

    // The fixture marks the battle scene with tag 2; with another tag the same tap must open
    // nothing.
    board->getParent()->setTag(4);
    tap(MapGrid::centreOf(3 * 8), MapGrid::centreOf(3 * 8));
    EXPECT_EQ(panelOnBoard(), nullptr) << "touches are claimed only in the battle scene";
}

// The laser finds a target, keeps it and hits it once a second until it leaves the range or dies.
// While it holds a target the search timer is off and the hit timer on, and letting go swaps them
// back. Enemies close to the target take 6 percent of the damage: 6 of 100.
TEST_F(FortTest, LaserHoldsItsTargetSplashesSixPercentAndLetsGo)
{
    writeFortRecord(5, FortRecord{.freq = 60, .atk1 = 100, .raduis = 150, .xplRaduis = 60});
    MapBoard* board = startBattle();
    auto* laser = static_cast<FortLaser*>(buildFort(kCell, 5));
    StillEnemy* target = addEnemy(kFortAt + engine::Vec2(0, -100));
    StillEnemy* near = addEnemy(kFortAt + engine::Vec2(70, -100)); // 70 from the target: within 60 + 20
    StillEnemy* away = addEnemy(kFortAt + engine::Vec2(-120, 0));  // in the fort's range, far from the target

    run(1.05f);
    ASSERT_EQ(laser->getTarget(), target);
    // References are held because the laser drops both sprites when it lets go, and their parents
    // are read after that.
    engine::RefPtr<engine::Sprite> beam(laser->getBeam());
    engine::RefPtr<engine::Sprite> glow(laser->getImpactGlow());
    EXPECT_TRUE(hasChild(board->effectLayer, beam.get()));
    EXPECT_TRUE(hasChild(board->effectLayer, glow.get()));
    const engine::Vec2 muzzle = laser->getGunSprite()->convertToWorldSpace({fort_test::kBarrelWidth / 2, 85});
    EXPECT_EQ(beam->getPosition(), muzzle);
    EXPECT_FLOAT_EQ(beam->getRotation(), getAngle(muzzle, target->getPos()) - 180) << "hanging towards the target";
    // The beam picture is 100 high, so the distance divided by 100 stretches it from the muzzle to
    // the target.
    EXPECT_FLOAT_EQ(beam->getScaleY(), muzzle.distance(target->getPos()) / 100);
    EXPECT_EQ(glow->getPosition(), target->getPos());
    EXPECT_FALSE(laser->isScheduled("findEnemy"));
    EXPECT_TRUE(laser->isScheduled("hitEnemy"));

    for (int tick = 1; tick <= 2; ++tick) {
        run(1.0f);
        EXPECT_EQ(target->hp, 1000 - 100 * tick);
        EXPECT_EQ(near->hp, 1000 - 6 * tick);
        EXPECT_EQ(away->hp, 1000);
    }

    // The next hit finds the target out of range: it deals no damage, so the hit points stay at
    // 800, and takes the beam down.
    target->setPosition(kFortAt + engine::Vec2(0, -400));
    run(1.0f);
    EXPECT_EQ(target->hp, 800);
    EXPECT_EQ(laser->getTarget(), nullptr);
    EXPECT_EQ(laser->getBeam(), nullptr);
    EXPECT_EQ(beam->getParent(), nullptr);
    EXPECT_EQ(glow->getParent(), nullptr);
    EXPECT_TRUE(laser->isScheduled("findEnemy"));
    EXPECT_FALSE(laser->isScheduled("hitEnemy"));

    run(1.0f);
    EXPECT_EQ(laser->getTarget(), near) << "back to searching: the next enemy in list order";
    near->hurt(near->hp);
    run(1.0f);
    EXPECT_EQ(laser->getTarget(), nullptr) << "a dead target is let go at once";
}

TEST_F(FortTest, ALaserThatGoesTakesItsBeamAlong)
{
    writeFortRecord(5, FortRecord{.freq = 60, .raduis = 150});
    MapBoard* board = startBattle();
    addEnemy(kFortAt + engine::Vec2(0, -100));
    // Two ways for a laser to go while it holds a target: the player sells it, or setFort puts a
    // new fort on its cell.
    const std::pair<const char*, std::function<void(FortLaser*)>> endings[] = {
        {"sold", [](FortLaser* laser) { laser->onTouchSell(); }},
        {"rebuilt over", [](FortLaser*) { ASSERT_TRUE(MapBoard::getInstance()->getGridByIndex(kCell)->setFort(5)); }},
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        auto* laser = static_cast<FortLaser*>(buildFort(kCell, 5));
        run(1.05f);
        engine::RefPtr<engine::Sprite> beam(laser->getBeam());
        engine::RefPtr<engine::Sprite> glow(laser->getImpactGlow());
        ASSERT_NE(beam, nullptr);
        // The laser may be destroyed by this call, so only the beam and the glow, which are held
        // here, are looked at afterwards.
        end(laser);
        EXPECT_FALSE(board->effectLayer->getChildren().contains(beam.get()));
        EXPECT_FALSE(board->effectLayer->getChildren().contains(glow.get()));
        // Gives a timer left over from the old laser time to fire. It comes after the checks
        // because the new laser of the second case makes a beam of its own.
        run(2.0f);
        if (Fort* left = board->getGridByIndex(kCell)->getFort())
            left->onTouchSell();
    }
}

TEST_F(FortTest, FrostRingsLetTheStrongerSlowWinAndHeatRingsBurnOnce)
{
    writeFortRecord(4, FortRecord{.freq = 60, .atk1 = 30, .atk2 = 40, .raduis = 100});
    writeFortRecord(2, FortRecord{.freq = 60, .atk1 = 25, .raduis = 100});
    // The stronger fort is once the first built and once the second, so the result cannot depend
    // on the order in which the slows arrive. Upgraded, it slows by 40 and leaves 100 - 40 = 60;
    // the weaker one would leave 70.
    for (int strongCell : {kCell, kCell + 1}) {
        SCOPED_TRACE(strongCell);
        MapBoard* board = startBattle();
        buildFort(kCell, 4);
        buildFort(kCell + 1, 4);
        board->getGridByIndex(strongCell)->getFort()->upgrade();
        // About midway between two centres 75 apart, so both rings reach it.
        StillEnemy* enemy = addEnemy(kFortAt + engine::Vec2(37, 0));
        StillEnemy* outside = addEnemy(kFortAt + engine::Vec2(0, 300));
        run(1.05f);
        ASSERT_NE(enemy->getSlowBuff(), nullptr);
        EXPECT_EQ(enemy->getSlowBuff()->value, 60);
        EXPECT_EQ(outside->getSlowBuff(), nullptr);
        // Called by hand, as the buff only changes the speed when it is checked.
        enemy->checkBuff(0.1f);
        EXPECT_EQ(enemy->speed, 60);

        const int rings = static_cast<int>(std::count_if(
            board->coverLayer->getChildren().begin(), board->coverLayer->getChildren().end(),
            [](engine::Node* child) { return child->getLocalZOrder() == 99; }));
        EXPECT_EQ(rings, 2) << "one ring per fort, on the cover layer";
        run(1.0f);
        EXPECT_EQ(std::count_if(board->coverLayer->getChildren().begin(), board->coverLayer->getChildren().end(),
                                [](engine::Node* child) { return child->getLocalZOrder() == 99; }),
                  2)
            << "rings are made once";
        // Held so that its parent can still be read when the forts are gone.
        engine::RefPtr<engine::Node> ring;
        for (engine::Node* child : board->coverLayer->getChildren())
            if (child->getLocalZOrder() == 99)
                ring = child;
        board->getGridByIndex(kCell)->getFort()->remove();
        board->getGridByIndex(kCell + 1)->getFort()->remove();
        // Releases what is still waiting in the pool, so a fort kept alive only by the pool is
        // gone before its ring is checked.
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(ring->getParent(), nullptr) << "a ring goes with its fort";
    }

    startBattle();
    buildFort(kCell, 2);
    StillEnemy* burning = addEnemy(kFortAt + engine::Vec2(0, -50));
    run(1.05f);
    ASSERT_EQ(burning->getHurtBuffs().size(), 1u);
    EXPECT_EQ(burning->getHurtBuffs().at(0)->value, 25);
    // One check takes the 25 points, 1000 - 25 = 975, and uses the buff up.
    burning->checkBuff(0.1f);
    EXPECT_EQ(burning->hp, 975);
    EXPECT_TRUE(burning->getHurtBuffs().empty());
}

TEST_F(FortTest, ShootingFortsHandTheirShotsTheirValuesFromTheMuzzle)
{
    struct Case {
        int typeId;
        float muzzleBelowTop;
        int speed;
        bool splashes;
        float secondsToLaunch;
    };
    // The last number is how long to wait for the launch: the search comes at 1.0 s, then the
    // barrel turns for 0.1 s, or for type 8 charges for 0.1 s and waits another 0.2 s. All records
    // carry a splash radius of 33, but type 3 must pass on 0.
    for (Case c : {Case{3, 0, 800, false, 1.12f}, Case{7, 10, 2000, true, 1.101f}, Case{8, 40, 1000, true, 1.31f}}) {
        SCOPED_TRACE(c.typeId);
        writeFortRecord(c.typeId, FortRecord{.freq = 60, .atk1 = 77, .raduis = 200, .xplRaduis = 33});
        MapBoard* board = startBattle();
        Fort* fort = buildFort(kCell, c.typeId);
        StillEnemy* enemy = addEnemy(kFortAt + engine::Vec2(100, 100));
        // Steps of 0.001 s end the loop as soon as the shot exists, while the barrel still points
        // the way it fired.
        for (float t = 0; t < c.secondsToLaunch && board->bullets.empty(); t += 0.001f)
            engine::Director::getInstance()->tick(0.001f);
        ASSERT_EQ(board->bullets.size(), 1u);
        BulletBase* shot = board->bullets.at(0);
        EXPECT_EQ(shot->getAtk(), 77);
        EXPECT_EQ(shot->getHitRadius(), 5);
        EXPECT_EQ(shot->getSpeed(), c.speed);
        EXPECT_EQ(shot->getSplashRadius(), c.splashes ? 33 : 0);
        EXPECT_EQ(shot->getTarget(), enemy);
        // The point is given in the barrel's own picture, for type 7 (15, 60 - 10) = (15, 50), and
        // converted, so the barrel's rotation is taken into account.
        const engine::Vec2 muzzle = fort->getGunSprite()->convertToWorldSpace(
            {fort_test::kBarrelWidth / 2, fort_test::kBarrelHeight - c.muzzleBelowTop});
        EXPECT_NEAR(shot->getStartPos().x, muzzle.x, 0.01);
        EXPECT_NEAR(shot->getStartPos().y, muzzle.y, 0.01);
        EXPECT_EQ(shot->getParent(), board->effectLayer);
    }
}

TEST_F(FortTest, NuclearFortChargesThenLaunchesTheShellOfItsLevel)
{
    // At 6 shots a minute the first search would come only after 10 s, so the one shell here is
    // the one fired by hand.
    writeFortRecord(8, FortRecord{.freq = 6, .atk1 = 100, .atk2 = 200, .raduis = 300, .xplRaduis = 40});
    MapBoard* board = startBattle();
    auto* nuclear = static_cast<FortNuclear*>(buildFort(kCell, 8));
    nuclear->upgrade();
    StillEnemy* enemy = addEnemy(kFortAt + engine::Vec2(0, 150));
    nuclear->fire(enemy);
    EXPECT_EQ(nuclear->getTarget(), enemy) << "held while the barrel charges";
    run(0.25f);
    EXPECT_TRUE(board->bullets.empty());
    run(0.1f); // two charge frames (0.1 s) and 0.2 s later the shell leaves
    ASSERT_EQ(board->bullets.size(), 1u);
    EXPECT_EQ(nuclear->getTarget(), nullptr) << "the shell holds the target now";
    BulletBase* shell = board->bullets.at(0);
    EXPECT_EQ(shell->getTarget(), enemy);
    EXPECT_TRUE(static_cast<engine::Sprite*>(shell)->isFrameDisplayed(frame("bullet_9_2.png")));
    run(2.0f);
    // The level 2 attack of 200 arrives as 200 * 120 / 100 = 240, which leaves 760.
    EXPECT_EQ(enemy->hp, 1000 - 200 * 120 / 100);
    EXPECT_TRUE(board->bullets.empty());

    nuclear->upgrade();
    const engine::Sprite* barrel = nuclear->getGunSprite();
    EXPECT_TRUE(std::any_of(barrel->getChildren().begin(), barrel->getChildren().end(), [](engine::Node* child) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        return sprite && sprite->isFrameDisplayed(frame("fort_8_3_part.png")) && child->getLocalZOrder() == 2;
    })) << "level 3 adds its part to the barrel";
}

TEST_F(FortTest, ANuclearFortWithoutItsChargeFramesNeverFires)
{
    writeFortRecord(8, FortRecord{.freq = 60, .raduis = 300});
    // After writeFortRecord, which loads all frames again, and before the fort is built, which is
    // when the charge sprite is made.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("fort_8_d1.png");
    MapBoard* board = startBattle();
    auto* nuclear = static_cast<FortNuclear*>(buildFort(kCell, 8));
    EXPECT_EQ(nuclear->getChargeSprite(), nullptr);
    StillEnemy* enemy = addEnemy(kFortAt + engine::Vec2(0, 150));
    // Time for three searches, with the enemy well within the range of 300.
    run(3.0f);
    EXPECT_TRUE(board->bullets.empty());
    EXPECT_EQ(enemy->hp, 1000);
}

TEST_F(FortTest, TheDemonstrationOfTheNuclearFortShowsTheLevelThreeShell)
{
    writeFortRecord(8, FortRecord{.freq = 60});
    startBattle();
    // A level 1 fort outside the board: the demonstration shows the level 3 shell whatever the
    // fort's own level is, as a child of the barrel.
    Fort* fort = Forts::create(8, 1);
    _scene->addChild(fort);
    fort->demoFire(0);
    run(0.35f);
    engine::Node* barrel = fort->getGunSprite();
    const bool levelThree = std::any_of(barrel->getChildren().begin(), barrel->getChildren().end(), [](engine::Node* child) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        return sprite && child->getLocalZOrder() == 3 && sprite->isFrameDisplayed(frame("bullet_9_3.png"));
    });
    EXPECT_TRUE(levelThree);
    EXPECT_TRUE(MapBoard::getInstance()->bullets.empty()) << "demonstration shots stay off the board";
}

// A laser and a missile both hold the enemy when it dies and the board lets go of it. From then on
// only their own references keep it alive, so both have to hold it properly and also release it.
TEST_F(FortTest, AnEnemyRemovedWhileHeldLeavesNothingDangling)
{
    writeFortRecord(5, FortRecord{.freq = 60, .raduis = 150});
    writeFortRecord(3, FortRecord{.freq = 60, .raduis = 300});
    Sys::getInstance();
    UserData::getInstance();
    SoundMgr::getInstance();
    engine::AutoreleasePool::getInstance().clear();
    {
        MapBoard* board = startBattle();
        auto* laser = static_cast<FortLaser*>(buildFort(kCell, 5));
        buildFort(kCell + 2, 3);
        StillEnemy* enemy = addEnemy(kFortAt + engine::Vec2(0, -100));
        // Long enough for both: the laser takes its target at 1.0 s and the missile leaves at
        // about 1.1 s.
        run(1.12f);
        ASSERT_EQ(laser->getTarget(), enemy);
        ASSERT_FALSE(board->bullets.empty()) << "a missile is on its way";
        // The enemy dies and the board forgets it while the laser and the missile hold it.
        enemy->hurt(enemy->hp);
        enemy->removeFromParent();
        // With the enemy out of the layer and the list, the test's raw pointer must not be used
        // any more.
        board->enemies.clear();
        run(3.0f);
        EXPECT_EQ(laser->getTarget(), nullptr);
        EXPECT_TRUE(board->bullets.empty());
        // The scene and the process are torn down here and not left to TearDown, because the count
        // of living objects can only be 0 after that.
        _scene.reset();
        resetGameProcess();
    }
    EXPECT_EQ(engine::Ref::liveCount(), 0u) << "the battle left objects behind";
}

} // namespace
