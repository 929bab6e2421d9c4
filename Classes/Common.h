#pragma once

#include "engine/base/Math.h"

#include <cstdint>

namespace engine {
class Node;
}

/// Rotation in degrees (clockwise) that turns a sprite drawn pointing up so that it points along the
/// line from `b` to `a`. Coinciding points give 0.
float getAngle(engine::Vec2 a, engine::Vec2 b);

/// A uniformly distributed integer in [low, high], both ends included (bounds given the wrong way round
/// are swapped). Drawn from one process-wide minimal-standard generator, seeded on first use from the
/// random device.
int random(int low, int high);
/// Restarts the generator from a fixed seed, so a run (a test, the simulator) can be replayed. A seed of
/// 0 (mod 2147483647) becomes 1.
void seedRandom(std::uint32_t seed);

/// False when no scene is running.
bool runningSceneHasTag(int tag);

/// Pauses every descendant depth first, then the node's own timers and actions.
void pauseNode(engine::Node* node);
/// The mirror of pauseNode.
void resumeNode(engine::Node* node);
