/*
 * Runs flying enemies, boss bullets and transports through a small simulated battle and checks
 * where they go, what they launch and what it costs the base. Each test opens a battle, makes the
 * enemy from the game's table or bullet factory, starts it and advances the clock in ticks of a
 * tenth of a second. The enemies under test are held by a RefPtr, so they can still be asked for
 * parent or position after leaving the board. What they drop or fire is looked up by id in the
 * board's enemy list. Enemy records are written before the battle opens.
 */
#include "KindsFixture.h"

#include "EnemyBalloon.h"
#include "EnemyBossBullet.h"
#include "EnemyBossBullet_1.h"
#include "EnemyBossBullet_2.h"
#include "EnemyLightCopter.h"
#include "EnemySoldier.h"
#include "EnemySupply.h"
#include "EnemyTransport.h"

#include <algorithm>
#include <typeinfo>

namespace kinds_test {
namespace {

using AircraftTest = KindsTest;
using TransportTest = KindsTest;

// Needs an open battle, since the board instance is dereferenced unchecked. The pointers are
// borrowed from the board's list, so callers ask afresh after ticking instead of keeping the
// result.
std::vector<Enemy*> enemiesOf(int id)
{
    std::vector<Enemy*> found;
    for (Enemy* enemy : MapBoard::getInstance()->enemies)
        if (enemy->id == id)
            found.push_back(enemy);
    return found;
}

// Cells are numbered along rows of eight, so ten rows straight down from cell 1 is 1 + 10 * 8 =
// 81.
TEST_F(AircraftTest, CopterDivesTenRowsThenTurnsTowardTheGunAndAttacks)
{
    Record r;
    r.atkRaduis = 40;
    writeEnemy(12, r);
    openBattle({});
    auto copter = make<EnemyLightCopter>(12);
    copter->start(1, Down);
    ticksUntil([&] { return copter->turned; });
    EXPECT_EQ(cellUnder(copter.get()), 81) << "straight down from cell 1";
    ticksUntil([&] { return copter->isAttacking; });
    // A wait also ends when its ticks run out, so the flag is asserted again before the distances
    // are measured.
    ASSERT_TRUE(copter->isAttacking);
    const engine::Vec2 gun = board()->getGunAtkPos();
    const engine::Vec2 delta = copter->getPosition() - gun;
    // The record's attack radius of 40 enters the limit here, with half a point of tolerance.
    EXPECT_LE(std::hypot(delta.x, delta.y), 106 + 40 + 0.5f);
    EXPECT_LT(copter->getPositionX(), 300) << "headed for the left cell in front of the gun";

    const engine::Vec2 held = copter->getPosition();
    // The slow is added while the copter already attacks; one second later its position must be
    // exactly the same, not merely close.
    copter->addBuff(Buff::Slow, 20, 1, 50);
    ticks(10);
    EXPECT_EQ(copter->getPosition(), held) << "slowed while attacking, it keeps its place";
}

TEST_F(AircraftTest, AirshipShootsFromItsTenthSecondUnlessItIsShotDownFirst)
{
    struct Case {
        int killAtTick;
        std::size_t rocketsBy12s;
    };
    // A killAtTick of 0 means no kill, because the loop below counts from 1 and never matches it.
    for (const Case c : {Case{95, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.killAtTick ? "shot down at 9.5 s" : "left alone");
        Record slow;
        slow.speed = 10;
        slow.freq = 6;
        writeEnemy(18, slow);
        openBattle({});
        auto airship = make<EnemyBalloon>(18);
        airship->start(3, Down);
        const int hp = board()->hp;
        for (int tick = 1; tick <= 120; ++tick) {
            ticks(1);
            // The hit comes after the 95th tick has run, half a second before the first rocket
            // would be due.
            if (tick == c.killAtTick)
                airship->hurt(airship->hp);
            // Tick 99 is 9.9 s, the last tick before the ten-second mark, and applies to both
            // cases.
            if (tick == 99) {
                EXPECT_TRUE(enemiesOf(EnemyBalloon::kRocketId).empty()) << "nothing before ten seconds";
            }
        }
        EXPECT_EQ(enemiesOf(EnemyBalloon::kRocketId).size(), c.rocketsBy12s);
        EXPECT_FALSE(airship->isAttacking);
        EXPECT_EQ(board()->hp, hp) << "the airship itself never hurts the base";
        ticks(300);
        // Thirty more seconds show that nothing launched late after the kill. The airship left
        // alone has a rocket on the board by now, so its base is not compared here.
        if (c.killAtTick) {
            EXPECT_EQ(board()->hp, hp);
        }
    }
}

TEST_F(AircraftTest, RocketShotDownOnItsWayDoesNoDamage)
{
    struct Case {
        int bulletId;
        bool shotDown;
    };
    // Each bullet id flies twice, once to its target and once shot down, so that the zero damage
    // is set against a hit known to cost 70.
    const Case cases[] = {{40, false}, {40, true}, {20, false}, {20, true}, {39, false}, {39, true}};
    for (const Case c : cases) {
        SCOPED_TRACE("bullet " + std::to_string(c.bulletId) + (c.shotDown ? " shot down" : " left alone"));
        Record r;
        r.atk = 70;
        r.speed = 200;
        writeEnemy(c.bulletId, r);
        openBattle({});
        // The RefPtr keeps the bullet alive after it leaves the scene, which the parent check at
        // the end relies on.
        engine::RefPtr<Enemy> made(Enemys::createBullet(c.bulletId));
        auto* bullet = dynamic_cast<EnemyBossBullet*>(made.get());
        ASSERT_NE(bullet, nullptr);
        EXPECT_FALSE(bullet->isCounted);
        bullet->setBullet({-70, 40}, centre(27), 0);
        bullet->start();
        EXPECT_TRUE(board()->enemies.contains(bullet)) << "a target";
        const int hp = board()->hp;
        ticks(12);
        ASSERT_NE(bullet->getParent(), nullptr) << "still on its way";
        if (c.shotDown) {
            // hurt returns true when the hit finishes the target, so a hit of the full hit points
            // must report a kill.
            EXPECT_TRUE(bullet->hurt(bullet->hp));
        }
        ticks(80);
        EXPECT_EQ(bullet->getParent(), nullptr);
        EXPECT_EQ(hp - board()->hp, c.shotDown ? 0 : 70);
    }
}

TEST_F(AircraftTest, TablesMakeEveryKindAndNothingElse)
{
    openBattle({});
    struct Case {
        int id;
        // Held by reference because std::type_info cannot be copied.
        const std::type_info& kind;
    };
    const Case cases[] = {
        {1, typeid(EnemySoldier)},     {2, typeid(EnemySoldier)},      {12, typeid(EnemyLightCopter)},
        {18, typeid(EnemyBalloon)},    {16, typeid(EnemyTransport)},   {42, typeid(EnemyTransport)},
        {38, typeid(EnemySupply)},     {44, typeid(EnemySupply)},
    };
    for (const Case& c : cases) {
        engine::RefPtr<Enemy> enemy(Enemys::create(c.id));
        ASSERT_NE(enemy, nullptr) << "id " << c.id;
        // typeid compares the exact dynamic type, so a class derived from the expected one would
        // fail where a dynamic_cast would pass.
        EXPECT_EQ(typeid(*enemy), c.kind) << "id " << c.id;
    }
    // The two loops mirror each other: ids 20, 39 and 40 come from createBullet alone, and the
    // other ids up to 44 from create alone.
    for (int id = 1; id <= 44; ++id) {
        engine::RefPtr<Enemy> enemy(Enemys::create(id));
        EXPECT_EQ(enemy == nullptr, id == 20 || id == 39 || id == 40) << "id " << id;
    }
    EXPECT_EQ(Enemys::create(45), nullptr);
    for (int id = 1; id <= 44; ++id) {
        engine::RefPtr<Enemy> bullet(Enemys::createBullet(id));
        EXPECT_EQ(bullet != nullptr, id == 20 || id == 39 || id == 40) << "bullet " << id;
    }
    engine::RefPtr<Enemy> rocket(Enemys::createBullet(40));
    EXPECT_EQ(typeid(*rocket), typeid(EnemyBossBullet_1));
    engine::RefPtr<Enemy> shell(Enemys::createBullet(39));
    EXPECT_EQ(typeid(*shell), typeid(EnemyBossBullet_2));
}

TEST_F(TransportTest, Transport32DropsOverEveryColumnItCrosses)
{
    struct Case {
        int lane;
        Direction direction;
        int drops;
    };
    // From the left it leaves before column 7; from the right it crosses every column but leaves
    // before column 0 in the top row.
    for (const Case c : {Case{2 * 8, Right, 7}, Case{2 * 8 + 7, Left, 8}, Case{7, Left, 7}}) {
        SCOPED_TRACE("entering cell " + std::to_string(c.lane));
        openBattle({});
        auto transport = make<EnemyTransport>(32);
        transport->start(c.lane, c.direction);
        ASSERT_EQ(transport->getParent(), board()->airLayer);
        EXPECT_FALSE(board()->enemies.contains(transport.get())) << "no target";
        ticksUntil([&] { return transport->getParent() == nullptr; }, 200);
        EXPECT_EQ(transport->getParent(), nullptr) << "gone after its row";
        // Soldiers dropped last may still be on their way down when the transport is gone, so they
        // get another 1.5 s.
        ticks(15);
        EXPECT_EQ(enemiesOf(2).size(), static_cast<std::size_t>(c.drops));
        // The transport itself adds nothing to the count; each soldier it drops adds one.
        EXPECT_EQ(board()->countedEnemies, c.drops);
    }
}

TEST_F(TransportTest, TransportOverACliffDropsOnlyWhereTheWayDownStarts)
{
    openBattle({});
    raiseTopCliff();
    auto transport = make<EnemyTransport>(32);
    transport->start(0, Right);
    // Where each soldier stands when it is first seen on the ground: where it came down.
    std::vector<Enemy*> seen;
    std::vector<int> landed;
    // Runs on each tick so that a soldier's cell is noted before it walks off. A soldier already
    // in the seen list is skipped, which leaves one landing per soldier.
    const auto noteLandings = [&] {
        for (Enemy* soldier : enemiesOf(2))
            if (std::find(seen.begin(), seen.end(), soldier) == seen.end()) {
                seen.push_back(soldier);
                landed.push_back(cellUnder(soldier));
            }
    };
    ticksUntil([&] {
        noteLandings();
        return transport->getParent() == nullptr;
    }, 200);
    // The condition is never true, so this spends the full 15 ticks while still noting landings.
    ticksUntil([&] {
        noteLandings();
        return false;
    }, 15);
    std::sort(landed.begin(), landed.end());
    // Columns 2 to 5 have a blocked cell beneath them and get no soldier, and the transport leaves
    // before column 7, which leaves 0, 1 and 6.
    EXPECT_EQ(landed, (std::vector<int>{0, 1, 6})) << "none on the four obstacles walled in by the cliff";
    EXPECT_EQ(board()->countedEnemies, 3);
    const auto allAttack = [] {
        const std::vector<Enemy*> soldiers = enemiesOf(2);
        return std::all_of(soldiers.begin(), soldiers.end(), [](const Enemy* soldier) { return soldier->isAttacking; });
    };
    // all_of is also true for an empty list; the three landings checked above are what give it
    // soldiers to judge.
    ticksUntil(allAttack, 600);
    EXPECT_TRUE(allAttack()) << "every one that came down walks to the gun";
}

TEST_F(TransportTest, TransportTakesOnlyTheSideLanes)
{
    openBattle({});
    auto transport = make<EnemyTransport>(31);
    // Cell 3 heading down is no side lane, so start leaves the transport out of the scene.
    transport->start(3, Down);
    EXPECT_EQ(transport->getParent(), nullptr);
    // 43 and 38 are ids of crates, which the crate tests make as EnemySupply.
    EXPECT_EQ(EnemyTransport::cargoOf(41)[3], 43);
    EXPECT_EQ(EnemyTransport::cargoOf(17)[3], 38);
    EXPECT_EQ(EnemyTransport::cargoOf(34)[0], 0);
}

} // namespace
} // namespace kinds_test
