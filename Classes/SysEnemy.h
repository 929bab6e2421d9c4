#pragma once

#include "engine/base/Ref.h"

/// One enemy type, read from "data/enemy_<id>.xml". Never cached: every new enemy reads its file.
class SysEnemy : public engine::Ref {
public:
    /// Reads the record; a missing file or key raises "enemy data not found". Autoreleased.
    static SysEnemy* create(int id);

    int id = 0;
    int hp = 0;
    int freq = 0;
    int atk = 0;
    int raduis = 0;
    int atkRaduis = 0;
    int speed = 0;
    int gold = 0;

private:
    SysEnemy() = default;
};
