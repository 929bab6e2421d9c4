/*
 * Checks the two steps that bring a frame to a window: choosing a buffer size with the window's
 * shape, and copying the frame into a locked buffer of a given format and stride. The copies start
 * from one small frame of known colours and go into buffers filled with a marker value, so a write
 * outside the picture shows up. No real window is involved; the buffers are plain vectors.
 */
#include "WindowSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using android_host::BufferSize;
using android_host::WindowBuffer;
using android_host::WindowFormat;
using engine::packPixel;

TEST(BufferSize, TheWindowsShapeKeptWithinTheLongSide)
{
    struct Case {
        int width, height, longSide;
        BufferSize expected;
    };
    // The long side is cut to the limit and the short one scaled by the same factor, dropping the
    // fraction: 1080 * 1136 / 2400 = 511.2 becomes 511. For 1 x 5000 the short side would be 0.23,
    // so it is raised to 1.
    const Case cases[] = {
        {540, 960, 1136, {540, 960}},     // small enough already
        {1080, 1920, 1136, {639, 1136}},  // portrait phone
        {1080, 2400, 1136, {511, 1136}},  // tall phone
        {2400, 1080, 1136, {1136, 511}},  // turned
        {1136, 1136, 1136, {1136, 1136}}, // exactly the limit
        {0, -5, 1136, {1, 1}},            // a window not laid out yet
        {1, 5000, 1136, {1, 1136}},       // never thinner than a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(android_host::bufferSizeFor(c.width, c.height, c.longSide), c.expected);
    }
}

/// A 3 x 2 frame of distinct opaque colours.
engine::Image sampleFrame()
{
    engine::Image frame(3, 2);
    frame.set(0, 0, packPixel(255, 0, 0, 255));
    frame.set(1, 0, packPixel(0, 255, 0, 255));
    frame.set(2, 0, packPixel(0, 0, 255, 255));
    frame.set(0, 1, packPixel(255, 255, 255, 255));
    // 8, 4 and 8 are the smallest values that survive the cut to 5, 6 and 5 bits, each leaving a
    // 1.
    frame.set(1, 1, packPixel(8, 4, 8, 255));
    frame.set(2, 1, packPixel(0x12, 0x34, 0x56, 255));
    return frame;
}

TEST(CopyFrameToBuffer, ThirtyTwoBitFormatsTakeTheBytesAsTheyAreRowByRowAlongTheStride)
{
    const engine::Image frame = sampleFrame();
    for (WindowFormat format : {WindowFormat::Rgba8888, WindowFormat::Rgbx8888}) {
        // Rows are 5 words long for a picture 3 wide, which leaves two marker words after each
        // row.
        std::vector<std::uint32_t> words(5 * 2, 0xdeadbeef);
        ASSERT_TRUE(android_host::copyFrameToBuffer(frame, WindowBuffer{words.data(), 3, 2, 5, format}));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(words[y * 5 + x], frame.at(x, y));
            EXPECT_EQ(words[y * 5 + 3], 0xdeadbeef) << "past the width, the stride's padding stays";
        }
        // Looking at bytes instead of words checks the order in memory, which is what the window's
        // format describes.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(words.data());
        EXPECT_EQ(bytes[0], 255);
        EXPECT_EQ(bytes[1], 0);
        EXPECT_EQ(bytes[3], 255) << "red first in memory, alpha last";
    }
}

TEST(CopyFrameToBuffer, Rgb565PacksFiveSixFiveBits)
{
    const engine::Image frame = sampleFrame();
    // The stride counts pixels, so with 16-bit pixels a row of 4 is 4 halves, not 4 words.
    std::vector<std::uint16_t> halves(4 * 2, 0xbeef);
    ASSERT_TRUE(android_host::copyFrameToBuffer(frame, WindowBuffer{halves.data(), 3, 2, 4, WindowFormat::Rgb565}));
    // For 0x12, 0x34, 0x56 the cut gives 2, 13 and 10, and 2 << 11 | 13 << 5 | 10 is 0x11aa. In
    // the same way 8, 4, 8 becomes 0x0821.
    const std::uint16_t expected[2][3] = {{0xf800, 0x07e0, 0x001f}, {0xffff, 0x0821, 0x11aa}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(halves[y * 4 + x], expected[y][x]) << x << "," << y;
        EXPECT_EQ(halves[y * 4 + 3], 0xbeef);
    }
}

TEST(CopyFrameToBuffer, ABufferLargerThanTheFrameIsBlackBeyondItAndASmallerOneCutsIt)
{
    const engine::Image frame = sampleFrame();
    std::vector<std::uint32_t> large(4 * 3, 0xdeadbeef);
    // The frame is 3 x 2 and the buffer 4 x 3, so column 3 and row 2 have no source pixel and must
    // be filled with opaque black, not left with the marker.
    ASSERT_TRUE(android_host::copyFrameToBuffer(frame, WindowBuffer{large.data(), 4, 3, 4, WindowFormat::Rgba8888}));
    const std::uint32_t black = packPixel(0, 0, 0, 255);
    EXPECT_EQ(large[0 * 4 + 2], frame.at(2, 0));
    EXPECT_EQ(large[0 * 4 + 3], black);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(large[2 * 4 + x], black);

    std::vector<std::uint32_t> small(2 * 1, 0);
    // A buffer of 2 x 1 gets the frame's top left corner, cut and not scaled.
    ASSERT_TRUE(android_host::copyFrameToBuffer(frame, WindowBuffer{small.data(), 2, 1, 2, WindowFormat::Rgbx8888}));
    EXPECT_EQ(small[0], frame.at(0, 0));
    EXPECT_EQ(small[1], frame.at(1, 0));
}

TEST(CopyFrameToBuffer, AnUnknownFormatOrABrokenBufferIsRefusedUntouched)
{
    const engine::Image frame = sampleFrame();
    std::vector<std::uint32_t> words(3 * 2, 7);
    EXPECT_FALSE(android_host::copyFrameToBuffer(frame, WindowBuffer{words.data(), 3, 2, 3, WindowFormat::Other}));
    EXPECT_FALSE(android_host::copyFrameToBuffer(frame, WindowBuffer{words.data(), 3, 2, 2, WindowFormat::Rgba8888}))
        << "a stride shorter than a row";
    EXPECT_FALSE(android_host::copyFrameToBuffer(frame, WindowBuffer{nullptr, 3, 2, 3, WindowFormat::Rgba8888}));
    // The two refusals that were given this memory must happen before the first pixel is written,
    // so the marker 7 is still in each word.
    EXPECT_EQ(words, std::vector<std::uint32_t>(6, 7));
}

} // namespace
