#pragma once

#include "BaseUI.h"

/// The gold and star counter at the top of the menus.
/// For now a stand-in: it shows the profile's gold and stars as they were when it was made.
class PopGoldView : public BaseUI {
public:
    /// Autoreleased; null when the layout is missing.
    static PopGoldView* create();

    bool init() override;
    bool loadRes() override;

    /// Gold in groups of three digits, ':' between them (the counter's font draws it as a comma).
    static std::string groupDigits(int gold);

protected:
    PopGoldView() = default;
};
