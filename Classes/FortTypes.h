#pragma once

#include <iterator>

// Every fort type, one row each, in id order from 1: the class that plays it, then the name and the line
// the upgrade screens show. The factory, the static tables (data/fort_<id>.xml), the profile's lists, the
// layout file and the art all take the types from here, so a new type is its own class and one row.
#define IRONHOLD_FORT_TYPES(ROW)                                            \
    ROW(FortGun, "MACHINE GUN", "Fast bullets at one enemy")                \
    ROW(FortHeat, "HEAT TOWER", "Burns every enemy around it")              \
    ROW(FortMissile, "MISSILE TOWER", "Homing missiles at one target")      \
    ROW(FortFrozen, "FROST TOWER", "Slows every enemy around it")           \
    ROW(FortLaser, "LASER TOWER", "A beam that holds its target")           \
    ROW(FortPulse, "PULSE TOWER", "Pulses in four directions")              \
    ROW(FortElectric, "TESLA TOWER", "Lightning that jumps to nearby foes") \
    ROW(FortNuclear, "NUCLEAR SILO", "A slow shell with a huge blast")

/// The fort types by id, as the programs that count or name them read them.
class FortTypes {
public:
    FortTypes() = delete;

    struct Text {
        const char* name;
        const char* description;
    };

#define IRONHOLD_FORT_TEXT(Class, name, description) Text{name, description},
    /// Index id - 1.
    static constexpr Text kTexts[] = {IRONHOLD_FORT_TYPES(IRONHOLD_FORT_TEXT)};
#undef IRONHOLD_FORT_TEXT

    static constexpr int kCount = static_cast<int>(std::size(kTexts));
};
