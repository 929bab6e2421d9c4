#pragma once

#include "EnemyDrop.h"
#include "MapGrid.h"

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <cstddef>
#include <vector>

/// A walker: follows a route over the cells toward the two cells in front of the gun, takes a new
/// route when a fort or obstacle closes the next cell, and waits (trying again every second) while
/// there is none.
class EnemyGround : public EnemyDrop {
public:
    /// Seconds between two route searches while every route is closed.
    static constexpr float kRetrySeconds = 1.0f;

    void remove() override;
    void move(MapGrid* grid) override;
    void restartMove() override;
    MapGrid* getGrid() override;
    void onDropDone(MapGrid* grid) override;
    /// A walker lands only where a route to the gun starts on the board's ground: one dropped onto an
    /// obstacle or a pad walled in by the terrain would wait there for ever. Forts do not count, since
    /// a sold fort opens its cell again.
    bool canLandOn(const MapGrid& grid) const override;

    /// A new route from the current cell; the old one is dropped.
    void findPath();
    /// One step toward the next cell of the route.
    void moveGrid();
    void onMoveGridDone();
    void tryFindPath(float elapsed);
    /// Keeps the current cell and the depth up to date.
    void checkCurrGrid(float elapsed);

    const std::vector<int>& getPath() const { return path; }
    std::size_t getPathIndex() const { return pathIndex; }
    bool isWaitingForPath() const { return isScheduled("tryFindPath"); }

protected:
    using EnemyDrop::EnemyDrop;
    bool init() override;

    /// The body: looping "_u_" frames of the kind's sheet when `animated` and there are any, else the
    /// single picture.
    void buildBody(bool animated);
    /// The shadow behind the body.
    void addShadow(engine::Vec2 position);
    /// A soldier's look: its own animated body, its own death, the shadow at its feet.
    void dressAsSoldier();
    /// A vehicle's look: the body (animated when `animated`) over a shadow cast down and to the right.
    void dressAsVehicle(bool animated);
    /// A soldier that has started to attack stops walking and loops the firing frames of its sheet, when
    /// it has them.
    void standAndFire();
    /// A soldier's fall: the death picture of its facing, with the anchor of that facing in `anchors`
    /// (up, right, down, left), slides away and fades; then the enemy goes.
    void dieOnFoot(const std::array<engine::Vec2, 4>& anchors);

    engine::RefPtr<MapGrid> grid;
    std::vector<int> path;
    std::size_t pathIndex = 0;

private:
    void updateGrid();
    void faceCell(int index);
};
