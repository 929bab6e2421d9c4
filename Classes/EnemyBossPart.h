#pragma once

#include "Enemy.h"

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Action;
}

class EnemyBoss;

/// One destructible part of a boss: a target with its own hit points and its own gun, carried by the
/// boss. Its statistics are the boss's record. When it falls it leaves debris on the boss.
class EnemyBossPart : public Enemy {
public:
    /// Seconds after its creation before the part shows its aim marker.
    static constexpr float kAimDelay = 5.0f;

    /// A part of `boss` at `position` (from the boss's centre), firing `bulletId`, with the statistics
    /// of `bossId`. Autoreleased; null when init fails.
    static EnemyBossPart* create(EnemyBoss* boss, engine::Vec2 position, int bulletId, int bossId);

    using Enemy::hurt;
    bool hurt(int damage) override;
    void fire(float elapsed) override;
    void removeSelf() override;
    void restartMove() override;
    /// The part's centre in the air layer's space.
    engine::Vec2 getPos() override;

    /// Adds a launch offset and sets the angle every shot is launched at.
    void setBulletAttri(engine::Vec2 launchOffset, float launchAngle);
    void setBrokenRes(std::string frameName) { brokenRes = std::move(frameName); }
    void setAim();
    void removeAim();
    /// The hit flash, shown on the boss.
    void hurt();

    EnemyBoss* getBoss() const { return boss; }
    /// The boss lets go of its parts when it leaves.
    void forgetBoss() { boss = nullptr; }

    std::vector<engine::Vec2> offsets;
    float angle = 0;
    int bulletId = 0;
    std::string brokenRes;

protected:
    EnemyBossPart(EnemyBoss* owner, int bossId, int bullet);
    bool init() override;

private:
    /// Not retained: the boss owns its parts and tells them when it goes.
    EnemyBoss* boss;
    engine::RefPtr<engine::Sprite> aim;
    engine::RefPtr<engine::Sprite> pulse;
    engine::RefPtr<engine::Action> pulseAction;
};
