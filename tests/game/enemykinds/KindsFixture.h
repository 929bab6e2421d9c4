#pragma once

// A battle for the enemy-kind tests: the clock tests' small battle, with the game's own enemy table
// and enemy records written here for each kind a test uses.

#include "../clock/BattleFixture.h"

#include "Enemy.h"
#include "Enemys.h"
#include "MapBoard.h"
#include "MapGrid.h"

#include "engine/base/RefPtr.h"

#include <string>

namespace kinds_test {

using battle_test::Team;

struct Record {
    int hp = 100;
    int freq = 60;
    int atk = 10;
    int raduis = 20;
    int atkRaduis = 0;
    int speed = 150;
    int gold = 10;
};

/// A new enemy of `id` from the game's table, held by the test.
template <class Kind = Enemy>
engine::RefPtr<Kind> make(int id)
{
    Enemy* enemy = Enemys::create(id);
    EXPECT_NE(enemy, nullptr) << "id " << id;
    auto* kind = dynamic_cast<Kind*>(enemy);
    EXPECT_NE(kind, nullptr) << "id " << id;
    return engine::RefPtr<Kind>(kind);
}

class KindsTest : public battle_test::BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // The game's own table, not the clock tests' stand-in kinds.
        Enemys::setFactory({});
        for (int id = 1; id <= 44; ++id)
            if (id != 38)
                writeEnemy(id, Record{});
    }

    void writeEnemy(int id, const Record& r) const
    {
        writePlist(root / "package" / "data" / ("enemy_" + std::to_string(id) + ".xml"),
                   {{"hp", r.hp}, {"freq", r.freq}, {"atk", r.atk}, {"raduis", r.raduis}, {"atkRaduis", r.atkRaduis},
                    {"speed", r.speed}, {"gold", r.gold}});
    }

    static MapGrid* cell(int index) { return board()->getGridByIndex(index); }
    /// A cliff along the top row: obstacles over columns 1 .. 6 with fort pads under columns 2 .. 5, so
    /// that the ground leads down only from columns 0, 1, 6 and 7.
    static void raiseTopCliff()
    {
        for (int column = 1; column <= 6; ++column)
            cell(column)->setBlock(11);
        for (int column = 2; column <= 5; ++column)
            cell(MapBoard::kColumns + column)->setPassable(false);
    }
    static engine::Vec2 centre(int index) { return MapGrid::centreOf(index); }
    static int cellUnder(const Enemy* enemy)
    {
        MapGrid* grid = board()->getGridByCoord(enemy->getPosition());
        return grid ? grid->getIndex() : -1;
    }
};

} // namespace kinds_test
