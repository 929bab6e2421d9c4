#pragma once

#include "PopBase.h"

#include <vector>

class AchieveItem;

/// The list of achievements: the reached ones first, then the locked, then the claimed, each row with
/// its award; a reached cup's gold is claimed from its row.
class PopAchieveWin : public PopBase {
public:
    /// Row n (from 1) sits kRowsTop − kRowGap·n from the bottom of a list of kListHeight.
    static constexpr float kListHeight = 5400;
    static constexpr float kRowsTop = 5325;
    static constexpr float kRowGap = 110;
    static constexpr float kRowX = 285;
    /// Space kept under the last row so that it shows whole.
    static constexpr float kBottomMargin = 65;

    /// Autoreleased; null when the layout, its close button or its list is missing.
    static PopAchieveWin* create();

    const char* className() const override { return "PopAchieveWin"; }
    bool loadRes() override;

    /// The rows in list order.
    std::vector<AchieveItem*> rows;

protected:
    PopAchieveWin() = default;
    bool init() override;
};
