#pragma once

#include "engine/base/Vector.h"

#include <string_view>

namespace engine {
class Animate;
class Animation;
class Sprite;
class SpriteFrame;
} // namespace engine

/// Numbered frame sequences ("<prefix>1.png", "<prefix>2.png", ...) and what is made of them.
class Res {
public:
    Res() = delete;

    using Frames = engine::Vector<engine::SpriteFrame*>;

    /// The cached frames of the sequence, up to the first missing number; may be empty.
    static Frames createFramesWithFrameName(std::string_view prefix);
    /// Loads the sheet first (once) when it exists; empty when it does not.
    static Frames createFramesWithPList(std::string_view plist, std::string_view prefix);

    /// Whether effects that only show (sparks, flashes) are made: not when no frame is ever drawn.
    static bool effectsShown();
    /// A sprite of the picture for an effect that only shows; null when effects are not shown (the
    /// picture is then only asked for, once, so a missing one is reported all the same) or it is missing.
    /// Autoreleased.
    static engine::Sprite* createEffectSprite(std::string_view file);

    /// Null for an empty list.
    static engine::SpriteFrame* getFirstFrame(const Frames& frames);
    /// A sprite showing the first frame, or null for an empty list. Autoreleased.
    static engine::Sprite* createSpriteWithFrames(const Frames& frames);
    /// Null for an empty list; `loops` below 1 plays for ever. Autoreleased.
    static engine::Animation* createAnimationWithFrames(const Frames& frames, float secondsPerFrame, int loops);
    /// An action playing the animation cached under `cacheName`, or one built from the frames (and then
    /// cached when a name is given). Null when there is neither. Autoreleased.
    static engine::Animate* createAnimateWithFrames(const Frames& frames, const char* cacheName, float secondsPerFrame,
                                                    int loops);
};
