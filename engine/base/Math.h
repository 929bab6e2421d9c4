/*
 * Plain value types for 2-D geometry in floats and for colours in 8-bit channels. A rectangle is
 * an origin plus a size, and its edges and centre are computed from those two on each call, so
 * moving the origin moves them all. Transforms map points directly and combine through after().
 * Default values are zero for geometry, opaque white for colours and the identity for transforms.
 * Equality compares components exactly, so two results that differ only by float rounding are
 * unequal.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // A zero vector has no direction and gives (0, 0) instead of dividing by zero. Otherwise both
    // parts are divided by the length: (3, 4) has length 5 and gives (0.6, 0.8).
    Vec2 normalized() const
    {
        float len = length();
        return len > 0 ? Vec2{x / len, y / len} : Vec2{};
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    // A negative width puts this edge left of getMinX(), and containsPoint() is then false for
    // every point.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    /// Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates the result. The comparisons are strict, so
    // rectangles that merely touch do intersect: x ranges 0..10 and 10..20 meet at 10.
    constexpr bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B GRAY;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color4B&) const = default;
};

/// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults form the identity, which identity() relies on when it returns an empty
    // initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    // With a=0, b=1, c=-1, d=0 and no translation, a quarter turn, the point (1, 0) becomes (0,
    // 1).
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This transform applied after `first`.
    constexpr AffineTransform after(const AffineTransform& first) const
    {
        // The translation of `first` passes through this transform's a, b, c and d before tx and
        // ty are added, so order matters. Scaling by 2 after moving by 3 in x gives tx = 6; moving
        // by 3 after scaling gives tx = 3.
        return {a * first.a + c * first.b,   b * first.a + d * first.b,   a * first.c + c * first.d,
                b * first.c + d * first.d,   a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverted() const;
    /// The axis-aligned box of a transformed rectangle.
    Rect apply(const Rect& r) const;
};

// The factor is pi / 180, so 180 degrees gives about 3.14159.
constexpr float degreesToRadians(float deg) { return deg * 0.01745329252f; }
constexpr float radiansToDegrees(float rad) { return rad * 57.29577951f; }

} // namespace engine
