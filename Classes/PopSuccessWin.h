#pragma once

#include "PopStandIn.h"

/// What the victory window shows.
struct SuccessResult {
    /// 1, 2 or 3 (B, A, S).
    int grade = 1;
    int stars = 1;
    int hpPercent = 0;
    int killPercent = 0;
    int gold = 0;
    int sceneId = 0;
    int stageId = 0;
};

/// The victory window with grade, stars, hit points, kills and gold.
/// For now a stand-in that opens, shows its title and closes.
class PopSuccessWin : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopSuccessWin* create(const SuccessResult& result);

    const char* className() const override { return "PopSuccessWin"; }
    void btBackCallBack() override;

    SuccessResult result{};

protected:
    PopSuccessWin() = default;
};
