#include "Common.h"

#include <gtest/gtest.h>

#include <map>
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

TEST(Random, SameSeedReplaysTheSameSequence)
{
    EXPECT_EQ(draw(2024), draw(2024));
    EXPECT_NE(draw(2024), draw(2025));
    // 0 is not a valid state of the engine; it behaves as seed 1.
    EXPECT_EQ(draw(0), draw(1));
    EXPECT_EQ(draw(2147483647u), draw(1));
}

} // namespace
