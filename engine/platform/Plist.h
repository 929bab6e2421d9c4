#pragma once

#include "engine/base/Value.h"

#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of arrays and dictionaries a plist may have; deeper values are dropped.
inline constexpr int kPlistMaxDepth = 256;

/// Reads an XML property list. Damaged input never fails hard: the result is empty (not XML) or holds
/// what could be read (wrong types, keys without values, nesting too deep), and the first problem is
/// reported once. With `error` given the caller gets the message and reports it itself; otherwise it
/// goes to the log as "Plist: ...". `error` is left empty when the input was clean.
[[nodiscard]] Value parsePlist(std::string_view xml, std::string* error = nullptr);

/// Writes a value as an XML property list (header, DOCTYPE, tab indentation, UTF-8). A null value
/// inside an array or dictionary has no plist form and is left out.
[[nodiscard]] std::string writePlist(const Value& value);

} // namespace engine
