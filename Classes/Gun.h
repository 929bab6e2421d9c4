#pragma once

#include "engine/scene/Node.h"

/// The player's cannon at the bottom of the board. For now it holds what the board needs: its id,
/// aiming and the start of its fire rhythm; the gun types bring the firing itself.
class Gun : public engine::Node {
public:
    /// Aim limit either side of straight up, in degrees.
    static constexpr int kMaxAngle = 60;

    /// Autoreleased; null when init fails.
    static Gun* create(int id);

    int getId() const { return _id; }
    /// Whole degrees clockwise from straight up.
    int getAngle() const { return _angle; }
    /// Turns towards a board-space point, unless that is more than 60 degrees from straight up.
    void turnTo(engine::Vec2 point);

    /// Begins the fire rhythm.
    virtual void start();
    bool isStarted() const { return _started; }

protected:
    explicit Gun(int id) : _id(id) {}
    bool init() override;

private:
    int _id;
    int _angle = 0;
    bool _started = false;
};
