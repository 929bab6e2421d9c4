#include "BulletBase.h"

BulletBase* BulletBase::create()
{
    auto* bullet = new BulletBase();
    if (!bullet->init()) {
        bullet->release();
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}
