/*
 * Checks that frameFor keeps a window's own size while it fits the pixel budget and the texture
 * side, and otherwise shrinks it in proportion.
 */
#include "FrameLimit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace host {

// Stays outside the unnamed namespace, beside FrameSize, so GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const FrameSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }

namespace {

TEST(FrameLimitTest, AWindowPastAnEightKScreenOrTheLargestTextureGetsTheLargestFrameOfItsShape)
{
    struct Case {
        int width;
        int height;
        int mostSide;
        FrameSize frame;
    };
    // A mostSide of 0 sets no side limit. For 20000 x 10 within 16384 the scale is 0.8192, so
    // 8.192 becomes 8; 100000 x 1 still keeps a height of 1.
    for (const Case c : {
             Case{540, 960, 16384, {540, 960}},     Case{1, 1, 16384, {1, 1}},
             Case{0, 0, 16384, {0, 0}},             Case{3840, 2160, 16384, {3840, 2160}},
             Case{7680, 4320, 0, {7680, 4320}},     Case{4320, 7680, 4096, {2304, 4096}},
             Case{10000, 10000, 0, {5760, 5760}},   Case{32767, 32767, 16384, {5760, 5760}},
             Case{1, 10000, 16384, {1, 10000}},     Case{20000, 10, 16384, {16384, 8}},
             Case{20000, 10, 0, {20000, 10}},       Case{100000, 1, 16384, {16384, 1}},
         }) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " within " +
                     std::to_string(c.mostSide));
        const FrameSize frame = frameFor(c.width, c.height, c.mostSide);
        EXPECT_EQ(frame, c.frame);
        EXPECT_LE(static_cast<long long>(frame.width) * frame.height, kMostFramePixels);
    }
}

} // namespace
} // namespace host
