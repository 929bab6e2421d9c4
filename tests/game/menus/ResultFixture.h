#pragma once

// Battles of the real package won or lost on the spot, and the result windows that follow.

#include "../ui/UiFixture.h"

#include "BoardView.h"
#include "MapBoard.h"
#include "PopUnlockView.h"
#include "UserData.h"

#include "engine/ui/TextBMFont.h"

#include <memory>
#include <string>

namespace uitest {

struct BattleNumbers {
    int hp, maxHp, kills, counted, gold;
};

class ResultTest : public UiTest {
protected:
    MapBoard* battle(int scene, int stage)
    {
        engine::Scene* battleScene = BoardView::scene(scene, stage, 1);
        if (director()->getRunningScene())
            director()->replaceScene(battleScene);
        else
            director()->runWithScene(battleScene);
        director()->tick(0);
        return MapBoard::getInstance();
    }

    static void win(MapBoard* board, const BattleNumbers& n)
    {
        board->hp = n.hp;
        board->maxHp = n.maxHp;
        board->killCount = n.kills;
        board->countedEnemies = n.counted;
        board->goldEarned = n.gold;
        board->waitGameDone(0);
    }

    /// Lets the top window drop in, then releases one of its buttons and lets the panel fly out.
    static void press(const char* button)
    {
        wait(1);
        ASSERT_NE(top(), nullptr);
        auto* widget = top()->find<engine::ui::Widget>(button);
        ASSERT_NE(widget, nullptr) << button;
        tap(widget);
        wait(0.3);
    }

    static std::string label(const char* name) { return top()->find<engine::ui::TextBMFont>(name)->getString(); }

    static bool shown(const char* name)
    {
        engine::Node* node = top()->find<engine::Node>(name);
        return node && node->isVisible();
    }

    /// Answers unlock notices until the menus come back.
    static void dismissNotices()
    {
        for (int guard = 0; guard < 4 && dynamic_cast<PopUnlockView*>(top()); ++guard)
            press("Btn_confirm");
    }

    std::unique_ptr<UserData> profileOnDisk() const { return UserData::inspect(root.string()); }
};

} // namespace uitest
