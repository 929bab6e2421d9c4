/*
 * Makes ability records from two sources: ids 1 to 3 are read from a skill file, while the wall
 * and the fort limit get tables written here. Either way atks is filled before the power bar is
 * worked out from it.
 */
#include "SysAbility.h"

#include "SysDataFile.h"
#include "SysPowerBar.h"

#include <string>

namespace {

constexpr float kFullAtk = 4000.0f;
constexpr int kFortLimitLevels = 76;

std::vector<int> fortLimitCosts()
{
    std::vector<int> costs{5000, 10000, 20000, 50000, 80000};
    // Keeps the five prices and fills indexes 5 to 75 with 100000, giving 76 entries, as many as
    // StrengthenItem allows levels for this upgrade.
    costs.resize(kFortLimitLevels, 100000);
    return costs;
}

} // namespace

SysAbility* SysAbility::create(int id)
{
    if (id < 1 || id > kFortLimitId)
        return nullptr;
    auto ability = engine::adopt(new SysAbility());
    ability->id = id;
    if (id == kWallId)
        ability->setFixedTable({0, 20000, 50000, 90000, 150000}, {1000, 1600, 2200, 3000, 4000});
    else if (id == kFortLimitId)
        ability->setFixedTable(fortLimitCosts(), {});
    else
        ability->readSkill();
    ability->powerBar = makePowerBar(ability->atks, kFullAtk);
    return autoreleased(ability);
}

void SysAbility::readSkill()
{
    // Skill files share the achievement table's failure message.
    SysDataFile file("data/skill_" + std::to_string(id) + ".xml", "achieve data not found");
    maxLevel = kSkillLevels;
    needEnergy = file.getInt("needEnergy");
    xplRaduis = file.getInt("xplRaduis");
    costs = file.getIntList("cost", kSkillLevels);
    atks = file.getIntList("atk", kSkillLevels);
}

void SysAbility::setFixedTable(std::vector<int> fixedCosts, std::vector<int> fixedAtks)
{
    // The size is read before the move empties the list. needEnergy and xplRaduis stay 0 for these
    // records.
    maxLevel = static_cast<int>(fixedCosts.size());
    costs = std::move(fixedCosts);
    atks = std::move(fixedAtks);
}
