#pragma once

#include "BaseUI.h"

#include <string>

/// The gold and star counter at the top of the main menu and the upgrade screen. It follows every
/// change of the profile's gold and stars through their events while it is on stage.
class PopGoldView : public BaseUI {
public:
    /// Autoreleased; null when the layout is missing.
    static PopGoldView* create();

    bool init() override;
    bool loadRes() override;
    void onEnter() override;

    /// Redraw the numbers from the profile.
    void RefreshGoldNum();
    void RefreshStarNum();

    /// Gold in groups of three digits, ':' between them (the counter's font draws it as a comma).
    static std::string groupDigits(int gold);

    /// Either may be absent from the layout; it is then not updated.
    engine::Node* starLabel = nullptr;
    engine::Node* goldLabel = nullptr;

protected:
    PopGoldView() = default;

private:
    bool listening = false;
};
