#pragma once

class Fort;

/// Makes the fort of a type id.
class Forts {
public:
    Forts() = delete;

    static constexpr int kMaxTypeId = 8;

    /// An autoreleased fort of type 1 .. 8 at `level`; null for any other type.
    static Fort* create(int typeId, int level);
};
