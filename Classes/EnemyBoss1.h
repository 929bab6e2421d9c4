#pragma once

#include "EnemyBoss.h"

/// Boss of the first scenes: two rocket guns and a shell thrower under the nose.
class EnemyBoss1 : public EnemyBoss {
public:
    /// Autoreleased; null when init fails.
    static EnemyBoss1* create(int id);

    void loadParts() override;

protected:
    explicit EnemyBoss1(int id) : EnemyBoss(id, 21) {}
    bool init() override;
};
