#pragma once

#include "engine/base/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// A frame's drawing, recorded to be drawn later: all of it by one canvas, or in bands of rows by
/// several threads at once, with the same pixels either way.
///
/// Everything is in frame pixel space, as Canvas takes it. The pictures drawn from must stay alive and
/// unchanged until the list has been drawn.
class DrawList {
public:
    void clear();
    bool empty() const { return _commands.empty(); }

    void drawTexture(const Image& texture, const PixelRect& source, const AffineTransform& texelToTarget,
                     Tint tint = {}, Sampling sampling = Sampling::Nearest, bool opaque = false);
    void fillRect(const Rect& rect, const AffineTransform& localToTarget, Pixel color);
    void fillPolygon(std::span<const Vec2> points, Pixel color);
    void pushClipRect(const PixelRect& rect);
    void popClipRect();

    /// What is drawn from here to endStencil() is not shown: it becomes a mask, pushed by endStencil(),
    /// of the pixels where its alpha is above `threshold` (0..1; 1 or more counts every drawn pixel),
    /// flipped when `inverted`. The stencil is drawn only over its own bounds.
    void beginStencil();
    void endStencil(float threshold, bool inverted);
    void popMask();

    /// Draws everything onto `canvas`, within its current clip.
    void draw(Canvas& canvas) const;
    /// Draws everything onto `target`, splitting its rows into `bands` bands drawn at the same time.
    void draw(Image& target, int bands) const;

private:
    enum class Kind : std::uint8_t { Texture, Polygon, PushClip, PopClip, BeginStencil, EndStencil, PopMask };
    struct Command {
        explicit Command(Kind k) : kind(k) {}

        Kind kind;
        Sampling sampling = Sampling::Nearest;
        bool opaque = false;
        bool inverted = false;
        Tint tint{};
        Pixel color = 0;
        float threshold = 1;
        const Image* texture = nullptr;
        /// The texels of a texture, a clip, or the bounds of a stencil.
        PixelRect rect{};
        /// The pixels a texture or polygon may touch.
        PixelRect reach{};
        AffineTransform transform{};
        /// A polygon's points in _points.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    /// Notes the pixels the newest command may touch, in it and in the open stencil's bounds.
    void grow(std::span<const Vec2> points);
    /// The first row of each of `bands` bands of `frame`, and the row past the last band: the rows are
    /// split where about as much is drawn above as below.
    std::vector<int> bandEdges(const PixelRect& frame, int bands) const;

    std::vector<Command> _commands;
    std::vector<Vec2> _points;
    /// The commands of the stencils being recorded, innermost last.
    std::vector<std::size_t> _openStencils;
};

} // namespace engine
