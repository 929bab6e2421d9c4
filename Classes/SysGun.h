#pragma once

#include "engine/base/Ref.h"

#include <vector>

/// One gun type, read from "data/gun_<id>.xml".
class SysGun : public engine::Ref {
public:
    static constexpr int kLevels = 5;

    /// Reads the record; a missing file or key raises "gun data not found". Autoreleased.
    static SysGun* create(int id);

    int id = 0;
    int freq = 0;
    int atk1 = 0, atk2 = 0, atk3 = 0, atk4 = 0, atk5 = 0;
    int unlockStar = 0;
    int xplRaduis = 0;
    int cost1 = 0, cost2 = 0, cost3 = 0, cost4 = 0, cost5 = 0;
    std::vector<int> atks;
    std::vector<int> costs;
    std::vector<float> powerBar;

private:
    SysGun() = default;
};
