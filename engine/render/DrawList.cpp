/*
 * Records textures, polygons, clips and stencils as a flat list of commands, then replays that
 * list onto a canvas. Recording also notes the pixels a shape may touch, which sizes the stencil
 * it belongs to and weighs the rows when a frame is split into bands. Replay only reads the list,
 * so several bands can run through all of it at once, each with its own canvas and stencil layers.
 * Clips, stencils and masks must be nested properly, because replay pushes and pops them in
 * recorded order.
 */
#include "engine/render/DrawList.h"

#include "engine/base/Assert.h"
#include "engine/render/BandWorkers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace engine {

namespace {

/// Every pixel whose centre the points could enclose, with a pixel to spare on each side.
PixelRect pixelBounds(std::span<const Vec2> points)
{
    // Far beyond any frame, yet safe to convert to int; broken (NaN) points count as everywhere.
    constexpr float kFar = float(1 << 24);
    float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
    for (const Vec2& p : points) {
        // std::min and std::max would silently drop a NaN and leave the bounds too small, so it is
        // caught before them.
        if (std::isnan(p.x) || std::isnan(p.y))
            return {-(1 << 24), -(1 << 24), 1 << 25, 1 << 25};
        x0 = std::min(x0, std::clamp(p.x, -kFar, kFar));
        y0 = std::min(y0, std::clamp(p.y, -kFar, kFar));
        x1 = std::max(x1, std::clamp(p.x, -kFar, kFar));
        y1 = std::max(y1, std::clamp(p.y, -kFar, kFar));
    }
    // The bounds are still inside out only when there were no points.
    if (x0 > x1)
        return {};
    const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    // The far edges are exclusive: x from 2.3 to 4.6 gives left 1 and width 6, so pixels 1 to 6.
    return {left, top, int(std::ceil(x1)) + 2 - left, int(std::ceil(y1)) + 2 - top};
}

/// A stencil's own pixels while it is drawn: only its region of the frame.
struct StencilLayer {
    // The canvas keeps a reference to `pixels`, so `pixels` must be declared, and thus built,
    // before it. The region's corner as origin lets commands keep their frame coordinates.
    explicit StencilLayer(const PixelRect& area)
        : region(area), pixels(area.width, area.height), canvas(pixels, area.x, area.y)
    {
    }

    PixelRect region;
    Image pixels;
    Canvas canvas;
};

CoverageMask coverageOf(const StencilLayer& layer, float threshold, bool inverted)
{
    // Alpha must exceed the limit: 0.5 gives 127, so 128 and up count, while 1 or more gives 0, so
    // any visible alpha counts.
    const unsigned limit = threshold >= 1.0f ? 0u : unsigned(std::max(0.0f, threshold) * 255.0f);
    // Nothing is drawn beyond the region, so pixels there are covered exactly when the mask is
    // inverted.
    CoverageMask mask{layer.region, std::vector<std::uint8_t>(std::size_t(layer.pixels.width()) *
                                                                std::size_t(layer.pixels.height())),
                      inverted};
    const Pixel* p = layer.pixels.data();
    for (std::uint8_t& c : mask.coverage)
        c = ((*p++ >> 24) > limit) != inverted;
    return mask;
}

} // namespace

void DrawList::clear()
{
    _commands.clear();
    _points.clear();
    _openStencils.clear();
}

// Must follow the push of the shape's command, since it writes to the last one. Only the innermost
// open stencil grows: a nested stencil adds a mask to the outer one, not pixels.
void DrawList::grow(std::span<const Vec2> points)
{
    const PixelRect reach = pixelBounds(points);
    _commands.back().reach = reach;
    if (!_openStencils.empty()) {
        PixelRect& bounds = _commands[_openStencils.back()].rect;
        bounds = bounds.unite(reach);
    }
}

// Returns `bands` + 1 edges that never decrease. With 4 rows, 2 bands and one shape 10 wide on
// rows 2 and 3, the rows weigh 0, 0, 10, 10; half of 20 is reached at row 2, giving 0, 3, 4.
std::vector<int> DrawList::bandEdges(const PixelRect& frame, int bands) const
{
    // Roughly what is drawn on each row: every shape counts its width on every row it may touch.
    std::vector<double> change(std::size_t(frame.height) + 1);
    for (const Command& c : _commands) {
        const PixelRect on = c.reach.intersect(frame);
        if (on.empty())
            continue;
        change[std::size_t(on.y - frame.y)] += on.width;
        // A shape reaching the bottom row ends at index `height`, which is why `change` has one
        // extra entry.
        change[std::size_t(on.y - frame.y + on.height)] -= on.width;
    }
    std::vector<double> perRow(std::size_t(frame.height));
    double width = 0, total = 0;
    for (std::size_t y = 0; y < perRow.size(); ++y) {
        width += change[y];
        perRow[y] = width;
        total += width;
    }
    std::vector<int> edges{frame.y};
    double above = 0;
    for (int y = 0; y < frame.height && int(edges.size()) < bands; ++y) {
        above += perRow[std::size_t(y)];
        // One heavy row can pass several shares at once; the edge then repeats and the bands
        // between are empty.
        while (total > 0 && int(edges.size()) < bands && above >= total * double(edges.size()) / bands)
            edges.push_back(frame.y + y + 1);
    }
    // Nothing drawn at all: rows of equal height.
    for (int band = int(edges.size()); band < bands; ++band)
        edges.push_back(frame.y + frame.height * band / bands);
    edges.push_back(frame.y + frame.height);
    return edges;
}

void DrawList::drawTexture(const Image& texture, const PixelRect& source, const AffineTransform& texelToTarget,
                           Tint tint, Sampling sampling, bool opaque)
{
    Command c(Kind::Texture);
    c.texture = &texture;
    c.rect = source;
    c.transform = texelToTarget;
    c.tint = tint;
    c.sampling = sampling;
    c.opaque = opaque;
    _commands.push_back(c);
    // Only the extremes of these corners matter, so they need not run around the outline.
    const Vec2 corners[4] = {
        texelToTarget.apply(Vec2(float(source.x), float(source.y))),
        texelToTarget.apply(Vec2(float(source.x + source.width), float(source.y))),
        texelToTarget.apply(Vec2(float(source.x), float(source.y + source.height))),
        texelToTarget.apply(Vec2(float(source.x + source.width), float(source.y + source.height))),
    };
    grow(corners);
}

void DrawList::fillRect(const Rect& rect, const AffineTransform& localToTarget, Pixel color)
{
    // The same corners, in the same order, as Canvas::fillRect.
    const Vec2 corners[4] = {
        localToTarget.apply(Vec2(rect.getMinX(), rect.getMinY())),
        localToTarget.apply(Vec2(rect.getMaxX(), rect.getMinY())),
        localToTarget.apply(Vec2(rect.getMaxX(), rect.getMaxY())),
        localToTarget.apply(Vec2(rect.getMinX(), rect.getMaxY())),
    };
    fillPolygon(corners, color);
}

void DrawList::fillPolygon(std::span<const Vec2> points, Pixel color)
{
    Command c(Kind::Polygon);
    c.color = color;
    // An offset rather than a pointer, because `_points` may reallocate as more shapes are
    // recorded. Copying the points lets callers pass temporaries.
    c.first = std::uint32_t(_points.size());
    c.count = std::uint32_t(points.size());
    _points.insert(_points.end(), points.begin(), points.end());
    _commands.push_back(c);
    grow(points);
}

void DrawList::pushClipRect(const PixelRect& rect)
{
    Command c(Kind::PushClip);
    c.rect = rect;
    _commands.push_back(c);
}

void DrawList::popClipRect()
{
    _commands.emplace_back(Kind::PopClip);
}

void DrawList::beginStencil()
{
    // Taken before the command is added, so it is that command's index. Its `rect` starts empty
    // and grows with each shape drawn inside.
    _openStencils.push_back(_commands.size());
    _commands.emplace_back(Kind::BeginStencil);
}

void DrawList::endStencil(float threshold, bool inverted)
{
    ENGINE_ASSERT(!_openStencils.empty(), "stencil ended without a beginning");
    // From here on, shapes count towards the enclosing stencil, if there is one.
    _openStencils.pop_back();
    Command c(Kind::EndStencil);
    c.threshold = threshold;
    c.inverted = inverted;
    _commands.push_back(c);
}

void DrawList::popMask()
{
    _commands.emplace_back(Kind::PopMask);
}

void DrawList::draw(Canvas& canvas) const
{
    // Held by pointer so that a layer stays put when the vector grows; its canvas refers to its
    // own pixels.
    std::vector<std::unique_ptr<StencilLayer>> stencils;
    // Commands go to the innermost open stencil. Clips and masks belong to that canvas, so those
    // pushed inside a stencil must be popped before it ends.
    auto current = [&]() -> Canvas& { return stencils.empty() ? canvas : stencils.back()->canvas; };
    for (const Command& c : _commands) {
        switch (c.kind) {
        case Kind::Texture:
            current().drawTexture(*c.texture, c.rect, c.transform, c.tint, c.sampling, c.opaque);
            break;
        case Kind::Polygon:
            current().fillPolygon(std::span<const Vec2>(_points.data() + c.first, c.count), c.color);
            break;
        case Kind::PushClip:
            current().pushClipRect(c.rect);
            break;
        case Kind::PopClip:
            current().popClipRect();
            break;
        case Kind::BeginStencil: {
            // Its rows as far as the clip reaches, its columns as far as the frame does: a stencil drawn
            // whole starts each row at the same pixel, so it samples the same texels.
            const PixelRect& clip = current().clipRect();
            const PixelRect area = current().area();
            // For a band of rows 100 to 199 in a frame 800 wide, bounds of x 50, y 80, size 100 by
            // 220 become x 50, y 100, size 100 by 100.
            const PixelRect region = c.rect.intersect({area.x, clip.y, area.width, clip.height});
            // An empty layer is still pushed so that the matching end finds one. Its mask then
            // hides everything, or nothing if inverted.
            stencils.push_back(std::make_unique<StencilLayer>(region.empty() ? PixelRect{} : region));
            break;
        }
        case Kind::EndStencil: {
            CoverageMask mask = coverageOf(*stencils.back(), c.threshold, c.inverted);
            // The layer goes before the mask is pushed, so that the mask lands on the canvas
            // around the stencil.
            stencils.pop_back();
            current().pushMask(std::move(mask));
            break;
        }
        case Kind::PopMask:
            current().popMask();
            break;
        }
    }
}

void DrawList::draw(Image& target, int bands) const
{
    // The inner max keeps the upper limit at 1 for an image without rows, as std::clamp needs
    // limits in order.
    bands = std::clamp(bands, 1, std::max(target.height(), 1));
    const std::vector<int> edges = bandEdges({0, 0, target.width(), target.height()}, bands);
    // Captures locals by reference, so run() must not return before every band is done.
    const std::function<void(int)> drawBand = [this, &target, &edges](int band) {
        // Each band needs its own canvas because the clip and mask stacks change during replay.
        // The clip keeps its writes to its own rows of the shared target.
        Canvas canvas(target);
        canvas.pushClipRect({0, edges[std::size_t(band)], target.width(), edges[std::size_t(band) + 1] - edges[std::size_t(band)]});
        draw(canvas);
    };
    BandWorkers::getInstance()->run(bands, drawBand);
}

} // namespace engine
