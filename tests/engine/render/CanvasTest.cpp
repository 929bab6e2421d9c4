/*
 * Draws on small in-memory images and checks the resulting pixels. The first group of tests uses
 * shapes, clips and masks whose result can be worked out by hand, down to single pixels or a pixel
 * count. The last test instead draws each scene twice, once through Canvas::drawTexture and once
 * through referenceDraw, a slow loop over the target's pixels, and compares the images. Clip
 * rectangles and masks are stacks held by the canvas, so what a draw call may touch depends on the
 * pushes and pops before it.
 */
#include "engine/render/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::Canvas;
using engine::Image;
using engine::Pixel;
using engine::PixelRect;

const Pixel kRed = engine::packPixel(255, 0, 0, 255);
// Alpha 128 makes a second blend visible: a pixel drawn twice ends up with a different value from
// one drawn once.
const Pixel kHalfBlue = engine::premultiply(0, 0, 255, 128);

/// A texture whose every texel is different, so a misplaced read shows.
Image numberedTexture(int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, engine::packPixel(std::uint8_t(x * 16 + 1), std::uint8_t(y * 16 + 1), 7, 255));
    return image;
}

// The fields are a, b, c, d, tx, ty, and a point maps to x' = a*x + c*y + tx and y' = b*x + d*y +
// ty.
engine::AffineTransform translate(float x, float y) { return {1, 0, 0, 1, x, y}; }

int countPixels(const Image& image, Pixel p)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.at(x, y) == p;
    return n;
}

TEST(Canvas, BlendIsSourceOverOnPremultipliedPixels)
{
    struct Case {
        Pixel src, dst, expected;
    };
    // The results are rounded to nearest, not cut off. In the last row 127/255 of the background
    // shows through, so 200 gives 99.6, stored as 100, and 50 gives 24.9, stored as 25. Source
    // alpha 128 plus 127 from the background makes 255 again.
    const Case cases[] = {
        {kRed, engine::packPixel(0, 0, 255, 255), kRed},                                   // opaque replaces
        {0, engine::packPixel(1, 2, 3, 4), engine::packPixel(1, 2, 3, 4)},                 // clear keeps
        {kHalfBlue, engine::packPixel(255, 255, 255, 255), engine::packPixel(127, 127, 255, 255)},
        {kHalfBlue, 0, kHalfBlue},
        {engine::packPixel(0, 0, 0, 128), engine::packPixel(200, 100, 50, 255), engine::packPixel(100, 50, 25, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.src << " over " << c.dst);
        EXPECT_EQ(engine::blendOver(c.src, c.dst), c.expected);
    }
}

TEST(Canvas, TranslatedTextureCopiesEveryTexelOnce)
{
    Image tex = numberedTexture(4, 3);
    Image target(10, 10);
    Canvas canvas(target);
    canvas.drawTexture(tex, {0, 0, 4, 3}, translate(2, 5));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 5 && y < 8;
            EXPECT_EQ(target.at(x, y), inside ? tex.at(x - 2, y - 5) : 0u) << x << "," << y;
        }
}

TEST(Canvas, QuarterTurnMapsTexelsExactly)
{
    // Turning 90 degrees clockwise on screen: texel (u, v) lands at (h - 1 - v, u).
    Image tex = numberedTexture(3, 2);
    Image target(2, 3);
    Canvas canvas(target);
    // Here x' = 2 - v and y' = u. The centre of texel (2, 1) is (2.5, 1.5) and maps to (0.5, 2.5),
    // the centre of pixel (0, 2), so a pixel never has to choose between two texels.
    canvas.drawTexture(tex, {0, 0, 3, 2}, {0, 1, -1, 0, 2, 0});
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 3; ++u)
            EXPECT_EQ(target.at(1 - v, u), tex.at(u, v)) << u << "," << v;
}

TEST(Canvas, AbuttingRotatedQuadsNeitherOverlapNorLeaveGaps)
{
    // Two half-transparent quads sharing an edge at an odd angle: a pixel drawn twice would be darker,
    // a pixel missed would stay clear.
    Image tex(1, 1, kHalfBlue);
    Image target(64, 64);
    Canvas canvas(target);
    const float c = 0.8660254f, s = 0.5f;
    for (int i = 0; i < 2; ++i) {
        // The unit texel becomes a 20 x 30 rectangle turned by 30 degrees. The second quad is
        // moved by the first axis (a, b), so its left edge is the right edge of the first.
        engine::AffineTransform t{c * 20, s * 20, -s * 30, c * 30, 30, 8};
        engine::AffineTransform shifted{t.a, t.b, t.c, t.d, t.tx + t.a * float(i), t.ty + t.b * float(i)};
        canvas.drawTexture(tex, {0, 0, 1, 1}, shifted);
    }
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Pixel p = target.at(x, y);
            ASSERT_TRUE(p == 0 || p == kHalfBlue) << "pixel " << x << "," << y << " drawn twice";
            drawn += p == kHalfBlue;
        }
    // The area of both quads is 1200 pixels. The tolerance allows for rounding along the slanted
    // outline and for the corner that reaches x = 64.6, just past the target.
    EXPECT_NEAR(drawn, 2 * 20 * 30, 40);
}

TEST(Canvas, QuadsHangingOffEveryEdgeStayInsideTarget)
{
    Image tex = numberedTexture(8, 8);
    Image target(16, 16);
    Canvas canvas(target);
    // Scaled by 3, the texture spans 24 pixels, more than the whole 16 x 16 target, so at these
    // places and angles its corners stick out on all sides. Both sampling modes take the same
    // path.
    for (float angle : {0.0f, 0.3f, 1.2f, 2.9f, 4.4f})
        for (engine::Vec2 p :
            {engine::Vec2 {-6, -6}, engine::Vec2 {12, -3}, engine::Vec2 {13, 13}, engine::Vec2 {-5, 12}}) {
            float c = std::cos(angle) * 3, s = std::sin(angle) * 3;
            canvas.drawTexture(tex, {0, 0, 8, 8}, {c, s, -s, c, p.x, p.y}, {}, engine::Sampling::Linear);
            canvas.drawTexture(tex, {0, 0, 8, 8}, {c, s, -s, c, p.x, p.y});
        }
    // Total minus clear pixels: makes sure the loop above has drawn something.
    EXPECT_GT(16 * 16 - countPixels(target, 0), 0);
}

TEST(Canvas, SourceRectLimitsTheTexelsRead)
{
    Image tex = numberedTexture(6, 6);
    Image target(6, 6);
    Canvas canvas(target);
    // Enlarged 3x: a 2x2 source window covers 6x6 pixels and never reads its neighbours.
    canvas.drawTexture(tex, {2, 3, 2, 2}, {3, 0, 0, 3, -6, -9});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.at(x, y), tex.at(2 + x / 3, 3 + y / 3)) << x << "," << y;
}

TEST(Canvas, TintAndOpacityScalePremultipliedChannels)
{
    Image tex(1, 1, engine::packPixel(200, 100, 255, 255));
    Image target(1, 1);
    Canvas canvas(target);
    // Opacity scales the colours as well as alpha, because pixels are premultiplied. Red is
    // 200*128/255 = 100. Blue is scaled twice: 128*128/255 = 64, and 255*64/255 stays 64. The
    // target is clear, so blending changes nothing further.
    canvas.drawTexture(tex, {0, 0, 1, 1}, translate(0, 0), {{255, 0, 128}, 128});
    Pixel p = target.at(0, 0);
    EXPECT_EQ(engine::pixelR(p), 100);
    EXPECT_EQ(engine::pixelG(p), 0);
    EXPECT_EQ(engine::pixelB(p), 64);
    EXPECT_EQ(engine::pixelA(p), 128);
}

TEST(Canvas, ClipRectanglesNestAndPop)
{
    Image target(8, 8);
    Canvas canvas(target);
    canvas.pushClipRect({2, 2, 4, 4});
    canvas.pushClipRect({4, 0, 8, 8});
    canvas.fillRect({0, 0, 8, 8}, {}, kRed);
    // The two rectangles share columns 4 and 5 and rows 2 to 5. Opaque red can be filled again
    // without changing, so each count below shows just the clip in force at that time.
    EXPECT_EQ(countPixels(target, kRed), 2 * 4);
    canvas.popClipRect();
    canvas.fillRect({0, 0, 8, 8}, {}, kRed);
    EXPECT_EQ(countPixels(target, kRed), 16);
    canvas.popClipRect();
    canvas.fillRect({0, 0, 8, 8}, {}, kRed);
    EXPECT_EQ(countPixels(target, kRed), 64);
}

TEST(Canvas, MasksCombineWithTheOuterMask)
{
    Image target(4, 1);
    Canvas canvas(target);
    canvas.pushMask({{0, 0, 4, 1}, {1, 1, 0, 1}});
    // Only pixels covered by both masks may be drawn: 1,1,0,1 with 0,1,1,1 leaves 0,1,0,1. After
    // the pop the outer mask holds alone, so pixel 0 opens up and pixel 2 stays closed.
    canvas.pushMask({{0, 0, 4, 1}, {0, 1, 1, 1}});
    Image tex(1, 1, kRed);
    canvas.drawTexture(tex, {0, 0, 1, 1}, {4, 0, 0, 1, 0, 0});
    EXPECT_EQ(target.at(0, 0), 0u);
    EXPECT_EQ(target.at(1, 0), kRed);
    EXPECT_EQ(target.at(2, 0), 0u);
    EXPECT_EQ(target.at(3, 0), kRed);
    canvas.popMask();
    canvas.fillRect({0, 0, 4, 1}, {}, engine::packPixel(0, 255, 0, 255));
    EXPECT_EQ(target.at(0, 0), engine::packPixel(0, 255, 0, 255));
    EXPECT_EQ(target.at(2, 0), 0u);
}

TEST(Canvas, MasksCoverOnlyTheirBoundsAndSayWhatLiesBeyond)
{
    // Two masks smaller than the target, overlapping in part, each drawable or not beyond its bounds.
    auto stripes = [](const engine::PixelRect& r, int phase) {
        std::vector<std::uint8_t> coverage(std::size_t(r.width * r.height));
        for (std::size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = (i + std::size_t(phase)) % 3 != 0;
        return coverage;
    };
    const engine::PixelRect innerBounds{2, 1, 6, 3}, outerBounds{5, 2, 6, 4};
    // The bounds overlap in columns 5 to 7 and rows 2 to 3. There the inner mask has a gap at
    // column 5 and the outer one at column 7. With both flags false only pixels (6, 2) and (6, 3)
    // remain; a true flag opens everything beyond that mask's bounds as far as the other mask
    // allows.
    for (bool innerOutside : {false, true})
        for (bool outerOutside : {false, true}) {
            SCOPED_TRACE(testing::Message() << "inner outside " << innerOutside << ", outer " << outerOutside);
            const engine::CoverageMask outer{outerBounds, stripes(outerBounds, 1), outerOutside};
            const engine::CoverageMask inner{innerBounds, stripes(innerBounds, 0), innerOutside};
            Image target(12, 7);
            Canvas canvas(target);
            canvas.pushMask(outer);
            canvas.pushMask(inner);
            canvas.fillRect({0, 0, 12, 7}, {}, kRed);
            Image tex(1, 1, kRed);
            canvas.drawTexture(tex, {0, 0, 1, 1}, {12, 0, 0, 7, 0, 0});
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 12; ++x)
                    EXPECT_EQ(target.at(x, y), inner.covers(x, y) && outer.covers(x, y) ? kRed : 0u) << x << "," << y;
        }
}

TEST(Canvas, PolygonFillUsesNonZeroWindingAndPixelCentres)
{
    Image target(10, 10);
    Canvas canvas(target);
    // A square traced twice in the same direction stays filled (non-zero), with exact edges.
    const engine::Vec2 square[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {9, 1}, {9, 9}, {1, 9}};
    canvas.fillPolygon(square, kRed);
    EXPECT_EQ(countPixels(target, kRed), 64);
    EXPECT_EQ(target.at(0, 0), 0u);
    EXPECT_EQ(target.at(1, 1), kRed);
    EXPECT_EQ(target.at(9, 9), 0u);
}

TEST(Canvas, QuadReachingFarBeyondTheTargetCoversAllOfIt)
{
    // Texel (1, 1) of a 2 x 2 texture blown up so far that its corners lie 1e18 pixels away.
    Image tex = numberedTexture(2, 2);
    Image target(4, 4);
    Canvas canvas(target);
    const float s = 1e18f;
    // Texel (1, 1) spans 0 to 1e18 in both directions, so the target lies at its very first
    // corner, where rounding must not slip into texel 0. Such corners do not fit a 32-bit int
    // either.
    canvas.drawTexture(tex, {0, 0, 2, 2}, {s, 0, 0, s, -s, -s});
    EXPECT_EQ(countPixels(target, tex.at(1, 1)), 16);
}

TEST(Canvas, DegenerateAndEmptyInputsDrawNothing)
{
    Image tex = numberedTexture(2, 2);
    Image target(4, 4);
    Canvas canvas(target);
    // In turn: a matrix without an inverse, a source window outside the texture, an image without
    // pixels and a polygon of two points. None may leave a mark.
    canvas.drawTexture(tex, {0, 0, 2, 2}, {0, 0, 0, 0, 1, 1});
    canvas.drawTexture(tex, {5, 5, 2, 2}, translate(0, 0));
    canvas.drawTexture(Image(), {0, 0, 2, 2}, translate(0, 0));
    const engine::Vec2 line[] = {{0, 0}, {3, 3}};
    canvas.fillPolygon(line, kRed);
    // Far-off and broken (NaN) places: nothing to draw, and no row number out of range.
    for (float far : {1e30f, -1e30f, NAN})
        canvas.drawTexture(tex, {0, 0, 2, 2}, translate(1, far));
    const engine::Vec2 farBelow[] = {{0, 1e30f}, {3, 1e30f}, {0, 3e30f}};
    canvas.fillPolygon(farBelow, kRed);
    EXPECT_EQ(countPixels(target, 0), 16);
}

} // namespace

namespace {

/// The plain per-pixel definition the fast span code must agree with: map each pixel centre back to a
/// texel, tint it, blend it.
void referenceDraw(Image& target, const Image& tex, const PixelRect& src, const engine::AffineTransform& t,
                   engine::Tint tint, const std::vector<std::uint8_t>* mask)
{
    engine::AffineTransform inv = t.inverted();
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            // The mask is indexed by target position, so it must have exactly the target's size.
            if (mask && !(*mask)[std::size_t(y * target.width() + x)])
                continue;
            double px = x + 0.5, py = y + 0.5;
            double u = inv.a * px + inv.c * py + inv.tx, v = inv.b * px + inv.d * py + inv.ty;
            // Half-open on both axes: a centre exactly on the left or top edge belongs to the
            // window, one on the right or bottom edge does not.
            if (u < src.x || u >= src.x + src.width || v < src.y || v >= src.y + src.height)
                continue;
            Pixel p = tex.at(int(std::floor(u)), int(std::floor(v)));
            auto scale = [](unsigned c, unsigned m) { return (c * m + 127) / 255; };
            unsigned op = tint.opacity;
            // Tint and opacity are multiplied and rounded first, then applied to the texel. The
            // order matters for exact equality, as every step drops a fraction: tint 50 at opacity
            // 180 gives 35, not 35.3.
            Pixel tinted = engine::packPixel(std::uint8_t(scale(engine::pixelR(p), scale(tint.color.r, op))),
                                             std::uint8_t(scale(engine::pixelG(p), scale(tint.color.g, op))),
                                             std::uint8_t(scale(engine::pixelB(p), scale(tint.color.b, op))),
                                             std::uint8_t(scale(engine::pixelA(p), op)));
            target.set(x, y, engine::blendOver(tinted, target.at(x, y)));
        }
}

TEST(Canvas, FastPathsAgreeWithThePerPixelDefinition)
{
    // Mixed alpha (clear, soft, opaque texels) exercises the skip, copy and blend branches.
    Image soft(13, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            soft.set(x, y, engine::premultiply(std::uint8_t(x * 19), std::uint8_t(y * 27), 90,
                                               std::uint8_t((x + y) % 3 == 0 ? 0 : (x * y) % 2 ? 255 : 128)));
    Image opaque = numberedTexture(13, 9);
    std::vector<std::uint8_t> stripes(40 * 40);
    // Runs of three pixels off and three on. A row of 40 is no multiple of 6, so the pattern
    // shifts from one row to the next.
    for (std::size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = (i / 3) % 2;
    struct Case {
        const char* what;
        const Image* texture;
        // Set only with the texture whose texels all have alpha 255.
        bool opaqueHint;
        float angle, scale;
        engine::Tint tint;
        bool masked;
    };
    const Case cases[] = {
        {"copy", &opaque, true, 0, 1, {}, false},
        {"blend row", &soft, false, 0, 1, {}, false},
        {"turned", &soft, false, 0.61f, 1, {}, false},
        {"turned opaque", &opaque, true, 2.3f, 1, {}, false},
        {"enlarged", &soft, false, 0, 2.5f, {}, false},
        {"turned tinted", &soft, false, 1.1f, 1.3f, {{200, 100, 50}, 180}, false},
        {"turned masked", &soft, false, 4.0f, 1.7f, {}, true},
        {"masked tinted", &opaque, true, 0.2f, 1, {{10, 255, 255}, 255}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float cs = std::cos(c.angle) * c.scale, sn = std::sin(c.angle) * c.scale;
        // The fractional offsets keep pixel centres off the texel borders in the unturned,
        // unscaled cases: column 20 maps to 20.5 - 19.3 = 1.2, well inside texel 1.
        engine::AffineTransform t{cs, sn, -sn, cs, 19.3f, 17.6f};
        Image fast(40, 40, engine::packPixel(30, 60, 90, 255)), slow = fast;
        Canvas canvas(fast);
        if (c.masked)
            canvas.pushMask({{0, 0, 40, 40}, stripes});
        // The window leaves a border of one texel on every side, so a read just outside it would
        // find a real but wrong texel and show up as a difference.
        canvas.drawTexture(*c.texture, {1, 1, 11, 7}, t, c.tint, engine::Sampling::Nearest, c.opaqueHint);
        referenceDraw(slow, *c.texture, {1, 1, 11, 7}, t, c.tint, c.masked ? &stripes : nullptr);
        int differing = 0, drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                differing += fast.at(x, y) != slow.at(x, y);
                drawn += slow.at(x, y) != engine::packPixel(30, 60, 90, 255);
            }
        // A pixel centre lying on an edge within float rounding may fall the other way; nothing else.
        EXPECT_LE(differing, 2) << "of " << drawn;
        // Guards against a case that agrees merely because both versions drew next to nothing.
        EXPECT_GT(drawn, 20);
    }
}

} // namespace
