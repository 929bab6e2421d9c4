// Damaged plists must never crash the reader, and whatever it accepts must survive a write and a
// second read unchanged, written the same way again.
#include "engine/base/Value.h"
#include "engine/platform/Plist.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool sameValue(const engine::Value& a, const engine::Value& b)
{
    using Type = engine::Value::Type;
    // Types must agree before the switch, which picks the accessor for both values from the type
    // of the first.
    if (a.getType() != b.getType())
        return false;
    switch (a.getType()) {
    // NaN never equals itself, so two NaNs are matched explicitly; otherwise a plist holding one
    // would fail the round trip.
    case Type::Real: return (std::isnan(a.asDouble()) && std::isnan(b.asDouble())) || a.asDouble() == b.asDouble();
    case Type::Vector: {
        const auto& x = a.asValueVector();
        const auto& y = b.asValueVector();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i]))
                return false;
        return true;
    }
    case Type::Map: {
        const auto& x = a.asValueMap();
        const auto& y = b.asValueMap();
        if (x.size() != y.size())
            return false;
        // Both maps are walked in step, so their keys must come in the same order. The size test
        // above keeps j from running past its end.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || !sameValue(i->second, j->second))
                return false;
        return true;
    }
    default: return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    // An error here is not a failure: whatever value came back still has to survive the round
    // trip.
    engine::Value first = engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    std::string written = engine::writePlist(first);
    std::string secondError;
    engine::Value second = engine::parsePlist(written, &secondError);
    // Comparing the text as well catches output that changes between writes although the values
    // match.
    if (!secondError.empty() || !sameValue(first, second) || engine::writePlist(second) != written)
        std::abort();
    return 0;
}
