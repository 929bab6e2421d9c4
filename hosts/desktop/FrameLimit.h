#pragma once

namespace host {

/// The size of the picture the game draws for a window.
struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

/// A picture of an 8K screen: a larger window is drawn at this many pixels and stretched.
constexpr long long kMostFramePixels = 7680LL * 4320LL;

/// The frame for a drawable of `width` x `height` pixels: the drawable itself, or when it has more
/// than kMostFramePixels or a side longer than `mostSide` (the renderer's largest texture, 0 for no
/// limit), the largest frame of its shape within both, at least 1 x 1. The memory a frame takes stays
/// bounded however far the window is stretched, and the window can always be drawn.
FrameSize frameFor(int width, int height, int mostSide);

} // namespace host
