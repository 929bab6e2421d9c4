/*
 * Checks the loosely typed Value, the affine transform and the log capture. Value converts between
 * types without failing, falling back to zero, empty or a limit, and its nested containers are
 * copied in full.
 */
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

namespace {

using engine::Value;

TEST(Value, LenientConversions)
{
    // One value with what each of the four conversions must give for it.
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Texts are read as numbers where possible, past a leading blank, and otherwise count as 0.
    // Conversion to int cuts off the fraction, so 2.75 gives 2, and stops at the int limit for
    // 1e300. "abc" is true although its number is 0, while "false" is false.
    const Case cases[] = {
        {Value(12), 12, 12.0, true, "12"},
        {Value("12"), 12, 12.0, true, "12"},
        {Value(" 7"), 7, 7.0, true, " 7"},
        {Value("2.5"), 2, 2.5, true, "2.5"},
        {Value(2.75), 2, 2.75, true, "2.75"},
        {Value(true), 1, 1.0, true, "true"},
        {Value("false"), 0, 0.0, false, "false"},
        {Value("abc"), 0, 0.0, true, "abc"},
        {Value(), 0, 0.0, false, ""},
        {Value(1e300), 2147483647, 1e300, true, "1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, NestedCopiesAreDeep)
{
    engine::ValueMap inner{{"hp", Value(100)}};
    engine::ValueMap outer{{"enemy", Value(inner)}, {"list", Value(engine::ValueVector{Value(1), Value("a")})}};
    Value original(outer);
    Value copy = original;
    // Writes through the returned references into the copy; had the inner map been shared, the
    // original would now read 5 as well.
    copy.asValueMap()["enemy"].asValueMap()["hp"] = Value(5);
    EXPECT_EQ(engine::valueAt(original.asValueMap().at("enemy").asValueMap(), "hp").asInt(), 100);
    EXPECT_FALSE(copy == original);
    EXPECT_TRUE(engine::valueAt(outer, "missing").isNull());
    // Asking a number for its list gives an empty one.
    EXPECT_TRUE(Value(5).asValueVector().empty());
}

TEST(Math, TransformRoundTripAndBounds)
{
    // x' = 2y + 10 and y' = -2x + 20, so the point (3, 4) goes to (18, 14), and the inverse must
    // bring it back within rounding.
    engine::AffineTransform t{0, -2, 2, 0, 10, 20}; // rotate by 90 degrees clockwise, scale 2, translate
    engine::Vec2 p{3, 4};
    engine::Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);
    engine::Rect box = t.apply(engine::Rect(0, 0, 1, 2));
    // Corner (0, 0) goes to (10, 20) and (1, 2) to (14, 18). As y is flipped, the box must start
    // at the lower value, 18, to keep its height positive.
    EXPECT_EQ(box, engine::Rect(10, 18, 4, 2));
}

TEST(Log, CaptureCollectsFormattedLines)
{
    engine::LogCapture capture;
    engine::log("percent=%f,mp=%f", 0.5, 10.0);
    ASSERT_EQ(capture.lines().size(), 1u);
    // %f writes six decimals.
    EXPECT_EQ(capture.lines()[0], "percent=0.500000,mp=10.000000");
}

} // namespace
