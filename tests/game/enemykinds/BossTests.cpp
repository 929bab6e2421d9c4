/*
 * Follows a boss from its entry to its crash or its arrival at the bottom. The boss is not a
 * target itself: hits go to its parts, which take their damage off its total, and the death of the
 * last one pays the gold and counts a single kill. The board stays locked while the boss is
 * present, and victory has to wait for that lock to be released. Explosion frames decide whether
 * the wreck lasts a while or goes at once, so the tests choose by writing the sheet or leaving it
 * out.
 */
#include "KindsFixture.h"

#include "EnemyBoss.h"
#include "EnemyBossPart.h"

#include "engine/base/Log.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <string>

namespace kinds_test {
namespace {

class BossTest : public KindsTest {
protected:
    /// Boss 21 (three parts) with `partHp` per part.
    void writeBoss(int partHp, int speed, int freq) const
    {
        // The hit points count per part, so 50 for boss 21 with its three parts makes a boss of
        // 150. Fields not set here keep the defaults of Record.
        Record r;
        r.hp = partHp;
        r.speed = speed;
        r.freq = freq;
        r.gold = 500;
        writeEnemy(21, r);
    }

    /// The explosion sheet, so that the bursts and the crash take their time.
    void writeExplosionSheet() const
    {
        addImageFile("res/effect_die_xpl.png");
        // The eight frames share one 4 by 4 rectangle and differ in name alone, numbered from 1 to
        // 8.
        engine::ValueMap frames;
        for (int i = 1; i <= 8; ++i)
            frames["effect_die_xpl_" + std::to_string(i) + ".png"] = engine::ValueMap{
                {"frame", "{{0,0},{4,4}}"}, {"offset", "{0,0}"}, {"rotated", false}, {"sourceSize", "{4,4}"}};
        writePlist(root / "package" / "res" / "effect_die_xpl.plist",
                   {{"frames", frames},
                    {"metadata", engine::ValueMap{{"format", 2}, {"textureFileName", "effect_die_xpl.png"}}}});
    }

    static engine::SpriteFrame* addFrame(const std::string& name)
    {
        engine::Texture2D* texture = engine::Texture2D::create(engine::Image(4, 4, 0xffffffffu));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 4, 4}),
                                                                name);
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }

    // Returns direct children in the order the parent holds them. The pointers are borrowed and
    // last no longer than the sprites do.
    static std::vector<engine::Sprite*> showing(engine::Node* parent, const engine::SpriteFrame* frame)
    {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : parent->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->isFrameDisplayed(frame))
                found.push_back(sprite);
        return found;
    }

    static void killParts(EnemyBoss* boss)
    {
        // Works on a copy, because a part that falls is taken out of the boss's own list while the
        // loop is still running.
        const engine::Vector<EnemyBossPart*> parts(boss->getParts());
        for (EnemyBossPart* part : parts)
            part->hurt(part->hp);
    }
};

// Bullets are enemies on the board too, so this also counts rockets (20) and shells (39).
std::size_t countOf(int id)
{
    const auto& enemies = MapBoard::getInstance()->enemies;
    return static_cast<std::size_t>(
        std::count_if(enemies.begin(), enemies.end(), [id](const Enemy* e) { return e->id == id; }));
}

TEST_F(BossTest, DestroyingEveryPartPaysTheBossOnceAndThePartsNothing)
{
    writeBoss(50, 10, 6);
    openBattle({});
    auto boss = make<EnemyBoss>(21);
    boss->start(0, Down);
    ASSERT_EQ(boss->getParts().size(), 3u);
    EXPECT_EQ(boss->maxHp, 150);
    EXPECT_EQ(boss->total, 150);
    EXPECT_TRUE(board()->isLocked());
    EXPECT_FALSE(board()->enemies.contains(boss.get())) << "only its parts are targets";

    UserData* profile = UserData::getInstance();
    const int gold = profile->getGold();
    // A copy keeps all three parts at fixed indexes, while the boss's own list shrinks to two
    // after the first falls.
    const engine::Vector<EnemyBossPart*> parts(boss->getParts());
    EXPECT_FALSE(parts.at(0)->hurt(20));
    EXPECT_EQ(boss->total, 130);
    EXPECT_TRUE(parts.at(0)->hurt(30));
    // The repeated hit reports true again but must not be charged twice: the total goes 150, 130,
    // 100 and stays at 100.
    EXPECT_TRUE(parts.at(0)->hurt(30)) << "a fallen part stays fallen";
    EXPECT_EQ(boss->total, 100);
    EXPECT_EQ(boss->getParts().size(), 2u);
    EXPECT_EQ(parts.at(0)->getParent(), nullptr);
    EXPECT_EQ(profile->getGold(), gold) << "parts pay nothing";
    parts.at(1)->hurt(50);
    parts.at(2)->hurt(50);
    // Gold is compared with the amount noted before the fight, since the profile may already hold
    // some.
    EXPECT_EQ(profile->getGold() - gold, 500);
    EXPECT_EQ(board()->killCount, 1);
    // Ten seconds leave time for the wreck to go, so a second payment at the end of the crash
    // would show up.
    ticks(100);
    EXPECT_EQ(profile->getGold() - gold, 500) << "once";
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_FALSE(board()->isLocked());
}

TEST_F(BossTest, PartsFireFromTheStartAndIgnoreSlowsAndBurns)
{
    writeBoss(1000, 10, 60);
    openBattle({});
    auto boss = make<EnemyBoss>(21);
    boss->start(0, Down);
    // Nine ticks stay just short of the first second and eleven lie just past it, so the first
    // volley falls between the two checks.
    ticks(9);
    EXPECT_EQ(countOf(20) + countOf(39), 0u);
    ticks(2);
    EXPECT_EQ(countOf(20), 2u) << "one rocket from each gun after the first second";
    // The two guns account for the rockets, and the third part throws the five shells.
    EXPECT_EQ(countOf(39), 5u) << "a fan of shells";
    EnemyBossPart* part = boss->getParts().at(0);
    part->addBuff(Buff::Slow, 20, 1, 0);
    // The burn would cost hit points and the slow would cut the speed, so both values are compared
    // with the record after half a second.
    part->addBuff(Buff::Hurt, 0, 1, 300);
    ticks(5);
    EXPECT_EQ(part->speed, 10);
    EXPECT_EQ(part->hp, 1000);
    EXPECT_EQ(boss->getNumberOfRunningActions(), 1u) << "still descending";
}

TEST_F(BossTest, FallenPartLeavesItsDebrisAndEveryPartShowsItsAimMarkerAfterFiveSeconds)
{
    writeBoss(50, 10, 0);
    openBattle({});
    engine::SpriteFrame* aim = addFrame("aim.png");
    engine::SpriteFrame* debris = addFrame("boss_debris_2.png");
    auto boss = make<EnemyBoss>(21);
    boss->start(0, Down);
    // The gun is killed below and leaves the scene, yet its children are searched afterwards, so
    // it needs an owner. The other part stays with the boss and can be a plain pointer.
    engine::RefPtr<EnemyBossPart> gun(boss->getParts().at(0));
    EnemyBossPart* other = boss->getParts().at(1);
    ticks(49);
    EXPECT_TRUE(showing(other, aim).empty());
    ticks(2);
    ASSERT_EQ(showing(other, aim).size(), 2u) << "the marker and its pulse";
    for (engine::Sprite* sprite : showing(other, aim))
        EXPECT_FALSE(sprite->isVisible()) << "hidden for the first three seconds";
    // This makes 85 ticks in all, or 8.5 s: past the five seconds until the markers appear and the
    // three for which they stay hidden.
    ticks(34);
    const auto marks = showing(other, aim);
    EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [](engine::Sprite* s) { return s->isVisible(); }));

    // Noted before the hit. The debris becomes a child of the boss, as the part was, so the two
    // positions can be compared directly.
    const engine::Vec2 at = gun->getPosition();
    gun->hurt(gun->hp);
    EXPECT_TRUE(showing(gun.get(), aim).empty()) << "its marker goes with it";
    const auto left = showing(boss.get(), debris);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->getPosition(), at);
}

TEST_F(BossTest, VictoryWaitsUntilTheBossHasCrashed)
{
    writeBoss(50, 10, 1);
    writeExplosionSheet();
    openBattle({{0, 0, 2, {21}}});
    // Opened before the battle starts, so the single victory line expected at the end is counted
    // over the whole fight.
    engine::LogCapture log;
    board()->start();
    ticks(1);
    ASSERT_TRUE(board()->isLocked());
    EnemyBoss* boss = nullptr;
    // The boss is missing from the board's enemies, so it is reached through one of its parts.
    for (Enemy* enemy : board()->enemies)
        if (auto* part = dynamic_cast<EnemyBossPart*>(enemy))
            boss = part->getBoss();
    ASSERT_NE(boss, nullptr);
    // Keeps the boss valid after its wreck is removed, for the parent checks in the loop and at
    // the end.
    engine::RefPtr<EnemyBoss> held(boss);
    ticks(30);
    killParts(boss);
    EXPECT_TRUE(boss->isDead);
    int lockedTicks = 0;
    // Stops at the end of the battle or after 40 s. The lock is looked at before each tick, so
    // each locked tick is counted once.
    for (int i = 0; i < 400 && !hud()->battleEnded; ++i) {
        if (board()->isLocked()) {
            ++lockedTicks;
            EXPECT_NE(boss->getParent(), nullptr) << "the lock goes with the wreck";
            EXPECT_FALSE(hud()->battleEnded) << "no victory while the boss crashes";
        }
        ticks(1);
    }
    EXPECT_GE(lockedTicks, 8) << "eight bursts, then the crash";
    EXPECT_TRUE(hud()->battleEnded);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "show game win"), 1);
    EXPECT_EQ(boss->getParent(), nullptr);
}

TEST_F(BossTest, WithoutItsExplosionSheetTheBossFallsAtOnceAndLetsTheBattleEnd)
{
    // No explosion frames in this package: the wreck goes in the same call that kills the last part,
    // and nothing but the board holds the boss.
    writeBoss(50, 10, 1);
    openBattle({{0, 0, 2, {21}}});
    board()->start();
    ticks(1);
    // The parts are gathered before the first hit, so the killing does not interfere with the walk
    // over the board's list.
    engine::Vector<EnemyBossPart*> parts;
    for (Enemy* enemy : board()->enemies)
        if (auto* part = dynamic_cast<EnemyBossPart*>(enemy))
            parts.pushBack(part);
    ASSERT_EQ(parts.size(), 3u);
    for (EnemyBossPart* part : parts)
        part->hurt(part->hp);
    // No tick passes between the last hit and this check: the lock has to be released inside the
    // call to hurt.
    EXPECT_FALSE(board()->isLocked());
    EXPECT_EQ(board()->killCount, 1);
    ticksUntil([] { return hud()->battleEnded; }, 60);
    EXPECT_TRUE(hud()->battleEnded);
}

TEST_F(BossTest, BossReachingTheBottomLosesTheBattleAtFullHitPoints)
{
    // At this speed the boss has to cover the 1136 points from y 1249 to 113 within the 100 ticks
    // allowed below.
    writeBoss(50, 400, 0);
    openBattle({{0, 0, 2, {21}}});
    engine::LogCapture log;
    board()->start();
    ticks(1);
    ASSERT_TRUE(board()->isLocked());
    ticksUntil([&] { return !board()->isLocked(); }, 100);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "game over"), 1);
    // The battle is lost by the arrival itself, not by damage, so the base keeps its full hit
    // points.
    EXPECT_EQ(board()->hp, board()->maxHp);
    ticks(50);
    EXPECT_FALSE(hud()->battleEnded) << "no victory after a boss got through";
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "show game win"), 0);
    // Parts may have left the list or still be in it; those still listed must be marked dead.
    for (Enemy* enemy : board()->enemies)
        EXPECT_TRUE(enemy->isDead) << "its parts are no targets any more";
}

TEST_F(BossTest, EveryBossLaysOutItsParts)
{
    struct Case {
        int id;
        std::size_t parts;
    };
    for (const Case c : {Case{21, 3}, Case{23, 3}, Case{25, 5}, Case{27, 5}, Case{29, 6}}) {
        SCOPED_TRACE("boss " + std::to_string(c.id));
        openBattle({});
        auto boss = make<EnemyBoss>(c.id);
        boss->start(0, Down);
        EXPECT_EQ(boss->getParts().size(), c.parts);
        // The boss is started in lane 0 yet stands at x 300, and its target has the same x, so it
        // comes straight down.
        EXPECT_EQ(boss->getPosition(), engine::Vec2(300, 1249));
        EXPECT_EQ(boss->target, engine::Vec2(300, 113));
        std::size_t fans = 0;
        // A part that throws a fan is recognised by its five offsets. Boss 29 with six parts has
        // four of them, next to the two guns.
        for (EnemyBossPart* part : boss->getParts())
            fans += part->offsets.size() == 5 ? 1 : 0;
        EXPECT_EQ(fans, c.parts - 2) << "all but the two guns throw a fan";
        EXPECT_EQ(boss->getParts().at(0)->brokenRes, "boss_debris_2.png");
        EXPECT_EQ(boss->getParts().at(1)->brokenRes, "boss_debris_1.png");
    }
}

} // namespace
} // namespace kinds_test
