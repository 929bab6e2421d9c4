#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The battle HUD over the board. So far it only keeps what the board and the enemies report to it
/// (hit points, energy, combo, multi-kills, the wave, the battle's end); its widgets come later.
/// While it is on screen it is UIGlobal::boardView.
class BoardView : public engine::Layer {
public:
    static constexpr int kSceneTag = 2;

    /// The battle scene: tag 2, this HUD at z 2 over the board at z 0. Null when the board cannot be
    /// built. Autoreleased.
    static engine::Scene* scene(int sceneId, int stageId, int difficulty);
    /// Autoreleased.
    static BoardView* create(int sceneId, int stageId, int difficulty);

    void RefreshHp(float percent) { _hpPercent = percent; }
    void RefreshEnergy(float energy) { _energy = energy; }
    void RefreshGoldNum() {}
    void setCombNum(int combo) { _combo = combo; }
    void CallMkillFunc() { ++_multiKills; }
    void UpdateWaveFight(int wave) { _wave = wave; }

    float getHpPercent() const { return _hpPercent; }
    float getShownEnergy() const { return _energy; }
    int getCombNum() const { return _combo; }
    int getMultiKills() const { return _multiKills; }
    int getWaveNumber() const { return _wave; }

    /// Set when the battle has been won or lost.
    bool battleEnded = false;

    /// Nested pause requests from popups and the guide: the first pause freezes the HUD and the board,
    /// the matching last resume releases them.
    void setPlayPauseBtn(bool play, bool showGrids);
    int isBoardPause() const { return _pauseCount; }

    void onEnter() override;
    void onExit() override;

protected:
    BoardView() = default;
    ~BoardView() override;

private:
    float _hpPercent = 100;
    float _energy = 0;
    int _combo = 0;
    int _multiKills = 0;
    int _wave = 0;
    int _pauseCount = 0;
    bool _pauseButtonShown = true;
};
