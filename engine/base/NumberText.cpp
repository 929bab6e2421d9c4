#include "engine/base/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

/// A decimal d.ddd x 10^exponent, without its sign.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal rounded(double magnitude, int precision)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

double valueOf(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

/// The decimal one unit in the last digit up or down (`step` +1 or -1), keeping the digit count.
Decimal neighbour(Decimal d, int step)
{
    int i = static_cast<int>(d.digits.size()) - 1;
    for (; i >= 0; --i) {
        char& c = d.digits[static_cast<std::size_t>(i)];
        if (step > 0 && c != '9') {
            ++c;
            break;
        }
        if (step < 0 && c != '0') {
            --c;
            break;
        }
        c = step > 0 ? '0' : '9';
    }
    if (step > 0 && i < 0) { // 9.99 became 10.0
        d.digits.insert(0, "1");
        d.digits.pop_back();
        ++d.exponent;
    } else if (d.digits[0] == '0') { // 1.00 became 0.99
        d.digits.erase(0, 1);
        d.digits += '9';
        --d.exponent;
    }
    return d;
}

/// The fewest significant digits that read back as `magnitude`; of those, the nearest to it.
Decimal shortest(double magnitude)
{
    for (int precision = 0;; ++precision) {
        Decimal d = rounded(magnitude, precision);
        if (valueOf(d) == magnitude || precision >= 16)
            return d;
        // Beside a power of two the values that read back lie unevenly around it: a neighbour of the
        // nearest decimal may read back where the nearest does not.
        for (int step : {-1, 1}) {
            Decimal other = neighbour(d, step);
            if (valueOf(other) == magnitude)
                return other;
        }
    }
}

std::string plain(const Decimal& d, double magnitude)
{
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (count <= d.exponent + 1) {
        // A whole number is written with all its digits, as printf's %f writes it.
        char buffer[320];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

std::string scientific(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    const int magnitude = std::abs(d.exponent);
    return text + (d.exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

} // namespace

std::string realToString(double v)
{
    const std::string sign = std::signbit(v) ? "-" : "";
    if (std::isnan(v))
        return sign + "nan";
    if (std::isinf(v))
        return sign + "inf";
    if (v == 0)
        return sign + "0";
    Decimal d = shortest(std::fabs(v));
    // Trailing zeros say nothing ("1e+02" is 1 digit).
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    std::string fixed = plain(d, std::fabs(v)), exponent = scientific(d);
    return sign + (exponent.size() < fixed.size() ? exponent : fixed);
}

bool parseReal(std::string_view text, double& value)
{
    // strtod takes more than from_chars: leading spaces, '+' and hexadecimal are refused first.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE)
        return false;
    value = read;
    return true;
}

} // namespace engine
