// The player's guns, every projectile, explosions, hits, exhausts and charges.

#include "Registry.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;
// Shared by the gun drawn in the default branch, its charge effect and the ball in
// gun_bullet_8.png, so a change of tint reaches all of them together.
const Color violet = rgb(0xc07aff);

std::string id(int n)
{
    return std::to_string(n);
}

// Guns turn about (0.5, 0.3) of their picture and fire from the top edge.
void gun(Paint& p, int type)
{
    // Heights count down from the top, so 0.3 from the bottom is 0.7 of the height: 58.8 for the
    // 84-point gun and 64.4 for the 92-point ones. Parts placed relative to the pivot follow a
    // change of height; the muzzle ends are fixed near y 0.
    const double w = p.width(), h = p.height(), pivot = h * 0.7;
    const Color body = palette::olive.shade(1.05);
    // In each case the body is drawn after the barrels, so it hides their lower ends at the pivot.
    // Drawing it earlier would leave the barrels lying across the body.
    switch (type) {
    case 1:
        // These positions are written for a picture 88 wide, with the middle barrel at its centre.
        // They don't follow gunSize(), so a new width for type 1 needs new numbers here.
        for (double x : {23.0, 44.0, 64.0})
            p.barrel(x, pivot, 2, 8, palette::darkSteel);
        p.box(w / 2 - 34, pivot - 22, 68, 40, 10, body, 2);
        break;
    case 2:
        p.barrel(w / 2, pivot, 4, 22, palette::darkSteel);
        p.box(w / 2 - 24, pivot - 20, 48, 40, 12, body, 2);
        p.ring(w / 2, 10, 12, 4, palette::khaki);
        break;
    case 3:
        // The horn opens from 16 wide at the pivot to 52 at the top.
        p.polygon({{w / 2 - 8, pivot}, {w / 2 - 26, 4}, {w / 2 + 26, 4}, {w / 2 + 8, pivot}}, palette::steel, 2);
        // Each line is 3 shorter on both sides than the one above, following the horn inwards. At
        // y 14, 26 and 38 the half lengths are 20, 17 and 14, while the horn's half widths are
        // about 23, 19 and 16, so the lines stay inside it.
        for (int i = 0; i < 3; ++i)
            p.line({w / 2 - 20 + i * 3.0, 14.0 + i * 12}, {w / 2 + 20 - i * 3.0, 14.0 + i * 12}, 2, palette::electric);
        p.box(w / 2 - 22, pivot - 18, 44, 36, 12, body, 2);
        break;
    case 4:
        // Tubes of 16 centred 12 to either side leave a gap of 8 between them; the red tips show
        // the loaded missiles.
        for (double x : {w / 2 - 12, w / 2 + 12}) {
            p.box(x - 8, 4, 16, pivot - 4, 4, palette::darkSteel, 1.5);
            p.polygon({{x - 5, 12}, {x, 4}, {x + 5, 12}}, palette::red, 1);
        }
        p.box(w / 2 - 26, pivot - 18, 52, 36, 10, body, 2);
        break;
    case 5:
        p.barrel(w / 2, pivot, 8, 12, palette::darkSteel);
        p.circle(w / 2, 10, 8, palette::laser, 1.5);
        p.box(w / 2 - 22, pivot - 20, 44, 40, 14, body, 2);
        break;
    // Type 6, and also any number without a case of its own.
    default:
        p.box(w / 2 - 10, 6, 20, pivot, 6, palette::darkSteel, 1.5);
        for (int i = 0; i < 4; ++i)
            p.ellipse(w / 2, 14.0 + i * 10, 14, 3.5, violet, 1);
        p.box(w / 2 - 24, pivot - 20, 48, 40, 14, body, 2);
        break;
    }
    // Shared mount: grips behind, a shield plate either side, rivets and the turning hub.
    for (double side : {-1.0, 1.0}) {
        // side is -1 or 1 and mirrors each offset, so both halves stay symmetric from one set of
        // numbers.
        p.line({w / 2 + side * 8, pivot + 14}, {w / 2 + side * 12, h - 3.0}, 3.5, palette::darkSteel);
        // The plates are measured in shares of the width, so they fit both gun sizes: the outer
        // edge at 0.49 lies 0.64 inside a 64-point picture and 0.88 inside the 88-point one.
        p.polygon({{w / 2 + side * (w * 0.36), pivot - 16}, {w / 2 + side * (w * 0.49), pivot - 8},
                   {w / 2 + side * (w * 0.49), pivot + 12}, {w / 2 + side * (w * 0.36), pivot + 18}},
                  palette::khaki.shade(0.9), 1.5);
        p.circle(w / 2 + side * (w * 0.22), pivot - 10, 2, levelTrim(1), 0.8);
        p.circle(w / 2 + side * (w * 0.22), pivot + 10, 2, levelTrim(1), 0.8);
    }
    // The hub comes last, on top of the body, and sits exactly on the turning point, so it stays
    // in place while the gun swings.
    p.circle(w / 2, pivot, 10, levelTrim(2), 1.5);
    p.circle(w / 2, pivot, 4, palette::darkSteel, 1);
}

// Picture size in points, as whole numbers; gun() reads the same values back through the Paint it
// is given.
struct GunSize {
    int width;
    int height;
};

// Type 1 is wider for its three barrels side by side, and a little shorter. The remaining types
// share one size.
GunSize gunSize(int type)
{
    return type == 1 ? GunSize{88, 84} : GunSize{64, 92};
}

// Glow and core both scale with the picture. In a 10 x 22 frame the core's radii are 2.2 and 9.24,
// so the shape of the frame alone makes the bullet slender.
void bulletBody(Paint& p, Color color)
{
    p.glow(p.cx(), p.cy(), p.width() / 2.0, color, 0.5);
    p.ellipse(p.cx(), p.cy(), p.width() * 0.22, p.height() * 0.42, color.shade(1.3), 1);
}

// Points up, with its tip at y 1. The fins are drawn first so that the body covers where they
// join. They reach 6 to either side of the centre, which just fits the 14-point frame.
void missile(Paint& p, Color stripe)
{
    const double cx = p.cx(), h = p.height();
    p.polygon({{cx - 6, h - 2}, {cx - 2, h - 10}, {cx + 2, h - 10}, {cx + 6, h - 2}}, palette::darkSteel, 1);
    p.box(cx - 3.5, 6, 7, h - 10, 3, rgb(0xe0dcd0), 1.2);
    p.polygon({{cx - 3.5, 8}, {cx, 1}, {cx + 3.5, 8}}, stripe, 1);
}

// The level shows in two ways: the trim colour of the nose and the number of gold bands. Bands
// start at y 16 and step by 6, so level 3 has them at 16, 22 and 28. The fins span 22, the full
// width of the frame.
void nuclearShell(Paint& p, int level)
{
    const double cx = p.cx(), h = p.height();
    p.box(cx - 7, 8, 14, h - 14, 6, palette::darkSteel, 1.5);
    p.polygon({{cx - 7, 10}, {cx, 1}, {cx + 7, 10}}, levelTrim(level), 1.2);
    for (int i = 0; i < level; ++i)
        p.box(cx - 7, 16.0 + i * 6, 14, 3, 1, palette::gold, 0.8);
    p.polygon({{cx - 7, h - 8}, {cx - 11, h - 1}, {cx + 11, h - 1}, {cx + 7, h - 8}}, palette::darkSteel, 1.2);
}

// Later frames are wider and fainter. For frame 3 of 6 in a 40-point picture, t is 0.5, the radius
// 18 * 0.9 = 16.2 and the opacity 0.6; at t = 1 an opacity of 0.2 is left.
void hitSparks(Paint& p, int i, int count)
{
    double t = double(i) / count;
    p.spark(p.cx(), p.cy(), p.width() * 0.45 * (0.4 + t), 6, i * 25, palette::flameCore.withAlpha(1 - t * 0.8));
}

// The sine gives values between 0 and 1 that jump instead of rising steadily: about 0.93 for frame
// 1 and 0.06 for frame 2, which makes the flame flicker. The flame starts at the top edge, where
// it meets the tail.
void exhaust(Paint& p, int i, int)
{
    p.flame(p.cx(), 0, p.width() * 0.8, p.height(), 0.5 + 0.5 * std::sin(i * 2.1));
}

// Six motes spiral into the middle while the central glow grows. At frame 5 of 10 in a 60-point
// picture they circle at 13.5 and the glow is 15; at the last frame t is 1, their radius is 0 and
// the glow has reached 24.
void particleCharge(Paint& p, int i, int count)
{
    double t = double(i) / count;
    for (int k = 0; k < 6; ++k) {
        double a = 2 * pi * k / 6 + t * 3, r = p.width() * 0.45 * (1 - t);
        p.glow(p.cx() + std::cos(a) * r, p.cy() + std::sin(a) * r, 4, violet);
    }
    p.glow(p.cx(), p.cy(), 6 + t * 18, violet);
}

void sonicWave(Paint& p, int i, int)
{
    cairo_t* cr = p.cr();
    for (int k = 0; k < 3; ++k) {
        // Successive arcs are 8 smaller, and each frame takes off another 2. The (i - 1) makes
        // frame 1 the unshifted picture, which the still gun_bullet_5.png reuses.
        double r = p.width() * 0.6 - k * 8 - (i - 1) * 2;
        // cairo_arc joins itself to a current point with a straight line, so any earlier path has
        // to be dropped first.
        cairo_new_path(cr);
        // The range from 1.25 pi to 1.75 pi is the quarter facing up, as cairo's angles run
        // clockwise with y pointing down. The centre lies below the picture, so only the crest
        // shows: for r = 36 and a height of 30 its top is at 30 + 14.4 - 36 = 8.4.
        cairo_arc(cr, p.cx(), p.height() + r * 0.4, r, pi * 1.25, pi * 1.75);
        cairo_set_source_rgba(cr, 0.7, 0.95, 1, 0.9 - k * 0.25);
        cairo_set_line_width(cr, 4 - k);
        cairo_stroke(cr);
    }
}

void parachute(Paint& p)
{
    const double cx = p.cx();
    for (int i = 0; i < 5; ++i) {
        // Five equal panels between margins of 6; each x1 is the next x0, so no gaps open. For a
        // width of 70 a panel is 11.6 wide.
        double x0 = 6 + i * (p.width() - 12) / 5.0, x1 = x0 + (p.width() - 12) / 5.0;
        // Pulling the upper corners to 60 percent of their distance from the centre gives the
        // canopy its dome shape.
        p.polygon({{x0, 24}, {cx + (x0 - cx) * 0.6, 4}, {cx + (x1 - cx) * 0.6, 4}, {x1, 24}},
                  i % 2 ? palette::white : palette::khaki, 1.5);
    }
    for (double x : {8.0, cx, p.width() - 8.0})
        p.line({x, 24}, {cx, p.height() - 2.0}, 1, palette::outline);
}

} // namespace

// Passes each painter with the size it is meant for. Painters that take a frame number and a count
// are registered as sequences, the others as single pictures.
void addShotArt(Registry& r)
{
    for (int type = 1; type <= 6; ++type) {
        GunSize size = gunSize(type);
        r.file("res/gun_" + id(type) + ".png", size.width, size.height, [type](Paint& p) { gun(p, type); });
    }

    // Frame numbers start at 1, so this maps the first of 14 to progress 0 and the last to 13 / 13
    // = 1. It needs at least two frames, or the division would be by zero.
    r.sequence(sheets::explosions, "effect_die_xpl_", 14, 128, 128, [](Paint& p, int i, int count) {
        p.explosion(64, 64, 56, double(i - 1) / (count - 1), 1234);
    });

    r.frame(sheets::shots, "gun_bullet_1.png", 10, 22, [](Paint& p) { bulletBody(p, palette::fire); });
    r.frame(sheets::shots, "gun_bullet_4.png", 20, 20, [](Paint& p) {
        p.circle(10, 10, 8, palette::olive.shade(0.8), 1.5);
        p.box(3, 8, 14, 4, 1, palette::khaki, 0.8);
    });
    r.frame(sheets::shots, "gun_bullet_5.png", 60, 30, [](Paint& p) { sonicWave(p, 1, 1); });
    r.sequence(sheets::shots, "gun_bullet_5_", 4, 60, 30, sonicWave);
    // The laser gun stands its beam segments 604 points apart, so each must be a little taller.
    r.frame(sheets::shots, "gun_bullet_7.png", 16, 608, [](Paint& p) { p.beam({8, 2}, {8, 606}, 8, palette::laser); });
    r.frame(sheets::shots, "gun_bullet_8.png", 28, 28, [](Paint& p) {
        p.glow(14, 14, 14, violet);
        p.circle(14, 14, 5, violet.shade(1.4), 1);
    });
    r.frame(sheets::shots, "gun_7_fire.png", 40, 40, [](Paint& p) { p.glow(20, 20, 20, palette::laser); });
    r.frame(sheets::shots, "bullet_3.png", 14, 40, [](Paint& p) { missile(p, palette::red); });
    r.frame(sheets::shots, "bullet_7.png", 24, 24, [](Paint& p) {
        p.glow(12, 12, 12, palette::electric);
        p.spark(12, 12, 10, 5, 10, palette::white);
    });
    // The height grows with the level, to 56, 60 and 64, which makes room for the added band.
    for (int level = 1; level <= 3; ++level)
        r.frame(sheets::shots, "bullet_9_" + id(level) + ".png", 22, 52 + level * 4,
                [level](Paint& p) { nuclearShell(p, level); });
    r.sequence(sheets::shots, "bullet_1_hit_", 6, 40, 40, hitSparks);
    r.sequence(sheets::shots, "gun_effect_8_", 10, 60, 60, particleCharge);
    // The exhaust is in both sheets: the missiles load theirs by name, the airships take it from the cache.
    for (const std::string& sheet : {sheets::shots, sheets::missiles})
        r.sequence(sheet, "bullet_3_effect_", 6, 16, 40, exhaust);

    r.file("res/parachute.png", 70, 64, parachute);
    // The burst is frozen at a quarter of its course, and the gold spark with the same radius of
    // 56 goes on top.
    r.file("res/baozou.png", 120, 120, [](Paint& p) {
        p.explosion(60, 60, 56, 0.25, 99);
        p.spark(60, 60, 56, 12, 0, palette::gold);
    });
    r.file("res/double_atk.png", 48, 48, [](Paint& p) {
        p.circle(24, 24, 20, palette::red, 2);
        p.text("x2", 24, 25, 20, palette::white, 34, true, 1.5);
    });
    // The second coin is drawn over the lower left one, so the order decides which lies in front.
    r.file("pop/effect_gold.png", 40, 40, [](Paint& p) {
        p.coin(14, 24, 11, 0.8);
        p.coin(26, 16, 11, 1);
    });
}

} // namespace artgen
