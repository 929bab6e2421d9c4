#include "Common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct AngleCase {
    engine::Vec2 a;
    engine::Vec2 b;
    float expected;
};

TEST(GetAngle, PointsAlongTheLineFromBToA)
{
    const AngleCase cases[] = {
        {{5, 5}, {5, 5}, 0},          // coinciding points
        {{0, 10}, {0, 0}, -180},      // a straight above b
        {{0, 0}, {0, 10}, 0},         // a straight below b
        {{10, 0}, {0, 0}, -90},       // a to the right, same height
        {{0, 0}, {10, 0}, -270},      // a to the left, same height
        {{10, 10}, {0, 0}, -135},     // up and right
        {{-10, 10}, {0, 0}, -225},    // up and left
        {{10, -10}, {0, 0}, -45},     // down and right
        {{-10, -10}, {0, 0}, 45},     // down and left
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=(" << c.a.x << "," << c.a.y << ") b=(" << c.b.x << "," << c.b.y << ")");
        EXPECT_NEAR(getAngle(c.a, c.b), c.expected, 1e-3f);
    }
}

TEST(GetAngle, DependsOnlyOnTheOffset)
{
    engine::Vec2 offset{123.5f, -40.25f};
    for (engine::Vec2 base : {engine::Vec2{0, 0}, engine::Vec2{300, 900}, engine::Vec2{-50, 20}})
        EXPECT_NEAR(getAngle(base + offset, base), getAngle(offset, {0, 0}), 1e-3f);
}

TEST(Random, StaysInsideBothEndsAndHitsEachValue)
{
    seedRandom(12345);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        int value = random(1, 2);
        ASSERT_TRUE(value == 1 || value == 2) << value;
        ++seen[value];
    }
    // Each half of the time, within a few standard deviations (about 70 here).
    EXPECT_NEAR(seen[1], 10000, 400);
    EXPECT_NEAR(seen[2], 10000, 400);
}

TEST(Random, CoversAWiderRangeUniformly)
{
    seedRandom(99);
    std::map<int, int> seen;
    for (int i = 0; i < 60000; ++i) {
        int value = random(-3, 2);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 2);
        ++seen[value];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (auto [value, count] : seen)
        EXPECT_NEAR(count, 10000, 500) << value;
}

TEST(Random, SingleValueRangeAndSwappedBounds)
{
    seedRandom(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(random(4, 4), 4);
        int value = random(9, 3);
        EXPECT_GE(value, 3);
        EXPECT_LE(value, 9);
    }
}

std::vector<int> draw(std::uint32_t seed)
{
    seedRandom(seed);
    std::vector<int> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(random(0, 1000000));
    return values;
}

TEST(Random, ASeedGivesTheSameNumbersWithEveryStandardLibrary)
{
    // The minimal-standard generator is fixed to the bit, and so are these numbers that follow from it.
    const std::vector<int> wide = draw(2024);
    EXPECT_EQ(std::vector<int>(wide.begin(), wide.begin() + 5), (std::vector<int>{17333, 253374, 250747, 138714, 102164}));
    seedRandom(2024);
    std::vector<int> dice;
    for (int i = 0; i < 8; ++i)
        dice.push_back(random(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{2, 6, 5, 6, 4, 5, 1, 4}));
}

bool isNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

/// Calls of random( ... ) in a piece of code: the word standing alone, then optional blanks and '('.
int drawsIn(const std::string& code)
{
    int draws = 0;
    for (std::size_t at = code.find("random"); at != std::string::npos; at = code.find("random", at + 1)) {
        std::size_t next = at + 6;
        while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next])))
            ++next;
        const bool standsAlone = (at == 0 || !isNamePart(code[at - 1])) && (at + 6 >= code.size() || !isNamePart(code[at + 6]));
        draws += standsAlone && next < code.size() && code[next] == '(' ? 1 : 0;
    }
    return draws;
}

std::string withoutLineComments(const std::string& code)
{
    std::string kept;
    std::size_t start = 0;
    while (start < code.size()) {
        const std::size_t comment = code.find("//", start);
        kept += code.substr(start, comment - start);
        start = comment == std::string::npos ? code.size() : code.find('\n', comment);
    }
    return kept;
}

// The arguments of one call are not sequenced, so two draws in one statement come out in the order
// the compiler picks and a seed would give another battle under another compiler.
TEST(Random, NoStatementOfTheGameDrawsTwice)
{
    EXPECT_EQ(drawsIn("offset(random(0, 70) - 35, random (0, 70)) + seedRandom(3) + std::random_device()"), 2);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(IRONHOLD_SOURCE_DIR) / "Classes")) {
        if (entry.path().extension() != ".cpp")
            continue;
        ++files;
        std::ifstream in(entry.path());
        const std::string code = withoutLineComments({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        std::size_t start = 0;
        while (start < code.size()) {
            const std::size_t end = std::min(code.find(';', start), code.size());
            const std::string statement = code.substr(start, end - start);
            EXPECT_LE(drawsIn(statement), 1) << entry.path().filename().string() << ":" << statement;
            start = end + 1;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(Random, SameSeedReplaysTheSameSequence)
{
    EXPECT_EQ(draw(2024), draw(2024));
    EXPECT_NE(draw(2024), draw(2025));
    // 0 is not a valid state of the engine; it behaves as seed 1.
    EXPECT_EQ(draw(0), draw(1));
    EXPECT_EQ(draw(2147483647u), draw(1));
}

} // namespace
