/*
 * Draws the shapes that pictures are built from onto a cairo context. The shape helpers add a
 * path, a fill with a gradient or flat colour follows, and an outline may close the step; each
 * shape should use up its path, or it would leak into the next one. Larger motifs such as barrels,
 * coins and explosions are composed from these pieces. Text uses font faces that are loaded on
 * first use and shared by all Paint objects, so the font folder has to be set before the first
 * text and the faces released after the last.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

void setColor(cairo_t* cr, Color c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStop(cairo_pattern_t* p, double offset, Color c)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// Builds the outline clockwise from the top right corner; cairo joins the four arcs with straight
// edges. The y axis points down, so -pi / 2 is the top.
void roundedPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corners overlap: a 10 x 4 box with
    // radius 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Scales a unit circle to the radii. The path survives the restore while the scaling does not, so
// a later stroke has an even width all round.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale would put the cairo context into a lasting error state, so a flat ellipse adds
    // no path at all.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// Full colour at the centre, `kneeAlpha` of it at `knee` of the radius, nothing at the rim.
void fadingEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Color color, double knee, double kneeAlpha)
{
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The gradient is set up in the unit space of the scaled circle, so it stretches with the
    // ellipse. With alpha 0.5, knee 0.6 and kneeAlpha 0.7, the alpha is 0.35 at 60% of the radius.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(p, 0, color);
    addStop(p, knee, color.withAlpha(color.a * kneeAlpha));
    addStop(p, 1, color.withAlpha(0));
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points)
{
    if (points.empty())
        return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

// Cache shared by all Paint objects; index 0 is the regular face, 1 the bold one. A cairo face
// uses the FreeType face of the same index, which must therefore live longer.
struct Fonts {
    std::string dir;
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};
};

Fonts& fonts()
{
    static Fonts f;
    return f;
}

// Loads a face once and then returns the cached one, which the caller must not destroy. A font
// that cannot be loaded ends the program.
cairo_font_face_t* fontFace(bool bold)
{
    Fonts& f = fonts();
    int i = bold ? 1 : 0;
    if (f.cairoFaces[i])
        return f.cairoFaces[i];
    if (!f.library && FT_Init_FreeType(&f.library) != 0) {
        std::fprintf(stderr, "artgen: FreeType would not start\n");
        std::exit(1);
    }
    // The folder is read only when a face is first loaded, so changing it later does not affect a
    // cached face.
    std::string file = f.dir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    if (FT_New_Face(f.library, file.c_str(), 0, &f.faces[i]) != 0) {
        std::fprintf(stderr, "artgen: cannot read the font \"%s\"\n", file.c_str());
        std::exit(1);
    }
    f.cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(f.faces[i], 0);
    return f.cairoFaces[i];
}

} // namespace

// A factor of 1 keeps the colour, larger ones move it towards white and smaller ones towards
// black; alpha stays. A channel of 0.4 becomes 0.4 + 0.6 * 0.35 = 0.61 at 1.35 and 0.28 at 0.7.
// From 2 up the result is white, from 0 down black.
Color Color::shade(double factor) const
{
    if (factor >= 1) {
        double t = clamp01(factor - 1);
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    double t = clamp01(factor);
    return {r * t, g * t, b * t, a};
}

// Takes 0xRRGGBB: 0xf0c040 gives 240, 192 and 64, each divided by 255.
Color rgb(std::uint32_t hex, double alpha)
{
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

Color levelTrim(int level)
{
    switch (level) {
    case 1: return rgb(0x8a7a52);
    case 2: return rgb(0xb8c4cc);
    // Any level other than 1 or 2 ends up here, 0 and negative ones included.
    default: return rgb(0xf0c040);
    }
}

// Each call moves the state on by a fixed formula, so the same seed repeats the same series and
// pictures come out identical on each run. With a 32-bit state, dropping the low 8 bits leaves 24,
// and the division gives a value from 0 up to but not including 1.
double Random::next()
{
    _state = _state * 1664525u + 1013904223u;
    return double(_state >> 8) / double(1u << 24);
}

// Round joins and caps are set once here for the strokes that follow. The context is not taken
// over: the code that made it destroys it.
Paint::Paint(cairo_t* cr, int width, int height) : _cr(cr), _w(width), _h(height)
{
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Give the folder without a slash at the end, as fontFace adds one.
void Paint::setFontDir(std::string dir)
{
    fonts().dir = std::move(dir);
}

// The order matters: cairo's faces go first, then what cairo still caches, then the FreeType faces
// they used, and the library last. Clearing the pointers makes a second call harmless and lets
// later text load the fonts again.
void Paint::releaseFonts()
{
    Fonts& f = fonts();
    for (int i = 0; i < 2; ++i) {
        if (f.cairoFaces[i])
            cairo_font_face_destroy(f.cairoFaces[i]);
        f.cairoFaces[i] = nullptr;
    }
    // Cairo may keep scaled fonts in its caches that still use the FreeType faces, so these are
    // emptied first. Cairo allows this only when no surface, context or pattern is alive any more.
    cairo_debug_reset_static_data();
    for (auto& face : f.faces) {
        if (face)
            FT_Done_Face(face);
        face = nullptr;
    }
    if (f.library)
        FT_Done_FreeType(f.library);
    f.library = nullptr;
}

void Paint::rotate(double degrees)
{
    cairo_rotate(_cr, degrees * pi / 180);
}

// Fills the current path from light to dark along the given line, with the plain colour at 45%.
// The path is kept so that stroke can outline it; a caller that does not stroke must clear it.
void Paint::fillShaded(Color color, double x0, double y0, double x1, double y1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStop(p, 0, color.shade(1.35));
    addStop(p, 0.45, color);
    addStop(p, 1, color.shade(0.7));
    cairo_set_source(_cr, p);
    cairo_fill_preserve(_cr);
    cairo_pattern_destroy(p);
}

void Paint::stroke(double width)
{
    if (width > 0) {
        setColor(_cr, palette::outline);
        cairo_set_line_width(_cr, width);
        cairo_stroke(_cr);
    } else {
        // The fill before this kept its path. Without an outline it has to be dropped, or it would
        // become part of the next shape.
        cairo_new_path(_cr);
    }
}

void Paint::box(double x, double y, double w, double h, double radius, Color color, double outline)
{
    roundedPath(_cr, x, y, w, h, radius);
    // The gradient runs from the top left corner down to 60% of the bottom edge, so the light
    // seems to come from the upper left.
    fillShaded(color, x, y, x + w * 0.6, y + h);
    stroke(outline);
}

void Paint::ellipse(double cx, double cy, double rx, double ry, Color color, double outline)
{
    ellipsePath(_cr, cx, cy, rx, ry);
    // The bright spot sits 35% of the radii up and to the left, matching the light on boxes. The
    // outer circle takes the larger radius, so it reaches the rim in both directions.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.35, 0, cx, cy, std::max(rx, ry));
    addStop(p, 0, color.shade(1.4));
    addStop(p, 0.6, color);
    addStop(p, 1, color.shade(0.72));
    cairo_set_source(_cr, p);
    cairo_fill_preserve(_cr);
    cairo_pattern_destroy(p);
    stroke(outline);
}

void Paint::polygon(const std::vector<Point>& points, Color color, double outline)
{
    if (points.empty())
        return;
    // The bounding box gives the points the same slanted gradient as a box of that size.
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    polygonPath(_cr, points);
    fillShaded(color, x0, y0, x0 + (x1 - x0) * 0.6, y1);
    stroke(outline);
}

void Paint::flat(const std::vector<Point>& points, Color color)
{
    polygonPath(_cr, points);
    setColor(_cr, color);
    cairo_fill(_cr);
}

void Paint::flatEllipse(double cx, double cy, double rx, double ry, Color color)
{
    ellipsePath(_cr, cx, cy, rx, ry);
    setColor(_cr, color);
    cairo_fill(_cr);
}

void Paint::line(Point a, Point b, double width, Color color)
{
    cairo_move_to(_cr, a.x, a.y);
    cairo_line_to(_cr, b.x, b.y);
    setColor(_cr, color);
    cairo_set_line_width(_cr, width);
    cairo_stroke(_cr);
}

// Passes through the first and last point, while the inner ones just pull the line towards them.
// Two points give a straight line, fewer draw nothing.
void Paint::curve(const std::vector<Point>& points, double width, Color color)
{
    if (points.size() < 2)
        return;
    cairo_move_to(_cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Each piece ends halfway to the next point, where both neighbours share a direction, so
        // no corner shows. For (0,0), (10,0), (10,10) the curve ends at (10,5) and a straight line
        // goes on to (10,10).
        Point mid{(points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2};
        cairo_curve_to(_cr, points[i].x, points[i].y, points[i].x, points[i].y, mid.x, mid.y);
    }
    cairo_line_to(_cr, points.back().x, points.back().y);
    setColor(_cr, color);
    cairo_set_line_width(_cr, width);
    cairo_stroke(_cr);
}

void Paint::blot(double cx, double cy, double rx, double ry, Color color)
{
    fadingEllipse(_cr, cx, cy, rx, ry, color, 0.6, 0.7);
}

// Draws a rounded belt with cross lines that move with phase. A whole phase shifts the lines by
// exactly one gap, so phases 0 and 1 look alike and an animation can loop.
void Paint::tread(double x, double y, double w, double h, double phase)
{
    box(x, y, w, h, w * 0.35, rgb(0x3a3a36));
    cairo_save(_cr);
    roundedPath(_cr, x, y, w, h, w * 0.35);
    // Cuts the cross lines off at the rounded corners; the restore below lifts the clip again.
    cairo_clip(_cr);
    const double step = 5;
    // Starts a step above the belt so that no gap opens at the top while the lines move down.
    // Phase 0.5 shifts them by 2.5.
    for (double ly = y - step + std::fmod(phase, 1.0) * step; ly < y + h + step; ly += step)
        line({x + 1.5, ly}, {x + w - 1.5, ly}, 1.4, rgb(0x1e1e1c));
    cairo_restore(_cr);
}

void Paint::barrel(double cx, double baseY, double tipY, double width, Color color)
{
    // baseY and tipY may come in either order; the box always gets its upper edge and a height
    // that is not negative.
    double top = std::min(baseY, tipY), len = std::fabs(baseY - tipY);
    box(cx - width / 2, top, width, len, width * 0.3, color);
    // The end band is wider than the barrel and at least 3 high: a barrel 10 wide gets one 13 wide
    // and 5 high.
    box(cx - width * 0.65, top - 1, width * 1.3, std::max(3.0, width * 0.5), width * 0.2, color.shade(0.8));
}

// Draws a faint disc for the sweep, then the blades, then the hub on top. With no blades the disc
// and hub remain.
void Paint::rotor(double cx, double cy, double r, int blades, double degrees)
{
    cairo_save(_cr);
    cairo_translate(_cr, cx, cy);
    ellipsePath(_cr, 0, 0, r, r);
    setColor(_cr, rgb(0x303030, 0.12));
    cairo_fill(_cr);
    cairo_rotate(_cr, degrees * pi / 180);
    for (int i = 0; i < blades; ++i) {
        cairo_save(_cr);
        // Each blade points up from the centre and is turned by its share of the circle, so 4
        // blades stand 90 degrees apart. The save and restore keep these turns from adding up.
        cairo_rotate(_cr, 2 * pi * i / blades);
        roundedPath(_cr, -2.5, -r, 5, r, 2);
        setColor(_cr, rgb(0x2c2c2c, 0.8));
        cairo_fill(_cr);
        cairo_restore(_cr);
    }
    cairo_restore(_cr);
    // Back in the outer coordinates here, so the hub takes cx and cy again.
    circle(cx, cy, std::max(2.5, r * 0.1), palette::darkSteel, 1);
}

void Paint::wheel(double cx, double cy, double w, double h)
{
    box(cx - w / 2, cy - h / 2, w, h, w * 0.4, rgb(0x2e2e2b), 1.2);
}

void Paint::shadowEllipse(double cx, double cy, double rx, double ry, double alpha)
{
    fadingEllipse(_cr, cx, cy, rx, ry, rgb(0x000000, alpha), 0.7, 0.8);
}

void Paint::shadowBox(double x, double y, double w, double h, double radius, double alpha)
{
    roundedPath(_cr, x, y, w, h, radius);
    setColor(_cr, rgb(0x000000, alpha));
    cairo_fill(_cr);
}

// Runs draw on a temporary layer and uses just its alpha as a stencil for black. Overlapping parts
// therefore do not darken twice: where the layer is opaque, the shadow has exactly the given
// alpha.
void Paint::silhouette(const std::function<void(Paint&)>& draw, double alpha)
{
    // From here on the same context draws into the layer, so draw can use this Paint as usual.
    // Popping the layer also undoes changes it made to the transform or line width.
    cairo_push_group(_cr);
    draw(*this);
    cairo_pattern_t* shape = cairo_pop_group(_cr);
    cairo_set_source_rgba(_cr, 0, 0, 0, alpha);
    cairo_mask(_cr, shape);
    cairo_pattern_destroy(shape);
}

void Paint::glow(double cx, double cy, double r, Color color, double alpha)
{
    if (r <= 0)
        return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, palette::white.withAlpha(alpha));
    addStop(p, 0.25, color.withAlpha(alpha * 0.9));
    addStop(p, 1, color.withAlpha(0));
    ellipsePath(_cr, cx, cy, r, r);
    cairo_set_source(_cr, p);
    cairo_fill(_cr);
    cairo_pattern_destroy(p);
}

// The flame hangs down from its base at cy and narrows to a tip. A flicker from 0 to 1 varies the
// length between 85% and 100%, so 40 becomes 34 to 40.
void Paint::flame(double cx, double cy, double width, double length, double flicker)
{
    length *= 0.85 + 0.15 * flicker;
    cairo_move_to(_cr, cx - width / 2, cy);
    cairo_curve_to(_cr, cx - width / 2, cy + length * 0.5, cx - width * 0.1, cy + length * 0.8, cx, cy + length);
    cairo_curve_to(_cr, cx + width * 0.1, cy + length * 0.8, cx + width / 2, cy + length * 0.5, cx + width / 2, cy);
    cairo_close_path(_cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, cx, cy + length);
    addStop(p, 0, palette::flameCore);
    addStop(p, 0.35, palette::fire);
    addStop(p, 1, palette::enemyRed.withAlpha(0));
    cairo_set_source(_cr, p);
    cairo_fill(_cr);
    cairo_pattern_destroy(p);
}

// Draws one moment of a blast, with t running from 0 to 1. The puffs take the first random
// numbers, so a seed gives them the same directions at each t. Moving or adding a random call
// changes the blasts drawn after it.
void Paint::explosion(double cx, double cy, double r, double t, std::uint32_t seed)
{
    Random random(seed);
    // Smoke puffs drift outwards and fade as the fire dies.
    double smoke = clamp01((t - 0.25) / 0.75);
    for (int i = 0; i < 9; ++i) {
        double a = random.range(0, 2 * pi), d = random.range(0.2, 0.6) * r * (0.5 + smoke);
        double pr = r * random.range(0.25, 0.4) * (0.6 + smoke * 0.6);
        // The smoke thickens until t = 0.25 and then thins out to nothing at 1. At t = 0.625 smoke
        // is 0.5 and the alpha 0.275.
        Color grey = rgb(0x5a5550, 0.55 * (1 - smoke) * clamp01(t * 4));
        flatEllipse(cx + std::cos(a) * d, cy + std::sin(a) * d, pr, pr, grey);
    }
    // The fire grows to full strength at t = 0.3 and is gone at 0.8; at 0.55 it is 0.5. The radius
    // below grows from 0.35 r to 0.9 r by t = 0.45.
    double fire = t < 0.3 ? t / 0.3 : 1 - clamp01((t - 0.3) / 0.5);
    double fr = r * (0.35 + 0.55 * std::sqrt(clamp01(t / 0.45)));
    // A few overlapping balls of fire make a ragged blast rather than a disc.
    for (int i = 0; fire > 0 && i < 7; ++i) {
        // Six balls stand about 60 degrees apart with some jitter; the seventh is larger and fills
        // the centre.
        double a = 2 * pi * i / 6 + random.range(-0.4, 0.4), d = i == 6 ? 0 : fr * random.range(0.3, 0.45);
        double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d, br = fr * (i == 6 ? 0.75 : random.range(0.45, 0.6));
        cairo_pattern_t* p = cairo_pattern_create_radial(bx, by, 0, bx, by, br);
        addStop(p, 0, palette::flameCore.withAlpha(fire));
        addStop(p, 0.5, palette::fire.withAlpha(fire * 0.9));
        addStop(p, 1, palette::enemyRed.withAlpha(0));
        ellipsePath(_cr, bx, by, br, br);
        cairo_set_source(_cr, p);
        cairo_fill(_cr);
        cairo_pattern_destroy(p);
    }
    // Flying sparks in the first half.
    if (t < 0.6)
        for (int i = 0; i < 8; ++i) {
            // Sparks fly outwards from about 0.3 r and fade to nothing as t reaches 0.6.
            double a = random.range(0, 2 * pi), d = r * (0.3 + t * 1.2) * random.range(0.7, 1.0);
            glow(cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.08, palette::fire, 1 - t / 0.6);
        }
}

void Paint::coin(double cx, double cy, double r, double turn)
{
    // Turn squeezes the width, and its sign does not matter. The minimum keeps a coin seen from
    // the edge visible as a sliver.
    double rx = std::max(1.5, r * std::fabs(turn));
    ellipse(cx, cy, rx, r, palette::gold, 1.5);
    // A narrow coin shows no mark: with r = 20, turn 0.3 gives a half width of 6, below the limit
    // of 8, while 0.5 gives 10 and gets the rim and sign.
    if (rx > r * 0.4) {
        ellipsePath(_cr, cx, cy, rx * 0.7, r * 0.7);
        setColor(_cr, rgb(0xc08a10));
        cairo_set_line_width(_cr, std::max(1.0, r * 0.1));
        cairo_stroke(_cr);
        text("$", cx, cy + r * 0.05, r * 1.1, rgb(0xd09a18), rx * 1.4, true, 0);
    }
}

void Paint::ring(double cx, double cy, double r, double width, Color color, double alpha)
{
    // The band runs from r - width to slightly beyond r, with its white peak almost on r. For r =
    // 50 and width 10 it spans 40 to 52 and peaks at 50.2. Inside the band the fill stays
    // transparent.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, std::max(0.0, r - width), cx, cy, r + width * 0.2);
    addStop(p, 0, color.withAlpha(0));
    addStop(p, 0.6, color.withAlpha(alpha * 0.6));
    addStop(p, 0.85, palette::white.withAlpha(alpha));
    addStop(p, 1, color.withAlpha(0));
    ellipsePath(_cr, cx, cy, r + width * 0.2, r + width * 0.2);
    cairo_set_source(_cr, p);
    cairo_fill(_cr);
    cairo_pattern_destroy(p);
}

// Three lines from wide and faint to narrow and white; the order keeps the bright core on top.
void Paint::beam(Point a, Point b, double width, Color color)
{
    line(a, b, width, color.withAlpha(0.35));
    line(a, b, width * 0.6, color.withAlpha(0.8));
    line(a, b, width * 0.25, palette::white);
}

void Paint::star(double cx, double cy, double outer, double inner, Color color)
{
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, switching between the outer and inner radius,
        // which makes five points.
        double a = -pi / 2 + i * pi / 5, rr = i % 2 ? inner : outer;
        points.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    polygon(points, color);
}

void Paint::spark(double cx, double cy, double r, int rays, double degrees, Color color)
{
    glow(cx, cy, r * 0.6, color);
    for (int i = 0; i < rays; ++i) {
        double a = degrees * pi / 180 + 2 * pi * i / rays;
        line({cx, cy}, {cx + std::cos(a) * r, cy + std::sin(a) * r}, std::max(1.0, r * 0.12), color.withAlpha(0.9));
    }
}

void Paint::panel(double x, double y, double w, double h, double radius, Color color)
{
    box(x, y, w, h, radius, color.shade(0.6), 2);
    // The frame is 4 wide, less on small panels: a 60 x 18 panel gets 3.
    double inset = std::min(4.0, std::min(w, h) / 6);
    roundedPath(_cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(0.0, radius - inset));
    fillShaded(color, x, y, x, y + h);
    // fillShaded keeps its path, which would otherwise be filled again together with the highlight
    // and lighten the whole face.
    cairo_new_path(_cr);
    roundedPath(_cr, x + inset + 2, y + inset + 1, w - 2 * inset - 4, (h - 2 * inset) * 0.4,
                std::max(0.0, radius - inset - 2));
    setColor(_cr, palette::white.withAlpha(0.18));
    cairo_fill(_cr);
}

// Centres the text on cx, cy and shrinks it evenly if it is wider than maxWidth; it is never
// enlarged, and a maxWidth of 0 or less means no limit. With alignAs the height of that sample
// decides the vertical position, so different texts can share a baseline.
void Paint::text(std::string_view utf8, double cx, double cy, double size, Color color, double maxWidth, bool bold,
                 double outline, std::string_view alignAs)
{
    std::string s(utf8);
    cairo_save(_cr);
    cairo_set_font_face(_cr, fontFace(bold));
    cairo_set_font_size(_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(_cr, s.c_str(), &ext);
    cairo_text_extents_t line = ext;
    if (!alignAs.empty())
        cairo_text_extents(_cr, std::string(alignAs).c_str(), &line);
    // A text 120 wide with a maxWidth of 60 gets 0.5.
    double k = maxWidth > 0 && ext.width > maxWidth ? maxWidth / ext.width : 1;
    cairo_translate(_cr, cx, cy);
    cairo_scale(_cr, k, k);
    // Puts the middle of the measured box at the origin. As that origin was moved to cx, cy before
    // scaling, shrinking does not shift the centre.
    cairo_move_to(_cr, -ext.x_bearing - ext.width / 2, -line.y_bearing - line.height / 2);
    cairo_text_path(_cr, s.c_str());
    if (outline > 0) {
        setColor(_cr, palette::outline);
        // The fill afterwards hides the inner half of the stroke, hence the factor 2, and dividing
        // by k undoes the scaling. Outline 2 with k = 0.5 gives 8, drawn as 4, of which 2 show
        // outside the letters.
        cairo_set_line_width(_cr, outline * 2 / k);
        cairo_stroke_preserve(_cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, line.y_bearing / 2, 0, -line.y_bearing / 2);
    addStop(p, 0, color.shade(1.45));
    addStop(p, 1, color.shade(0.85));
    cairo_set_source(_cr, p);
    cairo_fill(_cr);
    cairo_pattern_destroy(p);
    cairo_restore(_cr);
}

} // namespace artgen
