#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
}

class BaseUI;
class BoardView;
class StrengThenView;

/// State of the user interface that several screens share, and the device back key.
class UIGlobal {
public:
    UIGlobal() = delete;

    /// Scene tags the back key tells apart.
    static constexpr int kMainMenuTag = 1;
    static constexpr int kBattleTag = 2;
    static constexpr int kUpgradeTag = 4;

    /// The live main menu; the menu sets it when it is made and clears it when it goes.
    static BaseUI* mainView;
    /// The live battle HUD, or null outside a battle.
    static BoardView* boardView;
    /// The upgrade screen while it exists, else null.
    static StrengThenView* strengthenView;
    /// Set by the result windows: the next main menu reopens level selection.
    static bool againGame;
    /// The host application's version name, once it has reported it.
    static std::string versionName;
    /// Clock second of the last handled back-key press.
    static std::int64_t lastPressReturnTime;

    /// The device back key was released: close the top window, or open what fits the running scene
    /// (the host's exit dialog on the main menu, settings in battle, the exit window elsewhere).
    static void onPressReturn();
    /// True at most once per clock second: whether a back-key press is handled at all.
    static bool takeBackPress();

    /// The bobbing double arrow that points at what to play next (scene markers, stage buttons): an
    /// empty node at `at` holding it. Autoreleased.
    static engine::Node* createNewAttackTagGuide(engine::Vec2 at);
    /// A tapping hand at `at` over a pulsing ring. `direction` 4 .. 7 says where the hand comes from
    /// (4 below right, 5 above right... as the guide's art has it); any other value keeps it still.
    /// Autoreleased.
    static engine::Node* createNewGuideShou(engine::Vec2 at, int direction);
    /// A hand that shows a drag. Type 1: from `from` to `to` over a pulsing ring at `from`; type 2:
    /// left and right between two arrows, centred on `from` (`to` unused). Autoreleased.
    static engine::Node* createNewGuidDrag(engine::Vec2 from, engine::Vec2 to, int type);
};
