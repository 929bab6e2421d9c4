#pragma once

#include "engine/base/Ref.h"

#include <vector>

/// One fort type, read from "data/fort_<id>.xml".
class SysFort : public engine::Ref {
public:
    static constexpr int kLevels = 3;

    /// Reads the record; a missing file or key raises "fort data not found". Autoreleased.
    static SysFort* create(int id);

    int id = 0;
    int freq = 0;
    int atk1 = 0, atk2 = 0, atk3 = 0;
    int raduis = 0;
    int xplRaduis = 0;
    int cost1 = 0, cost2 = 0, cost3 = 0;
    /// Build price, then the prices of the upgrades to levels 2 and 3.
    std::vector<int> costs;
    /// Price of the fort type outside battle.
    int bugcost = 0;
    int unlockStar = 0;

private:
    SysFort() = default;
};
