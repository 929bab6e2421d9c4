#pragma once

#include "BaseUI.h"

#include "engine/base/Math.h"

namespace engine {
class Scene;
}

/// The main menu: the campaign map with one marker per reachable scene, the gold and star counter,
/// the equipment bar and the achievement, settings and lucky-wheel buttons. While it exists it is
/// UIGlobal::mainView.
class MainView : public BaseUI {
public:
    static constexpr int kSceneTag = 1;
    static constexpr int kSceneCount = 10;
    /// Marker 1 carries this tag, so the guide can find it.
    static constexpr int kFirstMarkerTag = 2015;
    static constexpr int kCounterZ = 0;
    static constexpr int kBarZ = 2;

    /// The main-menu scene (tag 1); every caller passes false and 0. Autoreleased.
    static engine::Scene* scene(bool flag, int number);
    /// Autoreleased.
    static MainView* create(bool flag, int number);

    bool init() override;
    bool loadRes() override;
    /// Layout point of a scene's marker centre.
    static engine::Vec2 getPosById(int sceneId);
    /// Coming back from a result window that asked to play again reopens level selection.
    void onEnter() override;
    /// The equipment bar's back action: back to the loading screen.
    void backBtnCallBack();

    void Btn_star();
    void PopShowSetViewCallBack();
    void btnChejiang();
    void PopStartGameViewCallBack(int sceneId);

protected:
    MainView() = default;
    ~MainView() override;

private:
    bool bindButtons();
    void addMarkers();
};
