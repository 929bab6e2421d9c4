#include "Fort.h"

namespace {
constexpr float kFortSize = 75;
}

Fort* Fort::create(int typeId, int level)
{
    auto* fort = new Fort(typeId, level);
    if (!fort->init()) {
        fort->release();
        return nullptr;
    }
    fort->autorelease();
    return fort;
}

bool Fort::init()
{
    if (!Node::init())
        return false;
    setContentSize({kFortSize, kFortSize});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Fort::start()
{
    _started = true;
}
