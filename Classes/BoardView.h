#pragma once

#include "BaseUI.h"

#include "engine/base/Vector.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class Event;
class LabelAtlas;
class Scene;
class Sprite;
class Touch;
} // namespace engine

class FortGunMove;
class SkillControl;
class WaveFight;

/// The battle's head-up display over the board: hit points, energy, gold, the wave track, the start
/// countdown, combo and multi-kill banners, and the buttons for pause, play, settings, the three fort
/// slots, the four props, the three skills and the gun change. Building a fort is a drag from a fort
/// slot onto a free cell. While it is on screen it is UIGlobal::boardView.
class BoardView : public BaseUI {
public:
    static constexpr int kSceneTag = 2;
    static constexpr int kFortSlots = 3;
    static constexpr int kPropCount = 4;
    static constexpr int kSkillCount = 3;
    static constexpr int kCountdownSeconds = 5;
    /// The countdown's timer on the HUD.
    static constexpr const char* kCountdownKey = "UpdateCounctDownStart";
    /// At this hit-point percent or less the warning blinks.
    static constexpr int kHpWarningPercent = 29;
    static constexpr float kPressScale = 1.1f;

    // Child tags other code looks up.
    static constexpr int kFortPanelTag = 10;
    static constexpr int kSkillNameTag = 17;
    static constexpr int kHpWarningTag = 18;
    static constexpr int kFortPriceTagBase = 20;
    static constexpr int kCountdownTag = 21;
    static constexpr int kGoldLabelTag = 55;
    static constexpr int kComboNumberTag = 56;
    static constexpr int kComboBannerTag = 57;
    static constexpr int kMultiKillTag = 58;
    /// The count label on a prop's count badge.
    static constexpr int kPropCountTag = 10;
    /// The shield on the board's effect layer.
    static constexpr int kShieldTag = 23;
    /// Children of the double-attack widget: the blinking glow and the seconds left.
    static constexpr int kDoubleAttackGlowTag = 9;
    static constexpr int kDoubleAttackTimeTag = 10;
    /// The flash on the hit-point frame when a refill is complete.
    static constexpr int kRefillFlashTag = 1;
    /// Seconds the shield holds after its first, and the double-attack countdown.
    static constexpr int kShieldSeconds = 10;
    static constexpr int kDoubleAttackSeconds = 15;
    /// Rows of the board the air strike bombs, and what each strike does.
    static constexpr int kStrikeRows = 6;
    static constexpr int kStrikeDamage = 8000;
    /// Battle-clock ticks of invincibility the air strike gives.
    static constexpr int kStrikeInvincibleTicks = 15;
    /// Gold spending source of a prop bought in battle.
    static constexpr int kPropGoldReason = 9;
    /// The guide asks for the first fort on this cell.
    static constexpr int kGuideCell = 69;

    /// The battle scene: tag 2, this HUD at z 2 over the board at z 0. Null when either cannot be built.
    /// Autoreleased.
    static engine::Scene* scene(int sceneId, int stageId, int difficulty);
    /// The HUD from "ui_export/BoardView.ExportJson"; null when the layout or a widget is missing.
    static BoardView* create(int sceneId, int stageId, int difficulty);

    bool loadRes() override;

    // Displays the board and the enemies refresh.
    void RefreshHp(float percent);
    void RefreshEnergy(float energy);
    void RefreshGoldNum();
    void setCombNum(int combo);
    void CallMkillFunc();
    void UpdateWaveFight(int wave);
    /// Count and price badges of every prop from the profile: the count while one is owned, else the price.
    void RefreshPropsNum();
    /// Fort slots from the profile's equipped forts: icons, prices, which slots show.
    void RefreshForts();
    void setFortVisible(bool visible);

    /// One countdown second; at 0 the board starts.
    void UpdateCounctDownStart(float elapsed);

    /// Nested pause requests from windows and the guide: the first pause freezes the HUD and the board,
    /// the matching last resume releases them.
    void setPlayPauseBtn(bool play, bool showGrids);
    int isBoardPause() const { return pauseCount; }

    // Building.
    /// A drag from fort slot `slot` (1 .. 3) begins.
    void startBuild(int slot);
    /// The drag passes `worldPoint`: the preview follows it and shows whether the cell takes a fort.
    void FrotGunMovPos(engine::Vec2 worldPoint);
    /// The drag ends at `worldPoint`: build there when the cell takes a fort, else the error sound.
    void finishBuild(engine::Vec2 worldPoint);
    /// Pays for and builds fort `fortId` on `cell`, within the fort limit; at the limit the offer of
    /// one more slot opens, and a purchase there builds after all. False when nothing was built.
    bool CreateFrotGun(int cell, int fortId);
    void subFortCnt();
    /// Skill 5's level + 4.
    static int fortLimit();
    /// The fort a slot builds: the equipped one, fort 1 for an empty first slot, 0 for none.
    int fortIdOfSlot(int slot) const;

    /// Touch-enabled on every HUD button except `except` (null: all).
    void setEnableBut(engine::ui::Widget* except, bool enabled);
    /// Clears the HUD pointer, drops the board and every window, and plays the same battle again.
    void RefreshGame();

    // Skills (BoardViewSkills.cpp): dragged from their buttons onto the board on combo energy.
    /// A finger comes down on skill button `skill`: its marker appears there and follows the finger.
    /// Refused after the battle, while paused, without the energy, or while that skill's marker is out.
    void onTouchSkill(int skill);
    /// The finger passes `worldPoint`: the marker follows, armed beyond 50 points from its button.
    void SkillMapMovePos(engine::Vec2 worldPoint);
    /// The finger lets go at `worldPoint`: an armed marker fires there, an unarmed one is called off.
    void releaseSkill(engine::Vec2 worldPoint);
    /// The finger was taken away by the system: the skill being aimed is called off.
    void cancelSkill();
    /// The marker of `skill` on the board (aiming or striking), or null.
    SkillControl* skillControl(int skill) const;
    /// The strike of `skill` has finished and its marker has gone.
    void onSkillDone(int skill);
    /// Enables skill button `skill` (bright art, a name banner) or disables it (grey art).
    void RefrshSkill(int skill, bool enabled);
    /// Greys every skill button but the one being aimed; true brings back the art of the enabled ones.
    void setAllSkillVisible(bool visible);
    engine::ui::Widget* skillButton(int skill) const { return skills[static_cast<std::size_t>(skill - 1)]; }

    // Props (BoardViewProps.cpp): from stock, or bought with gold on the spot.
    /// The finger lets go of prop button `id`: one from stock or paid for, then its effect. Refused
    /// after the battle, while paused, while its effect runs, after the repair of this battle, and
    /// without stock or gold (nothing taken).
    void onTouchProps(int id);
    /// Whether a press on prop `id` would be taken now (stock or gold aside).
    bool isPropReady(int id) const;
    void usePropsById(int id);
    /// The prop's effect has ended: its button works again.
    void UpdatePropsState(int id);
    void UpteDefendState(float elapsed);
    void UpdateDoubleAtk(float elapsed);
    void PlayClearAllBomb(float elapsed);
    /// The hit-point bar climbs to the base's hit points, a percent each 0.01 s.
    void startHpRefill();
    void UpdateHpNum(float elapsed);
    engine::ui::Widget* propButton(int prop) const { return props[static_cast<std::size_t>(prop - 1)]; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void onBackKey();

    void onEnter() override;

    // For the board, the guide, the tests.
    float getHpPercent() const;
    float getShownEnergy() const { return shownEnergy; }
    int getCombNum() const { return comboShown; }
    /// The last wave and combo the board reported.
    int getWaveNumber() const { return waveShown; }
    /// Multi-kill banners asked for.
    int getMultiKills() const { return multiKills; }
    /// The bar percent energy `mp` shows as.
    static float energyPercent(float mp);
    /// Gold in threes from the right with ':' between the groups (the gold font draws it as a comma).
    static std::string groupGold(long long gold);

    int sceneId = 0;
    int stageId = 0;
    int difficulty = 0;
    int countdown = kCountdownSeconds;
    int pauseCount = 0;
    /// Set when the battle has been won or lost: no more pausing, settings, props, skills or building.
    bool battleEnded = false;
    /// Cleared by the guide to allow building only on its cell.
    bool buildAllowed = true;
    /// Set by the guide when it brings out prop 4 in the first stage, where it is hidden otherwise.
    bool guideShowsProp = false;
    int builtForts = 0;
    std::array<int, kFortSlots> fortSlotIds{};
    int selectedSkill = 0;
    bool hasBoss = false;
    engine::Vector<WaveFight*> waveIcons;
    bool shaking = false;
    std::vector<engine::ui::Widget*> buttons;
    int shieldCount = kShieldSeconds;
    int doubleCount = kDoubleAttackSeconds;
    /// Rows the air strike has bombed so far.
    int strikeRow = 0;
    /// A prop's effect runs; for the repair, it was used in this battle.
    std::array<bool, kPropCount> propsSpent{};

protected:
    BoardView() = default;
    ~BoardView() override;
    bool init() override;

private:
    engine::ui::Widget* widget(std::string_view name) const { return getWidgetByName(name); }
    bool bindWidgets();
    void shiftEdges();
    void addLabels();
    void addWaveIcons();
    void applyProgress();
    void listenForTouches();
    void listenForKeys();
    void listenForEvents();
    void removeEventListeners();
    void bindHudButton(engine::ui::Widget* button, void (BoardView::*action)());
    // The pause and play buttons; not Node::pause, which the engine calls when the HUD leaves the screen.
    void pauseBattle();
    void playBattle();
    void openSettings();
    void changeGun();
    void showBossWarning();
    void bobComingArrow();
    void startHpWarning(bool on);
    void flashWhite(float seconds);
    void showComboBanner(int combo);
    void stopBanners();
    void bindSkillButtons();
    void bindPropButtons();
    void showPropSpent(int id, bool spent);
    void raiseShield();
    void startDoubleAttack();
    void showDoubleCount();
    void startAirStrike();
    void setHpBar(float percent);
    FortGunMove* fortPanel() const;
    /// The cell of the board under a world point, or null.
    class MapGrid* cellAt(engine::Vec2 worldPoint) const;

    engine::ui::Widget* btPause = nullptr;
    engine::ui::Widget* btPlay = nullptr;
    engine::ui::Widget* btSetting = nullptr;
    engine::ui::Widget* changeBg = nullptr;
    engine::ui::Widget* waveTrack = nullptr;
    engine::ui::Widget* comingArrow = nullptr;
    engine::ui::Widget* comingText = nullptr;
    engine::ui::Widget* hpFrame = nullptr;
    engine::ui::Widget* hpBar = nullptr;
    engine::ui::Widget* mpFrame = nullptr;
    engine::ui::Widget* mpBar = nullptr;
    engine::ui::Widget* goldIcon = nullptr;
    engine::ui::Widget* comboTitle = nullptr;
    std::array<engine::ui::Widget*, kFortSlots> fortButtons{};
    std::array<engine::ui::Widget*, kFortSlots> fortIcons{};
    std::array<engine::ui::Widget*, kFortSlots> fortPrices{};
    std::array<engine::ui::Widget*, kPropCount> props{};
    std::array<engine::ui::Widget*, kPropCount> propCounts{};
    std::array<engine::ui::Widget*, kPropCount> propPrices{};
    std::array<engine::ui::Widget*, kSkillCount> skills{};
    engine::LabelAtlas* countdownLabel = nullptr;
    engine::LabelAtlas* goldLabel = nullptr;
    engine::LabelAtlas* comboNumber = nullptr;
    float shownEnergy = 0;
    int comboShown = 0;
    int waveShown = 0;
    int multiKills = 0;
    bool listening = false;
};
