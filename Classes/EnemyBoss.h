#pragma once

#include "AppDelegate.h"
#include "Enemy.h"

#include "engine/base/Math.h"
#include "engine/base/Vector.h"
#include "engine/content/Sprite.h"

#include <initializer_list>

class EnemyBossPart;

/// A boss: a large aircraft that descends from the top of the board. It cannot be hit itself; its
/// parts can. When the last part falls the boss pays its reward, bursts, crashes and showers gold; if
/// it reaches the bottom first the battle is lost. While it is on the board the battle cannot be won.
class EnemyBoss : public Enemy {
public:
    static constexpr int kBursts = 8;
    /// How far below its start the boss is headed: the whole board height.
    static constexpr float kDescent = AppDelegate::kDesignSize.height;

    /// Lane and direction are ignored: a boss always comes down the middle.
    void start(int gridIndex, Direction dir) override;
    void remove() override;
    /// Leaves the board and lets go of the battle's lock.
    void removeSelf() override;
    void restartMove() override;
    /// Builds and adds the parts of the kind.
    virtual void loadParts() = 0;

    void addPart(EnemyBossPart* part);
    void removePart(EnemyBossPart* part);
    /// A part took `damage`: the boss's bar shows what is left of all parts, and the boss flashes.
    void takePartDamage(int damage);
    using Enemy::hurt;
    /// The hit flash.
    void hurt();
    void onMoveDone();
    void Crash();
    /// Three diamonds of coins fly from the wreck to the gun.
    void addGoldEffect();

    const engine::Vector<EnemyBossPart*>& getParts() const { return parts; }

    engine::Vec2 target;
    /// What is left of the parts' hit points.
    int total = 0;
    int burstCount = 0;

protected:
    /// How a kind lays out one part.
    struct PartSpec {
        engine::Vec2 position;
        int bulletId;
        /// Five launch offsets around the part at angle 0 instead of the single offset below.
        bool fan;
        engine::Vec2 offset;
        float angle;
    };

    EnemyBoss(int id, int artId);
    ~EnemyBoss() override;
    bool init() override;

    /// Body and shadow images; the shadow lies `shadowDistance` to the right and below.
    void buildArt(float shadowDistance);
    /// Adds the parts in order: the first is the left gun, the second the right gun.
    void addParts(std::initializer_list<PartSpec> specs);

    engine::Vector<EnemyBossPart*> parts;
    engine::Vector<engine::Sprite*> burst;

private:
    void onBurstDone();
    void finishCrash();
    void showerDiamond(engine::Vec2 top, int& order);
    engine::Vec2 positionOn(const engine::Node* layer) const;

    bool holdsLock = false;
};
