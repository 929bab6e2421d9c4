#pragma once

#include "StrengthenItem.h"

#include "engine/base/RefPtr.h"

class StrengthenList;

/// The detail window of an upgrade row, opened in the list over the row: the row's parts, a
/// description, strength bars and a live demonstration (the gun firing, the fort shooting at a
/// demonstration enemy, the skill's effect). Its buttons act through the row it was opened for.
class UpgradeWin : public StrengthenItem {
public:
    static constexpr const char* kBackground = "strengthen/upgradebg.png";
    static constexpr const char* kName = "upwin";
    static constexpr float kEffectX = 98, kEffectY = 141;
    /// Where a bar's fill starts and how long a full one is.
    static constexpr float kBarFillX = 282;
    static constexpr float kBarLength = 136;
    /// The tag of everything refreshUI draws again.
    static constexpr int kDetailTag = 77;

    /// Autoreleased; null without its background.
    static UpgradeWin* create(int type, int level, int id, StrengthenList* row);

    /// Redraws everything from `level`: the parts, the bars and numbers, the demonstration.
    void refreshUI();
    /// The demonstration model: a Gun, a Fort, or the skill's effect node.
    engine::Node* demo() const { return demoNode; }
    /// The x-scale of a bar fill ("yellowBar", "speedBar", "rangeBar", "wallBar"), or -1 without it.
    float barScale(std::string_view fill) const;
    /// The text of a number of the details ("effectNum", "fortMaxNum"), or "" without it.
    std::string numberText(std::string_view name) const;

    void buyBtnClick() override;
    void equipClick() override;

protected:
    UpgradeWin() = default;
    ~UpgradeWin() override;

private:
    void clearDetails();
    void addDescription();
    void addBars();
    void addBar(std::string_view fill, std::string_view cap, float y, float ratio, float capRatio);
    void addSkillNumbers();
    void addDemo();
    void addGunDemo();
    void addFortDemo();
    void addSkillDemo();
    void addDemoEnemy();
    engine::Node* detail(engine::Node* node);

    engine::RefPtr<StrengthenList> row;
    engine::Node* demoNode = nullptr;
};
