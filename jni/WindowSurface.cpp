/*
 * Picks the size of the window's buffers and fills a locked buffer from a frame on the CPU.
 * copyFrameToBuffer chooses a row routine once from the buffer's format, then runs it for each
 * buffer row. Frame and buffer may differ in size: what sticks out on the right or at the bottom
 * is cut off, and uncovered pixels turn black.
 */
#include "WindowSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace android_host {

BufferSize bufferSizeFor(int width, int height, int longSide)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int longest = std::max(width, height);
    if (longest <= longSide)
        return {width, height};
    // A 2400 x 1080 window with a long side of 1200 gives 0.5, so 1200 x 540. A very thin window
    // could round to 0, hence the lower bound of 1.
    const double scale = static_cast<double>(longSide) / longest;
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

namespace {

std::uint16_t toRgb565(engine::Pixel p)
{
    // Red and blue keep their top 5 bits and green its top 6: pure red becomes 0xF800, white
    // 0xFFFF.
    return static_cast<std::uint16_t>((engine::pixelR(p) >> 3) << 11 | (engine::pixelG(p) >> 2) << 5 |
                                      engine::pixelB(p) >> 3);
}

/// Row `y` of the buffer: the frame's pixels where it has them, black elsewhere.
void copyRow32(const engine::Image& frame, const WindowBuffer& buffer, int y, int copied)
{
    // The stride counts pixels, so it is applied after the cast. Padding between width and stride
    // is not written.
    auto* out = static_cast<std::uint32_t*>(buffer.bits) + static_cast<std::size_t>(y) * buffer.stride;
    int x = 0;
    if (y < frame.height()) {
        // The frame's memory order (R, G, B, A bytes) is the buffer's; RGBX ignores the fourth byte.
        std::memcpy(out, frame.row(y), static_cast<std::size_t>(copied) * sizeof(std::uint32_t));
        x = copied;
    }
    // Starts after the copied pixels, or at 0 on rows below the frame, which turns the whole row
    // black.
    std::fill(out + x, out + buffer.width, engine::packPixel(0, 0, 0, 255));
}

void copyRow16(const engine::Image& frame, const WindowBuffer& buffer, int y, int copied)
{
    auto* out = static_cast<std::uint16_t*>(buffer.bits) + static_cast<std::size_t>(y) * buffer.stride;
    int x = 0;
    if (y < frame.height()) {
        const engine::Pixel* in = frame.row(y);
        for (; x < copied; ++x)
            out[x] = toRgb565(in[x]);
    }
    std::fill(out + x, out + buffer.width, std::uint16_t{0});
}

} // namespace

bool copyFrameToBuffer(const engine::Image& frame, const WindowBuffer& buffer)
{
    if (!buffer.bits || buffer.width <= 0 || buffer.height <= 0 || buffer.stride < buffer.width)
        return false;
    void (*copyRow)(const engine::Image&, const WindowBuffer&, int, int) = nullptr;
    switch (buffer.format) {
    case WindowFormat::Rgba8888:
    case WindowFormat::Rgbx8888: copyRow = copyRow32; break;
    case WindowFormat::Rgb565: copyRow = copyRow16; break;
    case WindowFormat::Other: return false;
    }
    // A frame 800 wide in a buffer of 1000 copies 800 and leaves 200 to the black fill; one 1200
    // wide copies 1000.
    const int copied = std::min(frame.width(), buffer.width);
    for (int y = 0; y < buffer.height; ++y)
        copyRow(frame, buffer, y, copied);
    return true;
}

} // namespace android_host
