#pragma once

class Gun;

/// Makes the gun of an id.
class Guns {
public:
    Guns() = delete;

    static constexpr int kMaxId = 6;

    /// An autoreleased gun 1 .. 6; null for any other id.
    static Gun* create(int id);
};
