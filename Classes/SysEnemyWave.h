#pragma once

#include "SysEnemyTeam.h"

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

/// The teams of one wave, in file order (the order of release between equal delays).
class SysEnemyWave : public engine::Ref {
public:
    /// An empty wave. Autoreleased.
    static SysEnemyWave* create();

    engine::Vector<SysEnemyTeam*> teams;

private:
    SysEnemyWave() = default;
};
