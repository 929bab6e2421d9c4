#pragma once

/// The four grid directions. The values are stored in data and used in arithmetic ((d + 2) % 4 is the
/// opposite side), so they stay plain integers.
enum Direction : int {
    Up = 0,    ///< towards row - 1
    Right = 1, ///< towards column + 1
    Down = 2,  ///< towards row + 1, the wall
    Left = 3,  ///< towards column - 1
};

inline constexpr int kDirectionCount = 4;

constexpr Direction oppositeDirection(Direction d)
{
    return static_cast<Direction>((d + 2) % kDirectionCount);
}
