#pragma once

#include "PopBase.h"

namespace engine::ui {
class Button;
}

/// Level selection of one scene: its stages with the stars earned, the stages not reached yet dimmed
/// and locked, the share of the scene's stars, and the ways back, out and to the upgrade screens.
class PopSelectView : public PopBase {
public:
    static constexpr int kMaxStages = 8;
    static constexpr int kStarsPerStage = 3;
    static constexpr const char* kStarImage = "PopSelectView/star.png";
    /// The hand over the stage to play.
    static constexpr float kHandX = 48, kHandY = 170;
    static constexpr int kHandZ = 5;
    /// x of the first star for one, two and three stars; each next star is kStarStep further right.
    static constexpr float kFirstStarX[kStarsPerStage] = {48, 33, 18};
    static constexpr float kStarStep = 30;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopSelectView* create(int sceneId);

    const char* className() const override { return "PopSelectView"; }
    bool loadRes() override;
    /// The back key while the window is on top.
    void btBackCallBack() override;
    /// The first time on screen, a new player's guide comes onto the window.
    void onEnter() override;

    int sceneId = 0;

protected:
    PopSelectView() = default;
    bool init() override;

private:
    bool showStages();
    void addStars(engine::Node* button, int stage);
    bool showProgress();
    bool bindButtons();

    void checkBtnEvent(int stage);
    void backBtnEvent();
    /// The upgrade screens on the guns page; leaving them comes back to this scene's selection.
    void strengthenBtnEvent();
    void closeBtnEvent(engine::Ref* button, TouchType type);

    bool guideAsked = false;
};
