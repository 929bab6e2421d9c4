/*
 * Checks the two halves of timeline playback separately, without a scene or director. A Track
 * turns a frame number into a value from its keys, and a TimelineClock turns elapsed seconds into
 * a frame number at 60 frames a second. The helpers build keys that fill in just the field their
 * kind of track reads, so expected values can be worked out by hand.
 */
#include "engine/ui/Timeline.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

// Tracks with a single value, such as opacity, use x and leave y at 0.
Keyframe number(int frame, float x, float y = 0)
{
    Keyframe key;
    key.frame = frame;
    key.number = {x, y};
    return key;
}

Keyframe flag(int frame, bool value)
{
    Keyframe key;
    key.frame = frame;
    key.flag = value;
    return key;
}

Keyframe image(int frame, const char* name)
{
    Keyframe key;
    key.frame = frame;
    key.image = ImageSource::guess(name);
    return key;
}

TEST(TimelineTrack, NumbersInterpolateLinearlyAndHoldOutsideTheirKeys)
{
    // Both axes blend between the neighbouring keys: frame 15 is halfway from 10 to 20, so x is 25
    // and y is 50.
    Track position{TrackProperty::Position, {number(10, 0, 100), number(20, 50, 0), number(40, 50, 40)}};
    struct Case {
        int frame;
        Vec2 expected;
    };
    const Case cases[] = {
        {0, {0, 100}},   // before the first key: the first value
        {10, {0, 100}},  {15, {25, 50}}, {20, {50, 0}}, {30, {50, 20}},
        {40, {50, 40}},  {99, {50, 40}}, // after the last key: the last value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Vec2 got = position.sample(c.frame).number;
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
    }
}

TEST(TimelineTrack, OpacityRoundsToWholeSteps)
{
    // 255 over three frames is 85 a frame, so no rounding is involved here; the uneven track below
    // needs it.
    Track opacity{TrackProperty::Opacity, {number(0, 0), number(3, 255)}};
    EXPECT_FLOAT_EQ(opacity.sample(1).number.x, 85);
    EXPECT_FLOAT_EQ(opacity.sample(2).number.x, 170);
    Track uneven{TrackProperty::Opacity, {number(0, 0), number(4, 3)}};
    EXPECT_FLOAT_EQ(uneven.sample(1).number.x, 1); // 0.75 rounds up
}

TEST(TimelineTrack, VisibilityAndImagesHoldUntilTheNextKey)
{
    // A key takes effect on its own frame, so frame 9 still has the value of key 0 and frame 10
    // has the new one.
    Track visible{TrackProperty::Visible, {flag(0, true), flag(10, false), flag(20, true)}};
    EXPECT_TRUE(visible.sample(9).flag);
    EXPECT_FALSE(visible.sample(10).flag);
    EXPECT_FALSE(visible.sample(19).flag);
    EXPECT_TRUE(visible.sample(20).flag);

    Track frames{TrackProperty::Frame, {image(0, "fire_1.png"), image(12, "fire_2.png")}};
    EXPECT_EQ(frames.sample(11).image.name, "fire_1.png");
    EXPECT_EQ(frames.sample(12).image.name, "fire_2.png");
    EXPECT_EQ(frames.sample(500).image.name, "fire_2.png");
}

TEST(TimelineClock, PlayedOnceStopsOnTheEndFrame)
{
    TimelineClock clock;
    clock.play(5, 10, false);
    EXPECT_EQ(clock.currentFrame(), 5);
    for (int i = 0; i < 4; ++i)
        clock.advance(1.0f / 60);
    EXPECT_EQ(clock.currentFrame(), 9);
    EXPECT_TRUE(clock.isPlaying());
    // The fifth step reaches frame 10 and stops the clock in the same call; after that advance()
    // returns false and the frame stays.
    clock.advance(1.0f / 60);
    EXPECT_EQ(clock.currentFrame(), 10);
    EXPECT_FALSE(clock.isPlaying());
    EXPECT_FALSE(clock.advance(1.0f));
    EXPECT_EQ(clock.currentFrame(), 10);
}

TEST(TimelineClock, LoopShowsEveryFrameOfTheRangeThenStartsAgain)
{
    TimelineClock clock;
    clock.play(0, 48, true);
    std::vector<int> seen{clock.currentFrame()};
    // Both ends belong to the loop, so 0..48 is 49 frames long. With the starting frame the list
    // has 148 entries, and the last is frame 0 again.
    for (int i = 0; i < 49 * 3; ++i) {
        clock.advance(1.0f / 60);
        seen.push_back(clock.currentFrame());
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], int(i % 49)) << "tick " << i;
    EXPECT_TRUE(clock.isPlaying());
}

TEST(TimelineClock, LargeStepsSkipFramesAndLongLoopsKeepTime)
{
    TimelineClock clock;
    clock.play(0, 48, true);
    clock.advance(0.5f); // 30 frames
    EXPECT_EQ(clock.currentFrame(), 30);
    clock.advance(0.5f); // 60 frames in all: one loop of 49, then frame 11
    EXPECT_EQ(clock.currentFrame(), 11);

    // An hour of 0.1 s frames: 216000 frames, 216000 % 49 = 8.
    TimelineClock hour;
    hour.play(0, 48, true);
    for (int i = 0; i < 36000; ++i)
        hour.advance(0.1f);
    // 0.1f is not exactly a tenth, so the sum may land just beside a frame boundary; one frame of
    // tolerance allows for that but not for drift.
    EXPECT_NEAR(hour.currentFrame(), 216000 % 49, 1);
}

TEST(TimelineClock, PauseAtHoldsOneFrame)
{
    TimelineClock clock;
    clock.pauseAt(7);
    // A paused clock was never playing, so a whole second changes nothing.
    EXPECT_FALSE(clock.advance(1.0f));
    EXPECT_EQ(clock.currentFrame(), 7);
    EXPECT_FALSE(clock.isPlaying());
}

} // namespace
} // namespace engine::ui
