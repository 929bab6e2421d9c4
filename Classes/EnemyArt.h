#pragma once

#include "engine/base/Math.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// The small pictures every enemy kind builds the same way: frames or image files placed on a parent,
/// flashes that vanish, looping frame sequences. Missing art is left out (the engine records the name),
/// so a kind is never blocked by its pictures.
class EnemyArt {
public:
    EnemyArt() = delete;

    /// Seconds a muzzle flash stays.
    static constexpr float kFlashSeconds = 0.04f;
    static constexpr float kFrameDelay = 0.05f;

    /// The frame `name` as a child of `parent` at `position`, or null when the frame is missing.
    static engine::Sprite* addFrame(engine::Node* parent, std::string_view name, engine::Vec2 position, int z = 0);
    /// The image file `file` as a child of `parent` at `position`, or null when it is missing.
    static engine::Sprite* addImage(engine::Node* parent, std::string_view file, engine::Vec2 position, int z = 0);
    /// A muzzle flash of frame `name` on `parent` that removes itself after kFlashSeconds.
    static void flash(engine::Node* parent, std::string_view name, engine::Vec2 position,
                      engine::Vec2 anchor = {0.5f, 0.5f}, float rotation = 0);
    /// Loops the frames `prefix` + 1, 2, ... on `sprite` for ever; false (nothing changed) without frames.
    /// The sheet is loaded first when one is given.
    static bool loopFrames(engine::Sprite* sprite, std::string_view sheet, std::string_view prefix,
                           float secondsPerFrame = kFrameDelay);
    /// The stem "enemy_" + resId used by every enemy picture name.
    static std::string stem(int resId);
    /// A point of `from`'s space in the space of `to`.
    static engine::Vec2 convert(const engine::Node* from, const engine::Node* to, engine::Vec2 point);
    /// Moves `node` to another parent, keeping where it is on screen. Its timers and actions end; the
    /// caller starts again what it needs.
    static void reparent(engine::Node* node, engine::Node* parent, int z);
};
