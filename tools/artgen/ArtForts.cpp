// Forts: bases and barrels by type and level (each level visibly stronger), their rings, glows,
// charge and upgrade sequences.

#include "Registry.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int cell = 75;

// The player's army is olive and khaki; the level shows in the trim metal and the number of barrels.
const Color armour = palette::olive;

std::string id(int n)
{
    return std::to_string(n);
}

void rivets(Paint& p, double cx, double cy, double r, int level)
{
    int n = 4 + level * 2;
    for (int i = 0; i < n; ++i) {
        double a = 2 * pi * i / n;
        p.circle(cx + std::cos(a) * r, cy + std::sin(a) * r, 1.8 + level * 0.3, levelTrim(level), 0.8);
    }
}

/// Level chevrons, so a glance tells the level on any fort.
void chevrons(Paint& p, double cx, double y, int level)
{
    for (int i = 0; i < level; ++i) {
        double yy = y + i * 4;
        p.line({cx - 6, yy}, {cx, yy - 3}, 2, levelTrim(level));
        p.line({cx, yy - 3}, {cx + 6, yy}, 2, levelTrim(level));
    }
}

void base(Paint& p, int type, int level)
{
    const double c = cell / 2.0;
    p.shadowBox(6, 8, cell - 8, cell - 8, 12, 0.3);
    Color slab = type == 3 ? palette::khaki : type == 7 ? palette::steel : palette::sand;
    p.box(4, 4, cell - 8, cell - 8, 10 + level * 3, slab.shade(0.9), 2);
    p.circle(c, c, 26, slab, 2);
    p.circle(c, c, 20, armour.shade(0.8), 1.5);
    rivets(p, c, c, 23, level);
    if (level >= 2)
        for (double x : {10.0, cell - 10.0})
            for (double y : {10.0, cell - 10.0})
                p.box(x - 4, y - 4, 8, 8, 2, levelTrim(level), 1);
}

// Barrels point up (the top of the picture is the muzzle end).
void gunBarrel(Paint& p, int level)
{
    const double w = p.width(), h = p.height(), pivot = h * 0.7;
    const int count = level;
    for (int i = 0; i < count; ++i) {
        double x = w / 2 + (i - (count - 1) / 2.0) * 8;
        p.barrel(x, pivot, 3, 5 + level * 0.5, palette::darkSteel);
    }
    p.box(w / 2 - 12, pivot - 14, 24, 28, 6, armour, 1.8);
    p.box(w / 2 - 8, pivot - 8, 16, 8, 2, levelTrim(level), 1);
    chevrons(p, w / 2, pivot + 8, level);
}

void missileBarrel(Paint& p, int level)
{
    const double w = p.width(), h = p.height(), pivot = h * 0.65;
    p.box(w / 2 - 18, pivot - 26, 36, 44, 6, armour, 2);
    int tubes = level + 1;
    for (int i = 0; i < tubes; ++i) {
        double x = w / 2 + (i - (tubes - 1) / 2.0) * (28.0 / tubes);
        p.box(x - 4, 4, 8, pivot - 18, 3, palette::darkSteel, 1.2);
        p.polygon({{x - 3, 10}, {x, 3}, {x + 3, 10}}, palette::red, 1);
    }
    p.box(w / 2 - 10, pivot + 4, 20, 8, 2, levelTrim(level), 1);
    chevrons(p, w / 2, pivot - 10, level);
}

void electricBarrel(Paint& p, int level)
{
    const double w = p.width(), h = p.height(), pivot = h * 0.7;
    p.box(w / 2 - 14, pivot - 16, 28, 30, 8, armour, 2);
    p.box(w / 2 - 3, 14, 6, pivot - 20, 2, palette::darkSteel, 1.2);
    for (int i = 0; i < 2 + level; ++i)
        p.ellipse(w / 2, 18 + i * 7, 8 + level, 3, rgb(0xc08040), 1);
    p.circle(w / 2, 10, 5 + level, palette::electric, 1.5);
    p.glow(w / 2, 10, 10 + level * 2, palette::electric, 0.6);
    chevrons(p, w / 2, pivot + 6, level);
}

void heatFort(Paint& p, int level)
{
    const double c = cell / 2.0;
    p.shadowBox(6, 8, cell - 8, cell - 8, 14, 0.3);
    p.box(4, 4, cell - 8, cell - 8, 14, rgb(0x8a5a3a), 2);
    rivets(p, c, c, 28, level);
    p.circle(c, c, 20, palette::darkSteel, 2);
    for (int i = 0; i < 4 + level * 2; ++i) {
        double a = 2 * pi * i / (4 + level * 2);
        p.line({c + std::cos(a) * 8, c + std::sin(a) * 8}, {c + std::cos(a) * 18, c + std::sin(a) * 18}, 2,
               rgb(0x3a2a20));
    }
    p.glow(c, c, 12 + level * 2, palette::fire);
    chevrons(p, c, 60, level);
}

void frostFort(Paint& p, int level)
{
    const double c = cell / 2.0;
    p.shadowBox(6, 8, cell - 8, cell - 8, 14, 0.3);
    p.box(4, 4, cell - 8, cell - 8, 14, rgb(0x5f7f9a), 2);
    rivets(p, c, c, 28, level);
    std::vector<Point> crystal;
    for (int i = 0; i < 12; ++i) {
        double a = -pi / 2 + i * pi / 6, r = i % 2 ? 9 : 17 + level * 2;
        crystal.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    }
    p.polygon(crystal, palette::ice, 1.5);
    p.glow(c, c, 10, palette::white, 0.7);
    chevrons(p, c, 62, level);
}

void laserFort(Paint& p, int level)
{
    // Taller than its cell: the lens sits 85 points up, where the beam starts.
    const double w = p.width(), h = p.height();
    p.shadowBox(6, h - cell + 8, cell - 8, cell - 8, 12, 0.3);
    p.box(4, h - cell + 4, cell - 8, cell - 8, 12, armour.shade(0.9), 2);
    rivets(p, w / 2, h - cell / 2.0, 28, level);
    p.box(w / 2 - 10, h - 85, 20, 60, 6, palette::darkSteel, 1.8);
    p.box(w / 2 - 14, h - 48, 28, 16, 4, levelTrim(level), 1.5);
    p.circle(w / 2, h - 85, 9 + level, palette::laser, 1.5);
    p.glow(w / 2, h - 85, 12 + level * 2, palette::laser, 0.5);
    chevrons(p, w / 2, h - 14, level);
}

void pulseFort(Paint& p, int level)
{
    // The pulses leave from (w / 2 - 6, h / 2 - 6) in the game's y-up space.
    const double c = cell / 2.0;
    p.shadowBox(6, 8, cell - 8, cell - 8, 10, 0.3);
    p.box(4, 4, cell - 8, cell - 8, 10, armour, 2);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c - 6, c + 6);
        p.rotate(90 * i);
        p.barrel(0, 0, -22 - level * 2, 6 + level, palette::darkSteel);
        p.restore();
    }
    p.circle(c - 6, c + 6, 11 + level, palette::steel, 1.8);
    p.circle(c - 6, c + 6, 5, palette::electric, 1);
    rivets(p, c, c, 30, level);
}

void nuclearFort(Paint& p, int level)
{
    const double w = p.width(), h = p.height();
    p.shadowBox(6, h - cell + 8, cell - 8, cell - 8, 8, 0.3);
    p.box(4, h - cell + 4, cell - 8, cell - 8, 8, palette::khaki.shade(0.85), 2);
    p.box(w / 2 - 16, h - 62, 32, 56, 10, palette::darkSteel, 2);
    p.polygon({{w / 2 - 12, h - 62}, {w / 2, h - 86}, {w / 2 + 12, h - 62}}, levelTrim(level), 1.5);
    for (int i = 0; i < 3; ++i) {
        double a = -pi / 2 + i * 2 * pi / 3;
        p.flat({{w / 2, h - 36},
                {w / 2 + std::cos(a - 0.45) * 12, h - 36 + std::sin(a - 0.45) * 12},
                {w / 2 + std::cos(a + 0.45) * 12, h - 36 + std::sin(a + 0.45) * 12}},
               palette::gold);
    }
    rivets(p, w / 2, h - cell / 2.0, 30, level);
}

struct BarrelSize {
    int width;
    int height;
};

BarrelSize barrelSize(int type, int level)
{
    switch (type) {
    case 1: return {34, 66 + level * 2};
    case 3: return {44, 64};
    case 5: return {cell, 100};
    case 7: return {36, 66};
    case 8: return {cell, 92};
    default: return {cell, cell};
    }
}

void barrel(Paint& p, int type, int level)
{
    switch (type) {
    case 1: gunBarrel(p, level); break;
    case 2: heatFort(p, level); break;
    case 3: missileBarrel(p, level); break;
    case 4: frostFort(p, level); break;
    case 5: laserFort(p, level); break;
    case 6: pulseFort(p, level); break;
    case 7: electricBarrel(p, level); break;
    default: nuclearFort(p, level); break;
    }
}

/// The heat and frost rings: at full scale about the reach of those forts (120 to 140 points).
void auraRing(Paint& p, Color color)
{
    p.glow(128, 128, 126, color, 0.25);
    p.ring(128, 128, 118, 22, color);
}

void upgradeFlash(Paint& p, int i, int count)
{
    double t = double(i) / count;
    p.ring(p.cx(), p.cy(), 20 + t * 38, 10, palette::gold, 1 - t * 0.8);
    Random random(5);
    for (int k = 0; k < 10; ++k) {
        double x = random.range(20, p.width() - 20.0), y0 = random.range(60, p.height() - 10.0);
        p.spark(x, y0 - t * 50, 7 * (1 - t) + 2, 4, 45, palette::gold.shade(1.2));
    }
}

void electricHit(Paint& p, int i, int count)
{
    double t = double(i) / count;
    Random random(std::uint32_t(i) * 13u);
    p.glow(p.cx(), p.cy(), 30 * (1 - t * 0.6), palette::electric, 1 - t * 0.7);
    for (int k = 0; k < 5; ++k) {
        double a = random.range(0, 2 * pi), r = random.range(20, 36) * (0.5 + t);
        Point mid{p.cx() + std::cos(a + 0.3) * r * 0.5, p.cy() + std::sin(a + 0.3) * r * 0.5};
        p.line({p.cx(), p.cy()}, mid, 2, palette::electric.withAlpha(1 - t));
        p.line(mid, {p.cx() + std::cos(a) * r, p.cy() + std::sin(a) * r}, 1.5, palette::white.withAlpha(1 - t));
    }
}

} // namespace

void drawFortIcon(Paint& p, int type, int level)
{
    BarrelSize size = barrelSize(type, level);
    const bool hasBase = type == 1 || type == 3 || type == 7;
    const double extent = hasBase ? cell + 12.0 : std::max<double>(cell, size.height);
    const double k = std::min(p.width(), p.height()) / (extent + 6);
    p.save();
    p.translate(p.cx() - cell * k / 2, p.cy() - extent * k / 2);
    p.scale(k, k);
    if (hasBase) {
        p.translate(0, extent - cell);
        base(p, type, level);
        // The barrel's pivot sits on the base centre, as the fort layout puts it.
        const double pivotY = type == 3 ? 0.35 : 0.3;
        p.translate(cell / 2.0 - size.width / 2.0, cell / 2.0 - size.height * (1 - pivotY));
    } else {
        p.translate(0, extent - size.height);
    }
    Paint inner(p.cr(), size.width, size.height);
    barrel(inner, type, level);
    p.restore();
}

void addFortArt(Registry& r)
{
    for (int type = 1; type <= 8; ++type)
        for (int level = 1; level <= 3; ++level) {
            BarrelSize size = barrelSize(type, level);
            r.frame(sheets::towers, "fort_" + id(type) + "_" + id(level) + ".png", size.width, size.height,
                    [type, level](Paint& p) { barrel(p, type, level); });
        }
    for (int type : {1, 3, 7})
        for (int level = 1; level <= 3; ++level)
            r.frame(sheets::towers, "fort_base_" + id(type) + "_" + id(level) + ".png", cell, cell,
                    [type, level](Paint& p) { base(p, type, level); });

    r.file("res/fort_1_fire.png", 24, 56, [](Paint& p) {
        p.glow(12, 46, 12, palette::fire);
        p.flame(12, 56, 16, -52, 1);
    });
    r.frame(sheets::fortEffects, "fort_2_fire.png", 256, 256, [](Paint& p) { auraRing(p, palette::fire); });
    r.frame(sheets::fortEffects, "fort_4_fire.png", 256, 256, [](Paint& p) { auraRing(p, palette::ice); });
    r.frame(sheets::fortEffects, "fort_5_hit.png", 44, 44, [](Paint& p) { p.glow(22, 22, 22, palette::laser); });
    r.sequence(sheets::fortEffects, "fort_5_fire_", 8, 40, 40, [](Paint& p, int i, int count) {
        p.glow(20, 20, 10 + 6 * std::sin(pi * i / count), palette::laser, 0.8);
    });
    r.sequence(sheets::fortEffects, "fort_5_effect_", 6, 24, 128, [](Paint& p, int i, int) {
        double w = 10 + (i % 3) * 3;
        p.beam({12, 0}, {12, 128}, w, palette::laser);
    });
    r.sequence(sheets::fortEffects, "fort_8_d", 10, cell, cell, [](Paint& p, int i, int count) {
        double t = double(i) / count;
        p.glow(p.cx(), p.cy(), 8 + t * 28, rgb(0x9cff6a), 0.4 + t * 0.6);
        p.ring(p.cx(), p.cy(), 32 - t * 22, 6, rgb(0xd8ff9a), t);
    });
    r.sequence(sheets::fortEffects, "fort_hit_7_", 8, 80, 80, electricHit);
    r.sequence(sheets::fortEffects, "ta_sj", 10, 120, 120, upgradeFlash);
    r.frame(sheets::fortEffects, "fort_8_3_part.png", 56, 56, [](Paint& p) {
        p.ring(28, 28, 24, 5, palette::gold);
        for (double x : {8.0, 48.0})
            p.box(x - 5, 10, 10, 36, 3, levelTrim(3), 1.5);
    });
}

} // namespace artgen
