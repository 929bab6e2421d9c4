#pragma once

#include "PopBase.h"

struct SuccessResult;

/// Gold (kind 1) or stars (kind 2) won in a battle: the first two steps of the victory chain, which
/// goes on to the success window, one unlock notice at most, and back to the menus.
class PopGainView : public PopBase {
public:
    static constexpr int kGainGold = 1;
    static constexpr int kGainStars = 2;
    /// How long the gold takes to roll in.
    static constexpr float kRollSeconds = 0.8f;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopGainView* create(int gainKind, int amount);

    const char* className() const override { return "PopGainView"; }
    bool loadRes() override;
    /// The panel has flown out: the next step of the chain.
    void btBackCallBack() override;

    /// What the success window shows for the battle on the board; null result without a board.
    static bool resultOfBoard(SuccessResult& result);

    void closeBackCall1();
    void closeBackCall2();
    void closeBackCall3();
    void closeBackCall4();

    int gainKind = kGainGold;
    int amount = 0;

protected:
    PopGainView() = default;
    bool init() override;

private:
    /// Scene and stage of the battle on the board, and whether it was cleared for the first time now.
    struct Battle {
        int sceneId = 0;
        int stageId = 0;
        bool firstClear = false;
    };
    static bool battleOnBoard(Battle& battle);
};
