#pragma once

#include "AppDelegate.h"
#include "Direction.h"
#include "EnemyBuff.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Node.h"

class MapGrid;

namespace engine {
class ProgressTimer;
}

/// The common base of everything hostile on the battle board: statistics, hit points and their bar,
/// entry from a lane, facing art, the attack on the gun, buffs, and death with its gold, kill, energy
/// and combo accounting. Kinds supply their movement through move() and restartMove().
class Enemy : public engine::Node {
public:
    /// Kind numbers other code branches on.
    static constexpr int kOrdinary = 0;
    static constexpr int kPasser = 2;
    static constexpr int kSupply = 3;
    static constexpr int kBoss = 4;
    static constexpr int kBossPart = 5;
    static constexpr int kTransport = 6;

    /// Depth of the whole board height: lower enemies draw over higher ones.
    static constexpr int kDepthTop = static_cast<int>(AppDelegate::kDesignSize.height);
    /// Ticks of 0.1 s the combo window stays open after a kill.
    static constexpr int kComboWindowTicks = 50;

    // Statistics (data file names in brackets where they differ).
    int id = 0;
    /// Art number in sprite names; usually the id.
    int resId = 0;
    int kind = kOrdinary;
    /// Hit radius ("raduis").
    int radius = 0;
    int hp = 0;
    int maxHp = 0;
    int atk = 0;
    int baseSpeed = 0;
    int speed = 0;
    /// Reach added to the gun's radius ("atkRaduis").
    int atkRadius = 0;
    /// Shots per minute.
    int freq = 0;
    bool isAir = false;
    int gold = 0;
    bool isDead = false;
    bool isEscaped = false;
    /// Dead or escaped: the wave's list may still hold it, but nothing may aim at it, hit it or kill it.
    bool isGone() const { return isDead || isEscaped; }
    /// The kind plays its own death; the base skips the explosion and the removal.
    bool ownDeath = false;
    /// A real opponent: counts for the wave, shows its HP bar, pays gold and kills.
    bool isCounted = true;
    Direction direction = Up;
    bool isAttacking = false;

    // Dealing with the enemy from outside.
    /// True when the enemy is dead after the hit (or was already).
    virtual bool hurt(int damage);
    /// Enters the board from the lane cell `gridIndex` moving in `dir`; a refused enemy is not placed.
    virtual void start(int gridIndex, Direction dir);
    /// Death with its accounting.
    virtual void remove();
    virtual void removeSelf();
    virtual void move(MapGrid* grid);
    virtual void attack();
    virtual void fire(float elapsed);
    virtual void playFireEffect();
    /// Resumes the current move at the current speed.
    virtual void restartMove() = 0;
    /// The cell the enemy stands on (ground kinds), else null.
    virtual MapGrid* getGrid();
    virtual void setCurrGridOrder(float elapsed);
    /// The point shots aim at.
    virtual engine::Vec2 getPos();

    void addBuff(Buff kind, int period, int times, int value);
    void checkBuff(float elapsed);
    void checkDistance(float elapsed);
    /// Whether `point` lies within radius + `extraRadius` of getPos(); never while behind a cover, nor
    /// once escaped.
    bool detectCollision(engine::Vec2 point, int extraRadius);
    void setDirection(Direction dir);
    void onEnterDone(MapGrid* grid);
    /// The scout's gold shower.
    void addGoldEffect();
    void loadData() {}

    engine::Sprite* getBody() const { return body.get(); }
    engine::Sprite* getShadow() const { return shadow.get(); }
    engine::Node* getHpBarBg() const { return hpBarBg.get(); }
    engine::ProgressTimer* getHpBar() const { return hpBar.get(); }
    EnemyBuff* getSlowBuff() const { return slowBuff.get(); }
    const engine::Vector<EnemyBuff*>& getHurtBuffs() const { return hurtBuffs; }

protected:
    explicit Enemy(int enemyId);
    ~Enemy() override;
    /// Reads the statistics, builds the body and the HP bar and scales the hit points to the battle.
    bool init() override;

    engine::RefPtr<engine::Sprite> body;
    engine::RefPtr<engine::Sprite> shadow;
    engine::RefPtr<engine::Sprite> hpBarBg;
    engine::RefPtr<engine::ProgressTimer> hpBar;
    engine::RefPtr<EnemyBuff> slowBuff;
    engine::Vector<EnemyBuff*> hurtBuffs;
    engine::Vector<engine::Sprite*> coins;

private:
    void readStatistics();
    void buildHpBar();
    void scaleToBattle();
    bool acceptsEntry(MapGrid* grid, Direction dir) const;
    void addSlowBuff(int period, int times, int value);
    void addHurtBuff(int period, int times, int value);
    int tickHurtBuffs();
    int tickSlowBuff();
    void bookKill();
    void bookAchievement() const;
    void feedCombo();
    void showGoldLabel();
    void showCoin();
    void explode();
    void tintBody(const engine::Color3B& color);
};
