/*
 * Keeps animations by name in one instance held by a process slot, copying each name into a
 * std::string key.
 */
#include "engine/content/AnimationCache.h"

#include "engine/base/ProcessState.h"

#include <memory>

namespace engine {

namespace {

ProcessSlot<AnimationCache> instanceSlot("AnimationCache");

} // namespace

AnimationCache* AnimationCache::getInstance()
{
    return instanceSlot.get([] { return std::make_unique<AnimationCache>(); });
}

void AnimationCache::addAnimation(Animation* animation, std::string_view name)
{
    // A null animation is ignored, so whatever is already under the name stays.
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
