#pragma once

#include "EnemyBoss.h"

/// The last boss: three rocket guns and three shell throwers.
class EnemyBoss5 : public EnemyBoss {
public:
    /// Autoreleased; null when init fails.
    static EnemyBoss5* create(int id);

    void loadParts() override;

protected:
    explicit EnemyBoss5(int id) : EnemyBoss(id, 25) {}
    bool init() override;
};
