#pragma once

#include "EnemyBoss.h"

/// Wide-winged boss with four engine flames: two rocket guns on the wings and a shell thrower.
class EnemyBoss2 : public EnemyBoss {
public:
    /// Autoreleased; null when init fails.
    static EnemyBoss2* create(int id);

    void loadParts() override;

protected:
    explicit EnemyBoss2(int id) : EnemyBoss(id, 22) {}
    bool init() override;

private:
    void addFlames();
};
