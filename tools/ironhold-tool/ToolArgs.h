#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The package next to the installed tool (<prefix>/bin/ironhold-tool -> <prefix>/package), or
/// "package" in the working directory when the tool cannot tell where it lives.
std::string defaultPackageDir();

/// A whole decimal int with nothing before or after it.
std::optional<int> parseInt(std::string_view text);
