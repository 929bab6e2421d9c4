#pragma once

#include "engine/ui/Layout.h"

/// A scene's marker on the campaign map of the main menu. The current scene (the one to play next)
/// burns with a fire and has the pointing hand over it.
class CheckPoint : public engine::ui::Layout {
public:
    static constexpr float kWidth = 80;
    static constexpr float kHeight = 100;
    static constexpr const char* kPicture = "main/pointPass.png";
    static constexpr const char* kFire = "UI/Loading/logoFire.csb";
    static constexpr const char* kNumberFont = "num/num__1.fnt";
    /// Where the parts sit: the fire inside the picture, the hand on the marker.
    static constexpr float kFireX = 50, kFireY = 130, kFireScale = 1.5f;
    static constexpr float kHandX = 45, kHandY = 175;
    static constexpr float kPictureY = -15;
    static constexpr float kNumberRise = 30;

    /// Autoreleased; `flag` is kept for the callers that pass it and changes nothing.
    static CheckPoint* create(bool isCurrent, int sceneId, bool flag);

    bool isCurrent = false;
    int sceneId = 0;
    bool flag = false;

protected:
    CheckPoint() = default;

private:
    void setCheck();
    void addFire(engine::Node* picture);
};
