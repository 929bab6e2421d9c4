#pragma once

// Stage 1-1 on the real package for a player past the second scene, so every skill and prop button is
// on the HUD. The map's teams are held back for good: the battle clock runs after the countdown, but
// the only enemies are the tests' own, standing where a test puts them.

#include "UiFixture.h"

#include "../clock/TestEnemy.h"

#include "BoardView.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "SkillControl.h"
#include "SysEnemyTeam.h"
#include "SysEnemyWave.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/ui/Button.h"

#include <string>

namespace uitest {

class VeteranBattle : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        UserData* player = profile();
        for (int stage = 1; stage <= 2; ++stage)
            player->setMapStar(1, stage, 3);
        for (int stage = 1; stage <= 6; ++stage)
            player->setMapStar(2, stage, 3);
        run(BoardView::scene(1, 1, 1));
        ASSERT_NE(hud(), nullptr);
        ASSERT_NE(board(), nullptr);
        for (SysEnemyWave* wave : board()->getSysMap()->waves)
            for (SysEnemyTeam* team : wave->teams)
                team->delay = kNever;
        trace.lines.clear();
    }

    static constexpr int kNever = 1'000'000'000;

    /// Frames until `skill`'s marker has gone, at most `limit` seconds; false if it is still there.
    static bool waitForStrike(int skill, double limit = 12)
    {
        for (int frame = 0; frame < limit * 60 && hud()->skillControl(skill); ++frame)
            wait(1.0 / 60);
        return hud()->skillControl(skill) == nullptr;
    }

    static BoardView* hud() { return UIGlobal::boardView; }
    static MapBoard* board() { return MapBoard::getInstance(); }
    static UserData* profile() { return UserData::getInstance(); }

    /// A still enemy of type 1 at `at` (board space) with `hp` hit points, on the board's list. Its
    /// buffs tick as a walking enemy's do; `on` is the cell it stands on, for covers.
    static TestEnemy* placeEnemy(engine::Vec2 at, int hp, MapGrid* on = nullptr)
    {
        TestEnemy* enemy = TestEnemy::create(1);
        enemy->hp = enemy->maxHp = hp;
        enemy->setPosition(at);
        enemy->standingOn = on;
        board()->groundLayer->addChild(enemy);
        board()->enemies.pushBack(enemy);
        enemy->onEnterDone(on);
        return enemy;
    }

    /// Board space to screen space.
    static engine::Vec2 onScreen(engine::Vec2 boardPoint) { return board()->effectLayer->convertToWorldSpace(boardPoint); }

    /// A finger drags skill `skill` from its button to `to` (screen space) and lets go there.
    static void dragSkill(int skill, engine::Vec2 to)
    {
        down(centreOf(hud()->skillButton(skill)));
        move(to);
        up(to);
    }

    static SkillControl* marker(int skill) { return hud()->skillControl(skill); }

    /// The picture a HUD button shows.
    static std::string artOf(engine::ui::Widget* button)
    {
        auto* art = dynamic_cast<engine::ui::Button*>(button);
        return art ? art->currentImage().source().name : std::string();
    }
};

} // namespace uitest
