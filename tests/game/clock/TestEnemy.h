#pragma once

#include "Enemy.h"
#include "MapGrid.h"

#include "engine/base/RefPtr.h"

/// An enemy kind for tests: it stays where it entered (unless told to finish like a crate), counts
/// the times it is asked to resume its move, and can be told which cell it stands on.
class TestEnemy : public Enemy {
public:
    static TestEnemy* create(int id, int kind = kOrdinary, bool air = false)
    {
        auto* enemy = new TestEnemy(id);
        if (!enemy->init()) {
            enemy->release();
            return nullptr;
        }
        enemy->kind = kind;
        enemy->isAir = air;
        enemy->autorelease();
        return enemy;
    }

    void restartMove() override { ++restarts; }
    void move(MapGrid* grid) override
    {
        entered = grid;
        if (finishOnEntry)
            Enemy::move(grid);
    }
    MapGrid* getGrid() override { return standingOn.get(); }

    int restarts = 0;
    bool finishOnEntry = false;
    engine::RefPtr<MapGrid> entered;
    engine::RefPtr<MapGrid> standingOn;

private:
    explicit TestEnemy(int id) : Enemy(id) {}
};
