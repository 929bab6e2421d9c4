#pragma once

#include "Enemy.h"

#include "engine/base/RefPtr.h"
#include "engine/content/Sprite.h"

/// An enemy that can come down by parachute from a transport onto a cell.
class EnemyDrop : public Enemy {
public:
    /// Seconds a crate falls; everything else falls for one second.
    static constexpr float kCrateFallSeconds = 4.0f;
    static constexpr float kFallSeconds = 1.0f;

    /// Drops the enemy from `point` (board space) onto cell `gridIndex`; nothing without that cell or
    /// when the enemy could never get away from it (`canLandOn`).
    void startDrop(engine::Vec2 point, int gridIndex);
    /// Whether the enemy may come down on `grid`: anywhere, unless a kind says otherwise.
    virtual bool canLandOn(const MapGrid& grid) const;
    /// Called once the enemy has landed on `grid`.
    virtual void onDropDone(MapGrid* grid) = 0;

    engine::Sprite* getParachute() const { return parachute.get(); }

protected:
    using Enemy::Enemy;

    /// Takes the parachute off, if there is one.
    void removeParachute();

    engine::RefPtr<engine::Sprite> parachute;

private:
    void onLanded(MapGrid* grid);
};
