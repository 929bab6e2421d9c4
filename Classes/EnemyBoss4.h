#pragma once

#include "EnemyBoss.h"

/// Heavy boss: two rocket guns, two shell throwers and a rocket battery at the front.
class EnemyBoss4 : public EnemyBoss {
public:
    /// Autoreleased; null when init fails.
    static EnemyBoss4* create(int id);

    void loadParts() override;

protected:
    explicit EnemyBoss4(int id) : EnemyBoss(id, 24) {}
    bool init() override;
};
