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
    constexpr bool operator==(const PixelRect&) const = default;
};

enum class Sampling { Nearest, Linear };

/// How a source is coloured before it is blended: rgb multiplies each channel, opacity all four.
struct Tint {
    Color3B color;
    std::uint8_t opacity = 255;

    bool isIdentity() const { return opacity == 255 && color == Color3B::WHITE; }
};

/// The software rasterizer: draws into an image with source-over blending of premultiplied pixels,
/// limited by a stack of clip rectangles and coverage masks.
///
/// Every shape is given in target pixel space (x right, y down, pixel centres at +0.5); a pixel is
/// drawn when its centre lies inside the shape.
class Canvas {
public:
    explicit Canvas(Image& target);

    Image& target() { return _target; }
    int width() const { return _target.width(); }
    int height() const { return _target.height(); }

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

    /// Narrows drawing to the pixels where `coverage` (one byte per target pixel) is non-zero, on top
    /// of any mask already pushed.
    void pushMask(const std::vector<std::uint8_t>& coverage);
    void popMask();
    const std::uint8_t* mask() const { return _masks.empty() ? nullptr : _masks.back().data(); }

private:
    Image& _target;
    std::vector<PixelRect> _clips;
    std::vector<std::vector<std::uint8_t>> _masks;
};

/// Source-over of one premultiplied pixel onto another.
Pixel blendOver(Pixel src, Pixel dst);

} // namespace engine
