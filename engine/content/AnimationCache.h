#pragma once

#include "engine/base/Map.h"
#include "engine/content/Animation.h"

#include <string>
#include <string_view>

namespace engine {

/// Animations kept by name so effects that play often build them once.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, std::string_view name);
    /// Null when there is none under the name.
    Animation* getAnimation(std::string_view name) const;
    void removeAnimation(std::string_view name);

private:
    Map<std::string, Animation*> _animations;
};

} // namespace engine
