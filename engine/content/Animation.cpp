/*
 * Builds autoreleased frame animations, giving null for an empty frame list or a delay that is
 * zero, negative, NaN or infinite.
 */
#include "engine/content/Animation.h"

#include <cmath>

namespace engine {

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, int loops)
{
    if (frames.empty() || !(delayPerUnit > 0) || !std::isfinite(delayPerUnit))
        return nullptr;
    auto* animation = new Animation(frames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

} // namespace engine
