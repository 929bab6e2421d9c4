/*
 * Draws textured quads and filled polygons into premultiplied 32-bit pixels, limited by a stack of
 * clip rectangles and a stack of coverage masks. Each push stores the new entry already combined
 * with the one below, so drawing looks only at the top. drawTexture() maps pixel centres back to
 * texels, finds the run of each row that falls in the source and passes its unmasked pieces to a
 * sampler picked by sampling, tint and mask. The nearest sampler checks no bounds, so it relies on
 * that run being trimmed first. Polygons use the same row walk with a winding sum in place of
 * texel coordinates.
 */
#include "engine/render/Canvas.h"

#include "engine/base/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// 65536 stands for one texel, and shifting right by 16 rounds down, for negative coordinates as
// well.
constexpr int kFixedShift = 16;

/// (x * m) / 255 for the red-blue and green-alpha pairs packed in one word, rounded.
inline std::uint32_t scalePairs(std::uint32_t pairs, std::uint32_t m)
{
    // Divides by 255 without a division: 200 * 128 + 128 = 25728, adding 25728 >> 8 = 100 gives
    // 25828, and >> 8 gives 100. The largest lane value is 65025 + 128 + 254 = 65407, which fits
    // 16 bits, so nothing carries into the neighbouring channel.
    std::uint32_t t = pairs * m + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline Pixel scalePixel(Pixel p, std::uint32_t m)
{
    // Green and alpha are shifted down by 8 to share the red-blue layout, which leaves each
    // channel 8 spare bits for its product.
    return scalePairs(p & 0x00FF00FFu, m) | (scalePairs((p >> 8) & 0x00FF00FFu, m) << 8);
}

// The rounding of scalePairs() for a single channel. A factor of 255 returns the other one
// unchanged, so a full tint alters nothing.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

/// Per-channel multipliers of a tint, already including opacity.
struct Modulation {
    // The colours carry the opacity because pixels are premultiplied: a white tint at opacity 128
    // gives 128 in all four, and fading a pixel must lower its colour along with its alpha.
    std::uint32_t r, g, b, a;

    explicit Modulation(Tint tint)
        : r(mul255(tint.color.r, tint.opacity)), g(mul255(tint.color.g, tint.opacity)),
          b(mul255(tint.color.b, tint.opacity)), a(tint.opacity)
    {
    }
    Pixel apply(Pixel p) const
    {
        return mul255(p & 0xFF, r) | mul255((p >> 8) & 0xFF, g) << 8 | mul255((p >> 16) & 0xFF, b) << 16 |
               mul255(p >> 24, a) << 24;
    }
};

// Source-over for premultiplied pixels: the source plus what its alpha lets through of the target.
// The plain addition stays within each channel as long as no source colour exceeds its alpha,
// since the scaled target is at most 255 - a. A source with alpha 0 leaves the target untouched.
inline void put(Pixel& dst, Pixel src)
{
    std::uint32_t a = src >> 24;
    if (a == 255)
        dst = src;
    else if (a != 0)
        dst = src + scalePixel(dst, 255 - a);
}

using Pixel4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));

/// Source-over of four pixels at once in 16-bit lanes (pmullw on x86, vmul on ARM).
inline Pixel4 blend4(Pixel4 src, Pixel4 dst)
{
    // The inverse alpha is copied into both 16-bit halves, so both channels of a pair are
    // multiplied by their own pixel's value. The sums are those of scalePairs(), which keeps the
    // bytes equal to the one-pixel path.
    Pixel4 ia = 255 - (src >> 24);
    const Lanes16 m = Lanes16(ia | (ia << 16));
    Lanes16 rb = Lanes16(dst & 0x00FF00FFu) * m + 128;
    Lanes16 ga = Lanes16((dst >> 8) & 0x00FF00FFu) * m + 128;
    rb = (rb + (rb >> 8)) >> 8;
    ga = (ga + (ga >> 8)) >> 8;
    return src + (Pixel4(rb) | (Pixel4(ga) << 8));
}

#if defined(__x86_64__)
/// Eight pixels at a time of a turned or scaled run with AVX2's gather, blended with exactly blend4's
/// sums (a clear texel leaves its pixel as it was), so the bytes are the same as on the narrower path.
/// Returns how many pixels it drew.
__attribute__((target("avx2"))) int blendGatheredAvx2(Pixel* dst, const Pixel* texels, std::int32_t stride,
                                                       std::int32_t u, std::int32_t v, std::int32_t du,
                                                       std::int32_t dv, int count)
{
    // Lane k starts k pixels along the run, at u + k * du and v + k * dv; after that all lanes
    // move eight pixels at a time.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
    const __m256i stepU = _mm256_set1_epi32(du * 8), stepV = _mm256_set1_epi32(dv * 8);
    const __m256i rowStride = _mm256_set1_epi32(stride);
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi32(255);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // Row times stride plus column, counted in texels; the gather's scale of 4 turns it into
        // bytes. All eight are read without a bounds check, so the whole run must lie inside the
        // texture.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vs, kFixedShift), rowStride),
                                            _mm256_srai_epi32(us, kFixedShift));
        // Stepped before the skip below, so a clear group still moves the coordinates on.
        us = _mm256_add_epi32(us, stepU);
        vs = _mm256_add_epi32(vs, stepV);
        const __m256i src = _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), at, 4);
        if (_mm256_testz_si256(src, src))
            continue;
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i ia = _mm256_sub_epi32(full, _mm256_srli_epi32(src, 24));
        const __m256i m = _mm256_or_si256(ia, _mm256_slli_epi32(ia, 16));
        __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, pairs), m), half);
        __m256i ga = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), pairs), m), half);
        rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
        ga = _mm256_srli_epi16(_mm256_add_epi16(ga, _mm256_srli_epi16(ga, 8)), 8);
        _mm256_storeu_si256(out, _mm256_add_epi32(src, _mm256_or_si256(rb, _mm256_slli_epi32(ga, 8))));
    }
    // A multiple of 8: for a run of 21 it is 16, and the caller draws the other 5.
    return i;
}

/// Whether this processor has AVX2, asked once.
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

/// One horizontal run of a textured quad, stepping texel coordinates in 16.16 fixed point.
struct Span {
    // The run's first pixel in the target; `mask` and the texel steps count from the same place.
    Pixel* dst;
    // One byte per pixel of the run, zero meaning skip, or null when the whole run is drawn.
    const std::uint8_t* mask;
    int count;
    // Texel position of the first pixel's centre and the step per pixel to the right. A texture
    // drawn at twice its width has a `du` of 32768, half a texel.
    std::int32_t u, v, du, dv;
};

// The two flags are template parameters so that their tests are settled at compile time instead of
// per pixel. `opaque` counts only in the plain variant; tinted or masked runs go through put().
template <bool Modulated, bool Masked>
void drawSpanNearest(const Span& span, const Image& tex, const Modulation& mod, bool opaque)
{
    // A local copy: stores through dst could alias the span's fields and force reloads every pixel.
    const Span s = span;
    const Pixel* texels = tex.data();
    const std::int32_t stride = tex.width();
    std::int32_t u = s.u, v = s.v;
    if constexpr (!Modulated && !Masked) {
        // A step of exactly one texel with no change of row means that the run's texels lie side
        // by side in memory.
        if (s.dv == 0 && s.du == (1 << kFixedShift)) {
            // Texels one to one along a row (backgrounds, tiles): a copy when opaque, else branch-free
            // so the compiler vectorises.
            const Pixel* src = texels + std::ptrdiff_t(v >> kFixedShift) * stride + (u >> kFixedShift);
            Pixel* dst = s.dst;
            // `opaque` is the caller's word that the texels have alpha 255. It is not checked
            // here, and the copy would overwrite the target with any translucent texel as it is.
            if (opaque) {
                std::memcpy(dst, src, std::size_t(s.count) * sizeof(Pixel));
                return;
            }
            // No special cases are needed: alpha 255 scales the target to 0, and a fully clear
            // texel scales it by 255, which leaves it as it was.
            for (int i = 0; i < s.count; ++i)
                dst[i] = src[i] + scalePixel(dst[i], 255 - (src[i] >> 24));
            return;
        }
        if (opaque) {
            for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv)
                s.dst[i] = texels[std::ptrdiff_t(v >> kFixedShift) * stride + (u >> kFixedShift)];
            return;
        }
    }
    // `i`, `u` and `v` are shared by the loops below; each one takes over at the pixel where the
    // one before stopped. A run of 21 with AVX2 is drawn as 16, then 4, then 1.
    int i = 0;
    if constexpr (!Modulated && !Masked) {
#if defined(__x86_64__)
        // The function is compiled with AVX2 instructions, which a processor without them cannot
        // execute, so the test must come before the call.
        if (hasAvx2()) {
            i = blendGatheredAvx2(s.dst, texels, stride, u, v, s.du, s.dv, s.count);
            u += i * s.du;
            v += i * s.dv;
        }
#endif
        // Four at a time (SSE2 lanes): clear quads are skipped, opaque ones stored, the rest blended.
        for (; i + 4 <= s.count; i += 4) {
            auto texel = [&](int k) {
                return texels[std::ptrdiff_t((v + k * s.dv) >> kFixedShift) * stride + ((u + k * s.du) >> kFixedShift)];
            };
            Pixel4 src = {texel(0), texel(1), texel(2), texel(3)};
            // The lambda reads `u` and `v` by reference, so they may move only after all four
            // texels are fetched, and must move before the skip below.
            u += 4 * s.du;
            v += 4 * s.dv;
            if ((src[0] | src[1] | src[2] | src[3]) == 0)
                continue;
            Pixel4 dst;
            // Copied through memcpy because a run can start at any pixel, while the vector type
            // expects 16-byte alignment.
            std::memcpy(&dst, s.dst + i, sizeof dst);
            // The joined alphas are 255 only if all four are, and then the texels can be stored
            // without blending.
            if ((src[0] & src[1] & src[2] & src[3]) >> 24 != 255)
                src = blend4(src, dst);
            std::memcpy(s.dst + i, &src, sizeof src);
        }
    }
    // Finishes the last few pixels of a plain run, and does the whole run when it is tinted or
    // masked.
    for (; i < s.count; ++i, u += s.du, v += s.dv) {
        if constexpr (Masked) {
            if (!s.mask[i])
                continue;
        }
        Pixel p = texels[std::ptrdiff_t(v >> kFixedShift) * stride + (u >> kFixedShift)];
        if constexpr (Modulated)
            p = mod.apply(p);
        put(s.dst[i], p);
    }
}

/// Blends two red-blue (or green-alpha) pairs: weight `f` of 256 on `b`.
inline std::uint32_t lerpPairs(std::uint32_t a, std::uint32_t b, std::uint32_t f)
{
    // The weights add up to 256, so a lane reaches at most 255 * 256 = 65280 and cannot spill
    // over. With a = 100, b = 200 and f = 64 the result is (19200 + 12800) >> 8 = 125.
    return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}

/// Bilinear mix of four premultiplied texels, two channels per multiply; weights in 0..255 of 256.
inline Pixel mix4(Pixel p00, Pixel p10, Pixel p01, Pixel p11, std::uint32_t fx, std::uint32_t fy)
{
    constexpr std::uint32_t m = 0x00FF00FFu;
    // Both rows are mixed across by fx first, then the two results down by fy. As the texels are
    // premultiplied, clear ones add no colour of their own at the edges.
    std::uint32_t rb = lerpPairs(lerpPairs(p00 & m, p10 & m, fx), lerpPairs(p01 & m, p11 & m, fx), fy);
    std::uint32_t ga = lerpPairs(lerpPairs((p00 >> 8) & m, (p10 >> 8) & m, fx),
                                 lerpPairs((p01 >> 8) & m, (p11 >> 8) & m, fx), fy);
    return rb | (ga << 8);
}

// Takes the source rectangle as well, because its four reads reach past the texel under the pixel
// and could pick up a neighbour on the same texture.
template <bool Masked>
void drawSpanLinear(const Span& span, const Image& tex, const PixelRect& src, const Modulation& mod, bool modulated)
{
    const Span s = span;
    const std::int32_t half = 1 << (kFixedShift - 1);
    const Pixel* texels = tex.data();
    const std::ptrdiff_t stride = tex.width();
    // `right` and `bottom` are the last texels inside, not one past them.
    const int left = src.x, right = src.x + src.width - 1, top = src.y, bottom = src.y + src.height - 1;
    std::int32_t u = s.u, v = s.v;
    for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
        if constexpr (Masked) {
            if (!s.mask[i])
                continue;
        }
        // Texel centres lie at .5, so half a texel is taken off to find the left and upper
        // neighbour. For u = 2.75 this gives 2.25: texel 2 with fx = 64, so three quarters of
        // texel 2 and one quarter of texel 3.
        std::int32_t su = u - half, sv = v - half;
        int x0 = su >> kFixedShift, y0 = sv >> kFixedShift;
        Pixel p00, p10, p01, p11;
        // `right` and `bottom` are excluded because the direct path also reads the texel after x0
        // and the row after y0.
        if (x0 >= left && x0 < right && y0 >= top && y0 < bottom) {
            const Pixel* q = texels + y0 * stride + x0;
            p00 = q[0];
            p10 = q[1];
            p01 = q[stride];
            p11 = q[stride + 1];
        } else {
            // Along the source's border: repeat its edge texels instead of reading the neighbours.
            int xa = std::clamp(x0, left, right), xb = std::clamp(x0 + 1, left, right);
            int ya = std::clamp(y0, top, bottom), yb = std::clamp(y0 + 1, top, bottom);
            p00 = tex.at(xa, ya);
            p10 = tex.at(xb, ya);
            p01 = tex.at(xa, yb);
            p11 = tex.at(xb, yb);
        }
        if ((p00 | p10 | p01 | p11) == 0)
            continue;
        // Keeps the top 8 of the 16 fraction bits as the weight.
        Pixel p = mix4(p00, p10, p01, p11, std::uint32_t(su >> (kFixedShift - 8)) & 0xFF,
                       std::uint32_t(sv >> (kFixedShift - 8)) & 0xFF);
        if (modulated)
            p = mod.apply(p);
        put(s.dst[i], p);
    }
}

/// One span with the sampler, tint and mask it needs.
void drawSpan(const Span& span, const Image& texture, const PixelRect& source, const Modulation& mod, bool modulated,
              Sampling sampling, bool opaque)
{
    // `opaque` is not passed on to the linear sampler, which sends its mixed pixels through put();
    // full alpha is simply stored there.
    if (sampling == Sampling::Linear) {
        if (span.mask)
            drawSpanLinear<true>(span, texture, source, mod, modulated);
        else
            drawSpanLinear<false>(span, texture, source, mod, modulated);
    } else if (span.mask) {
        if (modulated)
            drawSpanNearest<true, true>(span, texture, mod, opaque);
        else
            drawSpanNearest<false, true>(span, texture, mod, opaque);
    } else {
        if (modulated)
            drawSpanNearest<true, false>(span, texture, mod, opaque);
        else
            drawSpanNearest<false, false>(span, texture, mod, opaque);
    }
}

/// The run of x where a*x + b lies in [lo, hi), as a half-open integer range [first, last); `inverseA`
/// is 1 / a, or 0 when a is 0.
void narrowRange(float a, float inverseA, float b, float lo, float hi, float& first, float& last)
{
    // With no slope the value is the same for each x, so the range stays whole or becomes the
    // empty [1, 0). A later call can only raise `first` and lower `last`, so an empty range stays
    // empty.
    if (a == 0.0f) {
        if (b < lo || b >= hi) {
            first = 1;
            last = 0;
        }
        return;
    }
    // For a = 0.5, b = 0.25 and the limits 0 and 4 the bounds are -0.5 and 7.5. Rounding both up
    // gives [0, 8): x = 7 yields 3.75, still inside, and x = 8 yields 4.25.
    float x0 = (lo - b) * inverseA, x1 = (hi - b) * inverseA;
    if (a < 0)
        std::swap(x0, x1);
    first = std::max(first, std::ceil(x0));
    last = std::min(last, std::ceil(x1));
}

/// 16.16 fixed point, rounded to nearest; inline, as the library call showed up in profiles.
inline std::int64_t toFixed(double x)
{
    // The cast cuts towards zero, which is one too high for negative fractions, and the last line
    // corrects that: a scaled value of -2.2 gives t = -1.7, is cut to -1 and lowered to -2. `x`
    // must be finite and small enough for 64 bits.
    double t = x * double(1 << kFixedShift) + 0.5;
    auto i = std::int64_t(t);
    return i - (double(i) > t);
}

// Works on 64-bit coordinates so that a position far outside is compared as it is, before
// drawTexture() narrows it to 32 bits.
inline bool texelInside(std::int64_t u, std::int64_t v, const PixelRect& r)
{
    std::int64_t tu = u >> kFixedShift, tv = v >> kFixedShift;
    return tu >= r.x && tu < r.x + r.width && tv >= r.y && tv < r.y + r.height;
}

// Calls `fn` for the rows of `clip` that the points' height touches; there must be at least one
// point. The range is rounded outwards, so `fn` has to cope with a row where nothing is drawn.
template <class Fn>
void forEachRowOfPoints(std::span<const Vec2> points, const PixelRect& clip, Fn fn)
{
    float minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Far-off or broken (NaN) points must not overflow the conversion to rows: narrow to just past
    // the clip first.
    if (std::isnan(minY) || std::isnan(maxY))
        return;
    // For a clip of rows 0 to 99 the limits are -1 and 100. A shape wholly above ends at row -1
    // and one wholly below starts at row 100, so the loop runs for neither.
    const float above = float(clip.y) - 1, below = float(clip.y + clip.height);
    int y0 = std::max(clip.y, int(std::floor(std::clamp(minY, above, below))));
    int y1 = std::min(clip.y + clip.height - 1, int(std::ceil(std::clamp(maxY, above, below))));
    for (int y = y0; y <= y1; ++y)
        fn(y);
}

template <bool Masked>
void fillRun(Pixel* dst, const std::uint8_t* mask, int count, Pixel color)
{
    // `mask` is read only in the masked variant, so the other may be given null.
    for (int i = 0; i < count; ++i) {
        if constexpr (Masked) {
            if (!mask[i])
                continue;
        }
        put(dst[i], color);
    }
}

} // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const
{
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Rectangles that miss each other or only touch give a zero size, not a negative one.
    if (x1 <= x0 || y1 <= y0)
        return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::unite(const PixelRect& o) const
{
    // An empty rectangle is left out altogether, otherwise its corner would stretch the result.
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(x + width, o.x + o.width) - x0, std::max(y + height, o.y + o.height) - y0};
}

// Goes through put(), so single pixels blend exactly as in the drawing loops.
Pixel blendOver(Pixel src, Pixel dst)
{
    put(dst, src);
    return dst;
}

// Beyond the bounds `outside` decides; inside them the coverage is stored row by row. With bounds
// at (10, 5), 4 wide and 2 high, pixel (12, 6) has index 1 * 4 + 2 = 6.
bool CoverageMask::covers(int x, int y) const
{
    if (x < bounds.x || y < bounds.y || x >= bounds.x + bounds.width || y >= bounds.y + bounds.height)
        return outside;
    return coverage[std::size_t(y - bounds.y) * std::size_t(bounds.width) + std::size_t(x - bounds.x)] != 0;
}

Canvas::Canvas(Image& target, int originX, int originY) : _target(target), _originX(originX), _originY(originY)
{
    // The whole drawing area is the bottom entry. popClipRect() asserts that it stays, so there is
    // a clip to intersect with.
    _clips.push_back(area());
}

void Canvas::pushClipRect(const PixelRect& rect)
{
    // Intersecting with the current top means that a nested clip can shrink the drawable area but
    // not widen it.
    _clips.push_back(_clips.back().intersect(rect));
}

void Canvas::popClipRect()
{
    ENGINE_ASSERT(_clips.size() > 1, "clip rectangle stack underflow");
    _clips.pop_back();
}

namespace {

/// Both masks at once: drawable where both are. Its bounds hold every pixel whose coverage differs from
/// what lies beyond them.
CoverageMask combine(const CoverageMask& inner, const CoverageMask& outer)
{
    CoverageMask both;
    // If both masks are open outside, either can differ within its own bounds, so both are needed.
    // If just one is open, nothing is drawable beyond the other's bounds, and those are enough. If
    // neither is, only the overlap can be drawable.
    both.outside = inner.outside && outer.outside;
    if (both.outside)
        both.bounds = inner.bounds.unite(outer.bounds);
    else if (inner.outside)
        both.bounds = outer.bounds;
    else if (outer.outside)
        both.bounds = inner.bounds;
    else
        both.bounds = inner.bounds.intersect(outer.bounds);
    // Different empty rectangles become one zero rectangle, which matches a coverage array of size
    // zero.
    if (both.bounds.empty())
        both.bounds = {};
    both.coverage.resize(std::size_t(std::max(both.bounds.width, 0)) * std::size_t(std::max(both.bounds.height, 0)));
    std::uint8_t* out = both.coverage.data();
    // Rows first, then columns, the order in which covers() computes its index.
    for (int y = both.bounds.y; y < both.bounds.y + both.bounds.height; ++y)
        for (int x = both.bounds.x; x < both.bounds.x + both.bounds.width; ++x)
            *out++ = inner.covers(x, y) && outer.covers(x, y);
    return both;
}

} // namespace

void Canvas::pushMask(CoverageMask mask)
{
    // The drawing code indexes the coverage by the bounds without further checks, so the two sizes
    // must agree.
    ENGINE_ASSERT(mask.coverage.size() == std::size_t(std::max(mask.bounds.width, 0)) *
                                               std::size_t(std::max(mask.bounds.height, 0)),
                  "mask coverage differs from its bounds");
    if (const CoverageMask* outer = this->mask())
        mask = combine(mask, *outer);
    _masks.push_back(std::move(mask));
}

void Canvas::popMask()
{
    ENGINE_ASSERT(!_masks.empty(), "mask stack underflow");
    _masks.pop_back();
}

// Splits a run into at most three pieces and calls draw(x, count, coverage) for each, with null
// coverage where no pixel needs testing. With x = 0, count = 10, a mask 4 wide at x = 3 and
// `outside` set, the pieces are 0 to 2, 3 to 6 with coverage, and 7 to 9.
template <class Fn>
void Canvas::forEachUnmasked(int x, int y, int count, Fn draw) const
{
    const CoverageMask* m = mask();
    if (!m) {
        draw(x, count, nullptr);
        return;
    }
    const PixelRect& b = m->bounds;
    const int inside0 = std::max(x, b.x), inside1 = std::min(x + count, b.x + b.width);
    // The run misses the mask's rectangle, so it is drawn whole or not at all.
    if (y < b.y || y >= b.y + b.height || inside0 >= inside1) {
        if (m->outside)
            draw(x, count, nullptr);
        return;
    }
    if (m->outside && x < inside0)
        draw(x, inside0 - x, nullptr);
    // The coverage pointer is moved to this row and to the piece's first pixel, so its index runs
    // along with the target's.
    draw(inside0, inside1 - inside0,
         m->coverage.data() + std::size_t(y - b.y) * std::size_t(b.width) + std::size_t(inside0 - b.x));
    if (m->outside && inside1 < x + count)
        draw(inside1, x + count - inside1, nullptr);
}

void Canvas::drawTexture(const Image& texture, const PixelRect& sourceRect, const AffineTransform& texelToTarget,
                         Tint tint, Sampling sampling, bool opaque)
{
    // Cut to the texture first, since the later tests compare texel positions with this rectangle
    // only.
    PixelRect source = sourceRect.intersect({0, 0, texture.width(), texture.height()});
    const PixelRect& clip = clipRect();
    float det = texelToTarget.a * texelToTarget.d - texelToTarget.b * texelToTarget.c;
    // A transform that squashes the quad to a line has no usable inverse. The negated comparison
    // also turns away a NaN determinant, which a plain "less than" would let through.
    if (source.empty() || clip.empty() || tint.opacity == 0 || !(std::fabs(det) > 1e-9f))
        return;
    const AffineTransform inv = texelToTarget.inverted();
    const Vec2 corners[4] = {
        texelToTarget.apply(Vec2(float(source.x), float(source.y))),
        texelToTarget.apply(Vec2(float(source.x + source.width), float(source.y))),
        texelToTarget.apply(Vec2(float(source.x), float(source.y + source.height))),
        texelToTarget.apply(Vec2(float(source.x + source.width), float(source.y + source.height))),
    };
    const Modulation mod(tint);
    const bool modulated = !tint.isIdentity();
    const float u0 = float(source.x), u1 = float(source.x + source.width);
    const float v0 = float(source.y), v1 = float(source.y + source.height);
    // Texel steps for one pixel to the right in the target; a turned texture changes v along a row
    // as well.
    const std::int64_t dU = toFixed(inv.a), dV = toFixed(inv.b);
    const float inverseA = inv.a == 0.0f ? 0.0f : 1.0f / inv.a, inverseB = inv.b == 0.0f ? 0.0f : 1.0f / inv.b;

    forEachRowOfPoints(corners, clip, [&](int y) {
        float cy = float(y) + 0.5f;
        // The texel position at the centre of column 0, so that column x lies at inv.a * x +
        // uBase, the form narrowRange() expects. At double size without offset uBase is 0.25:
        // pixels 0 and 1 land at 0.25 and 0.75 in texel 0, pixel 2 at 1.25 in texel 1.
        float uBase = inv.a * 0.5f + inv.c * cy + inv.tx;
        float vBase = inv.b * 0.5f + inv.d * cy + inv.ty;
        float first = float(clip.x), last = float(clip.x + clip.width);
        narrowRange(inv.a, inverseA, uBase, u0, u1, first, last);
        narrowRange(inv.b, inverseB, vBase, v0, v1, first, last);
        if (first >= last)
            return;
        // From here on `x1` is the last pixel itself, no longer one past it.
        int x0 = int(first), x1 = int(last) - 1;
        std::int64_t U = toFixed(double(uBase) + double(inv.a) * x0);
        std::int64_t V = toFixed(double(vBase) + double(inv.b) * x0);
        // Rounding can put an end pixel one texel outside; trim so every read stays in the source.
        while (x0 <= x1 && !texelInside(U, V, source)) {
            ++x0;
            U += dU;
            V += dV;
        }
        // The coordinates move in a straight line and the source is a rectangle, so once both ends
        // are inside, all pixels between them are too. The end is computed with the same steps as
        // the samplers use, so the test matches their reads.
        while (x0 <= x1 && !texelInside(U + dU * (x1 - x0), V + dV * (x1 - x0), source))
            --x1;
        if (x0 > x1)
            return;
        forEachUnmasked(x0, y, x1 - x0 + 1, [&](int x, int count, const std::uint8_t* coverage) {
            // Pieces are placed relative to the trimmed start, so a run split by a mask reads the
            // same texels as an unsplit one.
            const std::int64_t k = x - x0;
            Span span{pixelAt(x, y), coverage, count, std::int32_t(U + dU * k), std::int32_t(V + dV * k),
                      std::int32_t(dU), std::int32_t(dV)};
            drawSpan(span, texture, source, mod, modulated, sampling, opaque);
        });
    });
}

void Canvas::fillRect(const Rect& rect, const AffineTransform& localToTarget, Pixel color)
{
    // Listed round the outline, because fillPolygon() joins neighbouring points; with the last two
    // swapped the shape would cross itself.
    const Vec2 corners[4] = {
        localToTarget.apply(Vec2(rect.getMinX(), rect.getMinY())),
        localToTarget.apply(Vec2(rect.getMaxX(), rect.getMinY())),
        localToTarget.apply(Vec2(rect.getMaxX(), rect.getMaxY())),
        localToTarget.apply(Vec2(rect.getMinX(), rect.getMaxY())),
    };
    fillPolygon(corners, color);
}

void Canvas::fillPolygon(std::span<const Vec2> points, Pixel color)
{
    const PixelRect& clip = clipRect();
    // Fewer than three points enclose no area, and put() would leave the target untouched for a
    // colour with alpha 0.
    if (points.size() < 3 || clip.empty() || (color >> 24) == 0)
        return;
    struct Crossing {
        float x;
        int winding;
    };
    // Declared outside the row loop so that its memory is reused from row to row.
    std::vector<Crossing> crossings;
    forEachRowOfPoints(points, clip, [&](int y) {
        float cy = float(y) + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            Vec2 a = points[i], b = points[(i + 1) % points.size()];
            if (a.y == b.y)
                continue;
            // The direction must be taken before the swap below puts the upper point first.
            int winding = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            // The lower end is excluded, so a row centre that falls exactly on a vertex shared by
            // two edges running on downwards counts once.
            if (cy < a.y || cy >= b.y)
                continue;
            // Where the edge meets the row's centre line: from (2, 0) to (6, 8) at cy = 2.5 it is
            // 2 + 2.5 * 4 / 8 = 3.25.
            crossings.push_back({a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y), winding});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Non-zero rule: the gap up to the next crossing is filled while the sum is not 0, so
            // areas where the outline overlaps itself in the same direction stay filled.
            winding += crossings[i].winding;
            if (winding == 0)
                continue;
            // A pixel belongs to the gap if its centre does: from 3.25 to 6.5 these are pixels 3,
            // 4 and 5. Neighbouring gaps round their common crossing alike, so no pixel is blended
            // twice in a row.
            int x0 = std::max(clip.x, int(std::ceil(crossings[i].x - 0.5f)));
            int x1 = std::min(clip.x + clip.width, int(std::ceil(crossings[i + 1].x - 0.5f)));
            if (x1 <= x0)
                continue;
            forEachUnmasked(x0, y, x1 - x0, [&](int x, int count, const std::uint8_t* coverage) {
                if (coverage)
                    fillRun<true>(pixelAt(x, y), coverage, count, color);
                else
                    fillRun<false>(pixelAt(x, y), nullptr, count, color);
            });
        }
    });
}

} // namespace engine
