#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Every asset that was asked for and not found, so a run can list what the package lacks.
/// Safe to use from any thread (textures may load in the background).
class MissingAssets {
public:
    struct Entry {
        std::string kind; ///< "image", "frame", "sheet", "font", "layout", "sound", ...
        std::string name;
        bool operator==(const Entry&) const = default;
    };

    /// Notes a missing asset; true the first time this (kind, name) is seen, so the caller logs once.
    static bool record(std::string_view kind, std::string_view name);
    /// In the order they were first seen.
    static std::vector<Entry> entries();
    /// "missing assets: none", or a count line followed by one "  <kind> <name>" line per entry.
    static std::string report();
    /// The same for entries taken earlier (a run reports them after it has reset the process).
    static std::string report(const std::vector<Entry>& entries);
};

} // namespace engine
