#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    /// factor > 1 lightens towards white, < 1 darkens towards black.
    Color shade(double factor) const;
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

/// Colours from 0xRRGGBB.
Color rgb(std::uint32_t hex, double alpha = 1);

/// The house palette: calm field greens and browns, toy-army olive, and bright effects.
namespace palette {
inline const Color outline = rgb(0x2a2620);
inline const Color olive = rgb(0x6b7b3a);
inline const Color khaki = rgb(0xb5a46a);
inline const Color sand = rgb(0xd8c48c);
inline const Color steel = rgb(0x7d8a96);
inline const Color darkSteel = rgb(0x4a525b);
inline const Color rust = rgb(0xa0522d);
inline const Color enemyRed = rgb(0xb8402e);
inline const Color stone = rgb(0xa19b8f);
inline const Color gold = rgb(0xf2c230);
inline const Color fire = rgb(0xff9a1f);
inline const Color flameCore = rgb(0xfff2a8);
inline const Color ice = rgb(0x8fd8ff);
inline const Color electric = rgb(0x9fe8ff);
inline const Color laser = rgb(0xff4a6a);
inline const Color white = rgb(0xffffff);
inline const Color uiBlue = rgb(0x2f5f8f);
inline const Color uiPanel = rgb(0x3b4a36);
inline const Color green = rgb(0x59b84a);
inline const Color red = rgb(0xd8412f);
} // namespace palette

struct Point {
    double x = 0, y = 0;
};

/// Level trims shared by forts and guns: the higher the level, the richer the metal.
Color levelTrim(int level);

/// A small repeatable random source, so the same asset draws the same pixels every run.
class Random {
public:
    explicit Random(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    double next(); ///< in [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t _state;
};

/// Drawing helpers on one cairo context, in image coordinates (origin top-left, y down). Every shape
/// is softly shaded from the top-left and outlined, so the art keeps one look.
class Paint {
public:
    Paint(cairo_t* cr, int width, int height);

    cairo_t* cr() const { return _cr; }
    int width() const { return _w; }
    int height() const { return _h; }
    double cx() const { return _w / 2.0; }
    double cy() const { return _h / 2.0; }

    void save() { cairo_save(_cr); }
    void restore() { cairo_restore(_cr); }
    void translate(double x, double y) { cairo_translate(_cr, x, y); }
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(_cr, sx, sy); }

    // Shaded, outlined solids.
    void box(double x, double y, double w, double h, double radius, Color color, double outline = 1.5);
    void ellipse(double cx, double cy, double rx, double ry, Color color, double outline = 1.5);
    void circle(double cx, double cy, double r, Color color, double outline = 1.5) { ellipse(cx, cy, r, r, color, outline); }
    void polygon(const std::vector<Point>& points, Color color, double outline = 1.5);
    /// A flat fill with no outline or shading.
    void flat(const std::vector<Point>& points, Color color);
    void flatEllipse(double cx, double cy, double rx, double ry, Color color);
    void line(Point a, Point b, double width, Color color);
    /// A smooth open curve through the points (for tracks and roads).
    void curve(const std::vector<Point>& points, double width, Color color);
    /// A soft-edged patch of colour.
    void blot(double cx, double cy, double rx, double ry, Color color);

    // Parts of machines.
    /// A track seen from above, link lines moved by `phase` (0..1) so frames roll.
    void tread(double x, double y, double w, double h, double phase);
    /// A barrel pointing up from (cx, baseY) to tipY.
    void barrel(double cx, double baseY, double tipY, double width, Color color);
    void rotor(double cx, double cy, double r, int blades, double degrees);
    void wheel(double cx, double cy, double w, double h);
    /// A soft dark blot under a unit: the units' shadows are drawn as separate images with this.
    void shadowEllipse(double cx, double cy, double rx, double ry, double alpha = 0.35);
    void shadowBox(double x, double y, double w, double h, double radius, double alpha = 0.35);
    /// The exact outline of whatever `draw` paints, filled in translucent black: a cast shadow.
    void silhouette(const std::function<void(Paint&)>& draw, double alpha = 0.35);

    // Effects.
    void glow(double cx, double cy, double r, Color color, double alpha = 1);
    /// A flame pointing down the y axis from (cx, cy), `length` long.
    void flame(double cx, double cy, double width, double length, double flicker);
    /// One moment of an explosion, t from 0 (spark) to 1 (smoke gone).
    void explosion(double cx, double cy, double r, double t, std::uint32_t seed);
    void coin(double cx, double cy, double r, double turn = 1);
    void ring(double cx, double cy, double r, double width, Color color, double alpha = 1);
    void beam(Point a, Point b, double width, Color color);
    void star(double cx, double cy, double outer, double inner, Color color);
    void spark(double cx, double cy, double r, int rays, double degrees, Color color);

    // Screen parts.
    /// A framed panel with a bevel, the house look for HUD and window pieces.
    void panel(double x, double y, double w, double h, double radius, Color color);
    /// Text centred at (cx, cy), at most maxWidth wide, filled with a top-to-bottom gradient and outlined.
    /// With `alignAs`, the text sits on the baseline that would centre `alignAs` (glyph cells share one line).
    void text(std::string_view utf8, double cx, double cy, double size, Color color, double maxWidth = 0,
              bool bold = true, double outline = 0, std::string_view alignAs = {});

    static void setFontDir(std::string dir);
    static void releaseFonts();

private:
    void fillShaded(Color color, double x0, double y0, double x1, double y1);
    void stroke(double width);

    cairo_t* _cr;
    int _w;
    int _h;
};

} // namespace artgen
