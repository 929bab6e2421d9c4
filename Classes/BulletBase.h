#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/content/Sprite.h"

#include <string>
#include <string_view>

namespace engine {
class FiniteTimeAction;
}

class Enemy;

/// A shot flying over the board. In battle it joins the board's `bullets` list and effect layer, tests
/// for contact, deals damage and shows its impact; in a demonstration it flies a short way inside the
/// node of the fort or gun that fired it and never touches an enemy.
class BulletBase : public engine::Sprite {
public:
    /// How far a shot aimed by angle flies.
    static constexpr float kRange = 1776;

    /// `start` plus (0, kRange) turned clockwise by `angle` degrees. Pi is taken as 3.14, so the point
    /// lies a little off the exact direction.
    static engine::Vec2 endPointFor(engine::Vec2 start, int angle);

    /// The battle flight; the creator calls it after setBullet.
    virtual void start() = 0;
    /// The demonstration flight; the creator adds the shot to its own node first.
    virtual void demoStart() = 0;

    void setBullet(int atk, int hitRadius, int speed, int splashRadius);

    int getId() const { return id; }
    int getAtk() const { return atk; }
    int getHitRadius() const { return hitRadius; }
    int getSpeed() const { return speed; }
    int getSplashRadius() const { return splashRadius; }
    engine::Vec2 getStartPos() const { return startPos; }
    engine::Vec2 getEndPos() const { return endPos; }
    /// The enemy the shot follows; null for kinds that follow none.
    Enemy* getTarget() const { return target.get(); }

protected:
    BulletBase(int id, engine::Vec2 start, engine::Vec2 end, int speed);
    ~BulletBase() override;
    /// Shows the cached frame `frameName`; a missing frame leaves an empty sprite that still flies and
    /// hits.
    bool initWithFrameName(const std::string& frameName);

    /// Holds `enemy` (when not null); with `aimAtIt` the flight ends where it stands now.
    void holdTarget(Enemy* enemy, bool aimAtIt);
    /// Joins the board's list and effect layer, at the start point.
    void joinBoard();
    /// Stops, leaves the board's list and the parent. The shot lives on to the end of the frame, so a
    /// call-back of its own may call this.
    void leaveBoard();
    /// A move to `point` at the shot's speed.
    engine::FiniteTimeAction* flyTo(engine::Vec2 point) const;
    /// Damage to the held target at the impact point: with a splash radius every enemy there is hurt,
    /// the target by `targetPercent` and the others by `othersPercent` of atk; without one only the
    /// target, by atk. Nothing at all when the target is gone or dead.
    void hurtTargetAround(int targetPercent, int othersPercent);
    /// atk to every enemy in the splash radius of the shot's position.
    void hurtAround();
    engine::Vector<Enemy*> enemiesInSplash() const;
    /// The explosion sequence on the board's effect layer at the shot's position, and its sound unless
    /// one played less than a second ago. With `onlyInBattle` the picture is left out off the battle
    /// scene.
    void explode(float scale, bool onlyInBattle) const;
    /// Plays the sequence `prefix` on the shot itself, then the shot leaves its parent (and with
    /// `leaveList` the board's list too).
    void playOnSelfAndVanish(std::string_view prefix, bool leaveList);
    void leaveParent();

    int id;
    int atk = 0;
    int hitRadius = 0;
    int speed;
    int splashRadius = 0;
    engine::Vec2 startPos;
    engine::Vec2 endPos;
    engine::RefPtr<Enemy> target;
};
