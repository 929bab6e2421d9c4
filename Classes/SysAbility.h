#pragma once

#include "engine/base/Ref.h"

#include <vector>

/// A skill (ids 1 .. 3, from "data/skill_<id>.xml") or a player upgrade without a file: the wall (4)
/// and the fort limit (5).
class SysAbility : public engine::Ref {
public:
    static constexpr int kWallId = 4;
    static constexpr int kFortLimitId = 5;
    static constexpr int kSkillLevels = 5;

    /// Reads a skill record or builds the wall / fort-limit record; null for any other id. A missing
    /// skill file or key raises the data assertion. Autoreleased.
    static SysAbility* create(int id);

    int id = 0;
    int maxLevel = 0;
    int needEnergy = 0;
    int xplRaduis = 0;
    std::vector<int> costs;
    /// Attack per level; the wall's hit points per level for the wall.
    std::vector<int> atks;
    std::vector<float> powerBar;

private:
    SysAbility() = default;
    void readSkill();
    void setFixedTable(std::vector<int> fixedCosts, std::vector<int> fixedAtks);
};
