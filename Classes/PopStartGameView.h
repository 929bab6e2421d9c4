#pragma once

#include "PopBase.h"

/// The window between stage selection and the battle: how many waves the stage has, start or close.
class PopStartGameView : public PopBase {
public:
    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopStartGameView* create(int sceneId, int stageId);

    const char* className() const override { return "PopStartGameView"; }
    bool loadRes() override;

    int sceneId = 0;
    int stageId = 0;

protected:
    PopStartGameView() = default;
    bool init() override;

private:
    void startBattle();
};
