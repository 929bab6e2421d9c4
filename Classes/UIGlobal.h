#pragma once

#include <cstdint>
#include <string>

class BoardView;
class MainView;
class StrengThenView;

/// State of the user interface that several screens share.
class UIGlobal {
public:
    UIGlobal() = delete;

    /// The live main menu; set when the menu is created and kept afterwards.
    static MainView* mainView;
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
};
