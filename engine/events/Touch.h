#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger on the screen, in design coordinates (origin bottom-left, y up).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    /// Moves the finger; the old location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location) : _id(id), _location(location), _previous(location), _start(location) {}

    int _id;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

} // namespace engine
