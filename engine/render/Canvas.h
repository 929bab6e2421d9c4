#pragma once

#include "engine/base/Math.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// A rectangle of whole pixels (or texels), row 0 at the top.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect intersect(const PixelRect& o) const;
    /// The smallest rectangle holding both (an empty one adds nothing).
    PixelRect unite(const PixelRect& o) const;
    constexpr bool operator==(const PixelRect&) const = default;
};

enum class Sampling { Nearest, Linear };

/// How a source is coloured before it is blended: rgb multiplies each channel, opacity all four.
struct Tint {
    Color3B color;
    std::uint8_t opacity = 255;

    bool isIdentity() const { return opacity == 255 && color == Color3B::WHITE; }
};

/// Which pixels may be drawn: one byte per pixel of `bounds` (non-zero where drawing shows), and
/// `outside` for every pixel beyond them.
struct CoverageMask {
    PixelRect bounds;
    std::vector<std::uint8_t> coverage;
    bool outside = false;

    bool covers(int x, int y) const;
};

/// The software rasterizer: draws into an image with source-over blending of premultiplied pixels,
/// limited by a stack of clip rectangles and coverage masks.
///
/// Every shape is given in frame pixel space (x right, y down, pixel centres at +0.5); a pixel is
/// drawn when its centre lies inside the shape. The target holds the frame's pixels from `origin` on,
/// so a part of a frame can be drawn into an image of its own size with exactly the pixels the whole
/// frame would get there. Each pixel's result depends only on that pixel, so the frame can be drawn in
/// pieces (bands of rows, one per thread) that match drawing it whole byte for byte.
class Canvas {
public:
    explicit Canvas(Image& target, int originX = 0, int originY = 0);

    Image& target() { return _target; }
    /// The frame pixels the target holds.
    PixelRect area() const { return {_originX, _originY, _target.width(), _target.height()}; }

    /// Draws the texels `source` of `texture`; `texelToTarget` maps texel space (0,0 the top-left
    /// corner of the texture) into the target. `opaque` promises that every texel has full alpha
    /// (see isOpaque), which lets untinted draws copy instead of blend.
    void drawTexture(const Image& texture, const PixelRect& source, const AffineTransform& texelToTarget,
                     Tint tint = {}, Sampling sampling = Sampling::Nearest, bool opaque = false);
    /// Fills the parallelogram that `localToTarget` makes of the rectangle `rect`.
    void fillRect(const Rect& rect, const AffineTransform& localToTarget, Pixel color);
    /// Fills a polygon (non-zero winding) given in target space.
    void fillPolygon(std::span<const Vec2> points, Pixel color);

    /// Narrows drawing to a rectangle until the matching pop.
    void pushClipRect(const PixelRect& rect);
    void popClipRect();
    const PixelRect& clipRect() const { return _clips.back(); }

    /// Narrows drawing to the pixels `mask` covers, on top of any mask already pushed.
    void pushMask(CoverageMask mask);
    void popMask();
    const CoverageMask* mask() const { return _masks.empty() ? nullptr : &_masks.back(); }

private:
    Pixel* pixelAt(int x, int y) { return _target.row(y - _originY) + (x - _originX); }
    /// Calls `draw(x, count, coverage)` for each piece of the run of `count` pixels from (x, y) that the
    /// mask lets through; `coverage` is null where the piece is wholly drawable.
    template <class Fn>
    void forEachUnmasked(int x, int y, int count, Fn draw) const;

    Image& _target;
    int _originX;
    int _originY;
    std::vector<PixelRect> _clips;
    std::vector<CoverageMask> _masks;
};

/// Source-over of one premultiplied pixel onto another.
Pixel blendOver(Pixel src, Pixel dst);

} // namespace engine
