#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace soundgen {

/// One file of the package: its path under the package root, its MP3 bit rate and how it is made.
struct Sound {
    std::string path;
    int kbps;
    Track (*make)();
};

constexpr int kEffectKbps = 64;
constexpr int kMusicKbps = 96;

std::vector<Sound> effects();
std::vector<Sound> music();

} // namespace soundgen
