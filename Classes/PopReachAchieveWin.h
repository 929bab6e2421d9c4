#pragma once

#include "PopBase.h"

/// The notice of an achievement reached in battle: the enemy and the kill count. A touch anywhere
/// on it closes it and the battle goes on.
class PopReachAchieveWin : public PopBase {
public:
    static constexpr const char* kBackground = "achieve_pic.png";
    /// Where the enemy stands on the notice.
    static constexpr float kEnemyX = 396;
    static constexpr float kEnemyY = 132;

    /// Autoreleased; null when the layout, one of its widgets or the cup is missing.
    static PopReachAchieveWin* create(int cupId);

    const char* className() const override { return "PopReachAchieveWin"; }
    bool loadRes() override;

    /// On release: the notice closes.
    void closeThisWin(engine::Ref* sender, TouchType type);

    int cupId{};

protected:
    PopReachAchieveWin() = default;
    bool init() override;
};
