#pragma once

#include "EnemyBoss.h"

/// Boss with two rocket guns and three shell throwers.
class EnemyBoss3 : public EnemyBoss {
public:
    /// Autoreleased; null when init fails.
    static EnemyBoss3* create(int id);

    void loadParts() override;

protected:
    explicit EnemyBoss3(int id) : EnemyBoss(id, 23) {}
    bool init() override;
};
