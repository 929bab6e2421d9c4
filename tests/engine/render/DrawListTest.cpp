#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::AffineTransform;
using engine::Canvas;
using engine::DrawList;
using engine::Image;
using engine::PixelRect;

constexpr int kWidth = 61;
constexpr int kHeight = 47;

/// Soft round alpha with striped colour, so a texel off by one shows.
Image softPicture(int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f) / float(w) - 0.5f, dy = (y + 0.5f) / float(h) - 0.5f;
            float r = std::sqrt(dx * dx + dy * dy) * 2;
            auto a = std::uint8_t(r >= 1 ? 0 : r < 0.5f ? 255 : (1 - r) * 2 * 255);
            image.set(x, y, engine::premultiply(std::uint8_t(x * 17), std::uint8_t(y * 29), 200, a));
        }
    return image;
}

AffineTransform turned(float degrees, float scale, float tx, float ty)
{
    const float rad = engine::degreesToRadians(degrees);
    const float c = std::cos(rad) * scale, s = std::sin(rad) * scale;
    return {c, s, -s, c, tx, ty};
}

struct Stencil {
    std::string what;
    float threshold;
    bool inverted;
    bool clipped;  // drawn under a clip rectangle that cuts through the stencil
    bool nested;   // with a second stencil inside the first one's content
};

/// The stencil's drawing, on anything that takes Canvas's calls.
template <class Target>
void drawStencilShapes(Target& target, const Image& picture)
{
    target.drawTexture(picture, {0, 0, picture.width(), picture.height()}, turned(33, 1.4f, 18.3f, -4.1f));
    const engine::Vec2 triangle[] = {{40.2f, 30.5f}, {58.7f, 44.1f}, {37.9f, 45.6f}};
    target.fillPolygon(triangle, engine::packPixel(0, 0, 0, 140));
}

template <class Target>
void drawContent(Target& target, const Image& picture, float degrees)
{
    target.fillRect({0, 0, float(kWidth), float(kHeight)}, {}, engine::packPixel(10, 200, 30, 200));
    target.drawTexture(picture, {1, 1, picture.width() - 2, picture.height() - 3}, turned(degrees, 2.1f, 30, -20),
                       {{250, 120, 90}, 220});
}

/// What a stencil meant before it was drawn only over its bounds: drawn over the whole frame, its coverage
/// taken pixel by pixel.
engine::CoverageMask wholeFrameStencil(const Image& picture, const Stencil& s)
{
    Image scratch(kWidth, kHeight);
    Canvas canvas(scratch);
    drawStencilShapes(canvas, picture);
    const unsigned limit = s.threshold >= 1 ? 0u : unsigned(s.threshold * 255);
    engine::CoverageMask mask{{0, 0, kWidth, kHeight}, std::vector<std::uint8_t>(kWidth * kHeight), false};
    for (int i = 0; i < kWidth * kHeight; ++i)
        mask.coverage[std::size_t(i)] = ((scratch.data()[i] >> 24) > limit) != s.inverted;
    return mask;
}

TEST(DrawList, StencilsDrawnOverTheirBoundsMaskAsIfDrawnOverTheFrameInAnyBands)
{
    const Image picture = softPicture(23, 17);
    const Stencil cases[] = {
        {"plain", 1, false, false, false},          {"inverted", 1, true, false, false},
        {"half alpha", 0.5f, false, false, false},  {"inverted half alpha", 0.5f, true, true, false},
        {"under a clip", 1, false, true, false},    {"nested", 1, true, false, true},
        {"nested under a clip", 0.3f, false, true, true},
    };
    const PixelRect clip{7, 9, 40, 29};
    for (const Stencil& s : cases) {
        SCOPED_TRACE(s.what);
        // The frame as the old way drew it: one canvas, the whole-frame stencil mask.
        Image expected(kWidth, kHeight, engine::packPixel(5, 5, 5, 255));
        {
            Canvas canvas(expected);
            if (s.clipped)
                canvas.pushClipRect(clip);
            canvas.pushMask(wholeFrameStencil(picture, s));
            drawContent(canvas, picture, 12);
            if (s.nested) {
                engine::CoverageMask inner = wholeFrameStencil(picture, {"", 0.7f, !s.inverted, false, false});
                canvas.pushMask(std::move(inner));
                drawContent(canvas, picture, 71);
                canvas.popMask();
            }
            canvas.popMask();
        }
        // The stencil both hides and shows a good part of the content.
        const auto untouched = std::count(expected.data(), expected.data() + kWidth * kHeight, engine::packPixel(5, 5, 5, 255));
        EXPECT_GT(untouched, 100);
        EXPECT_LT(untouched, kWidth * kHeight - 100);
        DrawList list;
        if (s.clipped)
            list.pushClipRect(clip);
        list.beginStencil();
        drawStencilShapes(list, picture);
        list.endStencil(s.threshold, s.inverted);
        drawContent(list, picture, 12);
        if (s.nested) {
            list.beginStencil();
            drawStencilShapes(list, picture);
            list.endStencil(0.7f, !s.inverted);
            drawContent(list, picture, 71);
            list.popMask();
        }
        list.popMask();
        if (s.clipped)
            list.popClipRect();
        for (int bands : {1, 2, 5}) {
            Image actual(kWidth, kHeight, engine::packPixel(5, 5, 5, 255));
            list.draw(actual, bands);
            int differing = 0;
            for (int i = 0; i < kWidth * kHeight; ++i)
                differing += actual.data()[i] != expected.data()[i];
            EXPECT_EQ(differing, 0) << "in " << bands << " bands";
        }
    }
}

TEST(DrawList, APartOfTheFrameDrawnOnItsOwnHasTheFramesPixels)
{
    // A canvas over a piece of the frame, as a stencil's region is drawn, gives that piece's pixels.
    const Image picture = softPicture(23, 17);
    DrawList list;
    drawContent(list, picture, 40);
    drawStencilShapes(list, picture);
    Image whole(kWidth, kHeight);
    list.draw(whole, 1);
    const PixelRect piece{13, 8, 30, 21};
    Image part(piece.width, piece.height);
    Canvas canvas(part, piece.x, piece.y);
    list.draw(canvas);
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
            ASSERT_EQ(part.at(x, y), whole.at(piece.x + x, piece.y + y)) << x << "," << y;
}

} // namespace
