#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// The shortest text that reads back as `v`, as std::to_chars writes it: plain digits or with an
/// exponent ("1e+22", "1.5e-07"), whichever is shorter, plain on a tie; "inf", "nan" with their sign.
/// Written out here because not every target's C++ library converts doubles with to_chars, and a
/// file must read the same whichever build wrote it.
std::string realToString(double v);

/// Reads the whole of `text` as a real, as std::from_chars does: an optional '-', decimal digits with
/// an optional point and exponent, or "inf" / "nan"; no '+', spaces or hexadecimal.
bool parseReal(std::string_view text, double& value);

/// Reads the whole of `text` as a number of that type; false for anything else (or out of range).
template <class Number>
bool parseNumber(std::string_view text, Number& value)
{
    if constexpr (std::is_floating_point_v<Number>) {
        double read = 0;
        if (!parseReal(text, read))
            return false;
        value = static_cast<Number>(read);
        return true;
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    }
}

} // namespace engine
