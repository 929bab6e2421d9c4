#pragma once

#include "engine/base/Ref.h"

/// One achievement, read from "data/achieve<id>.xml": kill `kills` enemies of type `type`.
class SysCup : public engine::Ref {
public:
    /// Reads the record; a missing file or key raises "achieve data not found". Autoreleased.
    static SysCup* create(int id);

    int id = 0;
    int type = 0;
    int kills = 0;
    int award = 0;

private:
    SysCup() = default;
};
