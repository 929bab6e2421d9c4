#include "Gun.h"

#include "Common.h"

#include <cstdlib>

Gun* Gun::create(int id)
{
    auto* gun = new Gun(id);
    if (!gun->init()) {
        gun->release();
        return nullptr;
    }
    gun->autorelease();
    return gun;
}

bool Gun::init()
{
    if (!Node::init())
        return false;
    // The point the gun turns about.
    setAnchorPoint({0.5f, 0.3f});
    return true;
}

void Gun::turnTo(engine::Vec2 point)
{
    int angle = static_cast<int>(::getAngle(getPosition(), point));
    if (std::abs(angle) > kMaxAngle)
        return;
    _angle = angle;
    setRotation(static_cast<float>(angle));
}

void Gun::start()
{
    _started = true;
}
