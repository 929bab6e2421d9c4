#pragma once

#include "EnemyPass.h"

/// The scout plane: a passer that showers gold when it is shot down.
class EnemyScout : public EnemyPass {
public:
    /// Autoreleased; null when init fails.
    static EnemyScout* create(int id);

protected:
    explicit EnemyScout(int id) : EnemyPass(id) {}
    bool init() override;
};
