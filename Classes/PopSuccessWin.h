#pragma once

#include "PopBase.h"

/// What the victory window shows.
struct SuccessResult {
    /// 1, 2 or 3 (B, A, S).
    int grade = 1;
    int stars = 1;
    int hpPercent = 0;
    /// Kept at 100 at most.
    int killPercent = 0;
    /// Earned in the battle, bonus included.
    int gold = 0;
    int sceneId = 0;
    int stageId = 0;
};

/// The victory window: grade, stars, the wall's hit points, the kills and the gold of the battle.
/// "Next" goes on with the results (and then to level selection), "back" straight to the main menu.
class PopSuccessWin : public PopBase {
public:
    static constexpr int kMaxStars = 3;
    static constexpr float kRollSeconds = 0.8f;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopSuccessWin* create(const SuccessResult& result);

    const char* className() const override { return "PopSuccessWin"; }
    bool loadRes() override;
    /// The panel has flown out after "next": the stored call-back goes on with the results.
    void btBackCallBack() override;

    void BtnBack();
    void closeThisWin(engine::Ref* button, TouchType type);

    SuccessResult result{};

protected:
    PopSuccessWin() = default;
    bool init() override;

private:
    bool showGrade();
    bool showNumbers();
};
