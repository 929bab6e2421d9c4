// Forts: bases and barrels by type and level (each level visibly stronger), their rings, glows,
// charge and upgrade sequences.

#include "Registry.h"

#include "FortTypes.h"

#include "engine/platform/Plist.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;
// A fort fills one board cell; the bases are drawn at this size.
constexpr int cell = 75;
constexpr int fortTypes = FortTypes::kCount;

/// Where a fort's pictures sit in its cell, in the game's y-up points. This is both what the forts
/// are drawn with and what the game reads back from "res/fort_pos.plist", so the two cannot drift.
struct FortLayout {
    bool onBase = false; ///< a barrel that turns over a fixed base
    Point base;          ///< the base picture's bottom-left corner
    Point gun;           ///< the barrel's pivot on the base, or the bottom-left corner of a plain fort
    Point gunAnchor;     ///< the pivot as a fraction of the barrel picture, from its bottom-left corner
};

FortLayout layoutOf(int type)
{
    // The pivot sits on the base's middle point (its 75-point side puts it at 37 in whole points).
    constexpr Point onBaseCentre{37, 37};
    switch (type) {
    case 1:
    case 7: return {true, {0, 0}, onBaseCentre, {0.5, 0.3}};
    case 3: return {true, {0, 0}, onBaseCentre, {0.5, 0.35}};
    default: return {};
    }
}

/// The barrel's pivot inside its picture, in the picture's y-down space.
Point pivotIn(double width, double height, int type)
{
    const Point anchor = layoutOf(type).gunAnchor;
    return {width * anchor.x, height * (1 - anchor.y)};
}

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
void gunBarrel(Paint& p, int level, Point pivot)
{
    const int count = level;
    for (int i = 0; i < count; ++i) {
        double x = pivot.x + (i - (count - 1) / 2.0) * 8;
        p.barrel(x, pivot.y, 3, 5 + level * 0.5, palette::darkSteel);
    }
    p.box(pivot.x - 12, pivot.y - 14, 24, 28, 6, armour, 1.8);
    p.box(pivot.x - 8, pivot.y - 8, 16, 8, 2, levelTrim(level), 1);
    chevrons(p, pivot.x, pivot.y + 8, level);
}

void missileBarrel(Paint& p, int level, Point pivot)
{
    p.box(pivot.x - 18, pivot.y - 26, 36, 44, 6, armour, 2);
    int tubes = level + 1;
    for (int i = 0; i < tubes; ++i) {
        double x = pivot.x + (i - (tubes - 1) / 2.0) * (28.0 / tubes);
        p.box(x - 4, 4, 8, pivot.y - 18, 3, palette::darkSteel, 1.2);
        p.polygon({{x - 3, 10}, {x, 3}, {x + 3, 10}}, palette::red, 1);
    }
    p.box(pivot.x - 10, pivot.y + 4, 20, 8, 2, levelTrim(level), 1);
    chevrons(p, pivot.x, pivot.y - 10, level);
}

void electricBarrel(Paint& p, int level, Point pivot)
{
    p.box(pivot.x - 14, pivot.y - 16, 28, 30, 8, armour, 2);
    p.box(pivot.x - 3, 14, 6, pivot.y - 20, 2, palette::darkSteel, 1.2);
    for (int i = 0; i < 2 + level; ++i)
        p.ellipse(pivot.x, 18 + i * 7, 8 + level, 3, rgb(0xc08040), 1);
    p.circle(pivot.x, 10, 5 + level, palette::electric, 1.5);
    p.glow(pivot.x, 10, 10 + level * 2, palette::electric, 0.6);
    chevrons(p, pivot.x, pivot.y + 6, level);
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
    case 1: gunBarrel(p, level, pivotIn(p.width(), p.height(), type)); break;
    case 2: heatFort(p, level); break;
    case 3: missileBarrel(p, level, pivotIn(p.width(), p.height(), type)); break;
    case 4: frostFort(p, level); break;
    case 5: laserFort(p, level); break;
    case 6: pulseFort(p, level); break;
    case 7: electricBarrel(p, level, pivotIn(p.width(), p.height(), type)); break;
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

engine::Value layoutEntry(int type)
{
    const FortLayout layout = layoutOf(type);
    // Positions are whole points: the file keeps them as integers.
    engine::ValueMap entry{{"id", type}, {"gunX", int(layout.gun.x)}, {"gunY", int(layout.gun.y)}};
    if (layout.onBase) {
        entry["baseX"] = int(layout.base.x);
        entry["baseY"] = int(layout.base.y);
        entry["gunAnchorX"] = layout.gunAnchor.x;
        entry["gunAnchorY"] = layout.gunAnchor.y;
    }
    return entry;
}

/// One entry per type in type order: the game finds a type's entry by its place in the array.
std::string fortLayoutPlist()
{
    engine::ValueVector entries;
    for (int type = 1; type <= fortTypes; ++type)
        entries.push_back(layoutEntry(type));
    return engine::writePlist(engine::ValueMap{{"fort", std::move(entries)}});
}

} // namespace

void drawFortIcon(Paint& p, int type, int level)
{
    BarrelSize size = barrelSize(type, level);
    const FortLayout layout = layoutOf(type);
    const bool hasBase = layout.onBase;
    const double extent = hasBase ? cell + 12.0 : std::max<double>(cell, size.height);
    const double k = std::min(p.width(), p.height()) / (extent + 6);
    p.save();
    p.translate(p.cx() - cell * k / 2, p.cy() - extent * k / 2);
    p.scale(k, k);
    // Placed as the game places the sprites, their y-up positions turned into this y-down space.
    if (hasBase) {
        p.translate(0, extent - cell);
        p.save();
        p.translate(layout.base.x, -layout.base.y);
        base(p, type, level);
        p.restore();
        const Point pivot = pivotIn(size.width, size.height, type);
        p.translate(layout.gun.x - pivot.x, cell - layout.gun.y - pivot.y);
    } else {
        p.translate(layout.gun.x, extent - size.height - layout.gun.y);
    }
    Paint inner(p.cr(), size.width, size.height);
    barrel(inner, type, level);
    p.restore();
}

void addFortArt(Registry& r)
{
    for (int type = 1; type <= fortTypes; ++type)
        for (int level = 1; level <= 3; ++level) {
            BarrelSize size = barrelSize(type, level);
            r.frame(sheets::towers, "fort_" + id(type) + "_" + id(level) + ".png", size.width, size.height,
                    [type, level](Paint& p) { barrel(p, type, level); });
        }
    r.document("res/fort_pos.plist", fortLayoutPlist());
    for (int type = 1; type <= fortTypes; ++type)
        for (int level = 1; level <= 3 && layoutOf(type).onBase; ++level)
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
