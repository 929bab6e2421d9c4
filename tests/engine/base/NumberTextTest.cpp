/*
 * Holds the engine's number and text conversions against the standard library's to_chars and
 * from_chars, which serve as the reference. Writing is compared as text over chosen, systematic
 * and random doubles; reading is compared on both acceptance and value. The last test covers
 * parseNumber for int and float with fixed expectations.
 */
#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::realToString;


// Gives the shortest text that reads back as the same double. That needs at most 24 characters, as
// in -2.2250738585072014e-308, so 64 are plenty; to_chars writes no terminator, hence the string
// built from both ends.
std::string standardText(double v)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "error";
}

TEST(NumberText, WritesWhatToCharsWrites)
{
    // Includes values no double holds exactly: 9007199254740993 is 2^53 + 1 and is stored as
    // 9007199254740992.
    const double cases[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.25, 2.75, 100.0, 1e22, 1e23, 123456789012345680.0, 1e-7,
                            1.5e-7, 0.001, 0.0001, 1e15, 1e16, 1e21, 9007199254740993.0, 5e-324, -1.5e-300,
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN(), 1.0 / 3, 2.0 / 3, 9.5, 99.99, 0.3};
    // Comparing texts rather than numbers tells -0.0 from 0.0 and lets NaN be compared at all.
    for (double v : cases)
        EXPECT_EQ(realToString(v), standardText(v)) << std::hexfloat << v;
}

TEST(NumberText, EveryPowerOfTwoAndRandomValuesReadTheSameAsToChars)
{
    // Beside powers of two the values that read back lie unevenly around them: the hard cases.
    std::vector<double> values;
    // From the smallest subnormal, 2^-1074, to the largest power of two a double holds.
    for (int e = -1074; e <= 1023; ++e)
        values.push_back(std::ldexp(1.0, e));
    // The fixed seed gives the same values on every run, so a mismatch can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Raw random bits reach every kind of double, including subnormals, infinities and NaN.
        values.push_back(std::bit_cast<double>(random()));
        values.push_back(static_cast<double>(random() % 100000) / 1000); // short decimals, as data files hold
    }
    // All mismatches are counted but only the first five printed, so a broken conversion does not
    // flood the output.
    int mismatches = 0;
    for (double v : values) {
        if (realToString(v) != standardText(v) && ++mismatches <= 5)
            ADD_FAILURE() << realToString(v) << " != " << standardText(v);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, ReadsRealsAsFromCharsDoes)
{
    const char* texts[] = {"0", "-0", "1.5", "-2.25e3", ".5", "5.", "1e-7", "inf", "-infinity", "nan", "1e999",
                           "", "+1", " 1", "1 ", "0x10", "1.5x", "e5", "-", "1e", "12abc", "1,5"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string_view view(text);
        double standard = -7, ours = -7;
        auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), standard);
        // A text counts as read only if nothing is left over: from_chars takes 0 from "0x10" and 1
        // from "1e", then stops, so both are refused.
        const bool standardRead = ec == std::errc() && end == view.data() + view.size();
        ASSERT_EQ(engine::parseReal(view, ours), standardRead);
        // NaN differs from itself, so only its acceptance is checked.
        if (standardRead && !std::isnan(standard)) {
            EXPECT_EQ(ours, standard);
        }
    }
}

TEST(NumberText, WholeNumbersOnly)
{
    int whole = 3;
    EXPECT_TRUE(engine::parseNumber("42", whole));
    EXPECT_EQ(whole, 42);
    // 99999999999 is all digits but too large for a 32-bit int; it must fail, not wrap around.
    for (const char* bad : {"", "4 2", "42x", "99999999999", "+1", "1.5"})
        EXPECT_FALSE(engine::parseNumber(bad, whole)) << bad;
    float real = 0;
    EXPECT_TRUE(engine::parseNumber("0.25", real));
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(real, 0.25f);
}

} // namespace
