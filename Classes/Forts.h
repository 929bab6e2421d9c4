#pragma once

#include "FortTypes.h"

class Fort;

/// Makes the fort of a type id.
class Forts {
public:
    Forts() = delete;

    static constexpr int kMaxTypeId = FortTypes::kCount;

    /// An autoreleased fort of type 1 .. kMaxTypeId at `level`; null for any other type.
    static Fort* create(int typeId, int level);

    /// How the factory makes a fort of class T; each fort's own source defines it for its class.
    template <class T>
    static Fort* make(int typeId, int level);
};
