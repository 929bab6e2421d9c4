#pragma once

#include "Registry.h"

#include <string>

namespace artgen {

/// Writes every asset of the registry under `root`; false (after a message on stderr) on the first
/// asset that cannot be drawn or written.
bool writeAll(const Registry& registry, const std::string& root);

} // namespace artgen
