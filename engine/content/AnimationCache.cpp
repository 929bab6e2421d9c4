#include "engine/content/AnimationCache.h"

#include <memory>

namespace engine {

namespace {

std::unique_ptr<AnimationCache>& instanceSlot()
{
    static std::unique_ptr<AnimationCache> instance;
    return instance;
}

} // namespace

AnimationCache* AnimationCache::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<AnimationCache>();
    return slot.get();
}

void AnimationCache::resetInstance()
{
    instanceSlot().reset();
}

void AnimationCache::addAnimation(Animation* animation, std::string_view name)
{
    if (animation)
        _animations.insert(std::string(name), animation);
}

Animation* AnimationCache::getAnimation(std::string_view name) const
{
    return _animations.at(std::string(name));
}

void AnimationCache::removeAnimation(std::string_view name)
{
    _animations.erase(std::string(name));
}

} // namespace engine
