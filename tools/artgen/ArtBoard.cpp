// The battlefield: backgrounds, cells, the wall and its fences, the gun base, obstacles and covers.

#include "Registry.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;
// Side of a grid cell in points. Rocks and trees are centred by it, but crates, barrels, sandbags
// and others use fixed coordinates laid out for 75, so a new value here would not rescale them.
constexpr int cell = 75;

// The colours one background is mixed from: `ground` fills it, `patch` makes the blotches and
// grass, `path` the track and the pebbles.
struct SceneLook {
    Color ground;
    Color patch;
    Color path;
};

/// One calm ground per scene: meadow, steppe, desert, snow, marsh, autumn, rock, dusk, ash, town.
SceneLook sceneLook(int scene)
{
    static const SceneLook looks[] = {
        {rgb(0x7fa65a), rgb(0x6a9149), rgb(0xa88b5e)}, {rgb(0xa3a560), rgb(0x8c9150), rgb(0xb59a68)},
        {rgb(0xd6bf86), rgb(0xc4a86e), rgb(0xb08f5e)}, {rgb(0xe4ecef), rgb(0xc9d6dc), rgb(0xa9a49a)},
        {rgb(0x6f8a5a), rgb(0x58744c), rgb(0x7d6a4a)}, {rgb(0xb09150), rgb(0x9c7a3e), rgb(0x8c6a44)},
        {rgb(0x9a958a), rgb(0x85806f), rgb(0xb0a27e)}, {rgb(0x5f7a6a), rgb(0x4f6a5c), rgb(0x7a6f5a)},
        {rgb(0x7a6c62), rgb(0x625650), rgb(0x9a5a3a)}, {rgb(0x8e9488), rgb(0x7a8076), rgb(0x6a6a66)},
    };
    // Scenes count from 1 and start over after ten: scene 11 gives (11 - 1) % 10 = 0, the first
    // look again. The scene must be at least 1, since 0 would give index -1.
    return looks[(scene - 1) % 10];
}

// Paints from back to front: ground, blotches, track, grass, pebbles. The order matters because
// later layers cover earlier ones.
void background(Paint& p, int scene)
{
    SceneLook look = sceneLook(scene);
    // Reaches 4 points past the picture on each side, so the edge of the box falls outside it.
    p.box(-4, -4, p.width() + 8, p.height() + 8, 0, look.ground, 0);
    // The scene number alone sets the seed. One generator feeds the loops in turn, so a draw added
    // to one of them changes what the later ones get.
    Random random(std::uint32_t(scene) * 7919u);
    for (int i = 0; i < 120; ++i) {
        double r = random.range(30, 90);
        p.blot(random.range(0, p.width()), random.range(0, p.height()), r, r * random.range(0.5, 0.9),
               look.patch.withAlpha(0.55));
    }
    // A worn track down the middle, where the columns come from.
    std::vector<Point> track;
    // Thirteen points from the top edge to the bottom one: at height 1216, i = 0 gives y 0 and i =
    // 12 gives 1216. The sine sways up to 60 points to either side, and adding the scene to its
    // angle bends each track differently.
    for (int i = 0; i <= 12; ++i)
        track.push_back({p.cx() + std::sin(i * 0.9 + scene) * 60, i * p.height() / 12.0});
    // Three see-through strokes along the same points, wide to narrow. Only the inner 70 points
    // get all three, so the track is strongest in the middle and fades outwards.
    p.curve(track, 150, look.path.withAlpha(0.25));
    p.curve(track, 110, look.path.withAlpha(0.3));
    p.curve(track, 70, look.path.withAlpha(0.25));
    for (int i = 0; i < 90; ++i) {
        double x = random.range(0, p.width()), y = random.range(0, p.height());
        // Three blades of a tuft, spreading upwards: the feet are 3 points apart and the tips 5,
        // so the left blade runs from x - 3 to x - 5.
        for (int k = -1; k <= 1; ++k)
            p.line({x + k * 3, y}, {x + k * 5, y - 7}, 1.5, look.patch.shade(0.75).withAlpha(0.6));
    }
    for (int i = 0; i < 40; ++i) {
        double x = random.range(0, p.width()), y = random.range(0, p.height()), r = random.range(2, 5);
        p.ellipse(x, y, r, r * 0.8, look.path.shade(0.9), 0.8);
    }
}

void gridCell(Paint& p, bool light)
{
    // Cells only tint the ground, so the background stays readable.
    p.box(1, 1, cell - 2, cell - 2, 6, palette::white.withAlpha(light ? 0.16 : 0.08), 0);
    p.line({4, 4}, {cell - 4.0, 4}, 1, palette::white.withAlpha(0.3));
}

void wall(Paint& p)
{
    double w = p.width(), h = p.height();
    p.shadowBox(0, h * 0.55, w, h * 0.45, 4, 0.3);
    p.box(0, 6, w, h - 14, 4, palette::stone, 2);
    // The middle course starts 20 points, half a stone, further right, which staggers the joints.
    // At height 60 a course takes (60 - 20) / 3 = 13.3 points, of which the stone fills 11.3.
    for (int row = 0; row < 3; ++row)
        for (double x = (row % 2) * 20.0; x < w; x += 40)
            p.box(x + 1, 9 + row * (h - 20) / 3.0, 38, (h - 20) / 3.0 - 2, 2, palette::stone.shade(0.9 + 0.05 * row), 1);
}

// Each kind builds on the one before: 1 has rails and posts, 2 adds slanted strokes along the top,
// 3 sets its posts closer and adds plates.
void fence(Paint& p, int kind)
{
    double w = p.width(), h = p.height();
    Color post = kind == 1 ? rgb(0x8b6b42) : kind == 2 ? palette::steel : palette::darkSteel;
    double spacing = kind == 3 ? 30 : 40;
    p.line({0, h * 0.35}, {w, h * 0.35}, kind == 1 ? 3 : 4, post.shade(0.8));
    p.line({0, h * 0.65}, {w, h * 0.65}, kind == 1 ? 3 : 4, post.shade(0.8));
    for (double x = spacing / 2; x < w; x += spacing)
        p.box(x - 4, 2, 8, h - 4, 2, post, 1.2);
    if (kind >= 2)
        for (double x = 0; x < w; x += 10)
            p.line({x, h * 0.2}, {x + 10, h * 0.05}, 1.2, palette::darkSteel);
    // The plates fall midway between posts, in every second gap: with posts at 15, 45, 75 and 105
    // they stand at 30 and 90.
    if (kind == 3)
        for (double x = spacing; x < w; x += spacing * 2)
            p.box(x - 7, h * 0.2, 14, h * 0.6, 3, levelTrim(3), 1.2);
}

// The sizes are measured inwards from half the width, which also serves as the middle in y, so the
// picture has to be square. At 130 points the plates have radii 57, 43 and 31, and the bolts sit
// at 50, on the rim between the outer two.
void gunBase(Paint& p)
{
    double c = p.cx();
    p.shadowEllipse(c + 4, c + 6, c - 6, c - 8);
    p.circle(c, c, c - 8, palette::stone, 2);
    p.circle(c, c, c - 22, palette::darkSteel, 2);
    for (int i = 0; i < 8; ++i) {
        double a = i * pi / 4;
        p.circle(c + std::cos(a) * (c - 15), c + std::sin(a) * (c - 15), 3, palette::steel, 1);
    }
    p.circle(c, c, c - 34, palette::steel, 1.5);
}

// The corners go round in even steps of angle and only their distance is random, so the outline
// cannot cross itself. At most 30 points from the centre at 37.5, it stays inside the cell.
void rock(Paint& p, Random& random, Color color)
{
    std::vector<Point> points;
    int n = 7;
    for (int i = 0; i < n; ++i) {
        double a = 2 * pi * i / n, r = random.range(20, 30);
        points.push_back({cell / 2.0 + std::cos(a) * r, cell / 2.0 + std::sin(a) * r * 0.85});
    }
    p.shadowEllipse(cell / 2.0 + 4, cell / 2.0 + 6, 30, 24);
    p.polygon(points, color, 2);
    p.flatEllipse(cell / 2.0 - 8, cell / 2.0 - 8, 8, 5, palette::white.withAlpha(0.25));
}

// Five crowns on a ring of 12, each turned by up to 0.5 radians out of a step of 1.26, so they
// vary but keep their order. The last, lighter circle closes the middle.
void tree(Paint& p, Random& random, Color leaves)
{
    p.shadowEllipse(cell / 2.0 + 6, cell / 2.0 + 8, 30, 26);
    for (int i = 0; i < 5; ++i) {
        double a = 2 * pi * i / 5 + random.range(0, 0.5);
        p.circle(cell / 2.0 + std::cos(a) * 12, cell / 2.0 + std::sin(a) * 12, 16, leaves, 1.5);
    }
    p.circle(cell / 2.0, cell / 2.0, 15, leaves.shade(1.1), 1.5);
}

// The crates are 36 points wide but only 16 apart, so each covers part of the one before, and
// every second one sits 14 lower.
void crate(Paint& p, Color wood, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = 10 + i * 16, y = 12 + (i % 2) * 14;
        p.shadowBox(x + 4, y + 4, 36, 36, 3);
        p.box(x, y, 36, 36, 3, wood, 2);
        p.line({x + 4, y + 4}, {x + 32, y + 32}, 2, wood.shade(0.7));
        p.line({x + 32, y + 4}, {x + 4, y + 32}, 2, wood.shade(0.7));
    }
}

// i % 2 picks the column and i / 2 the row: the fourth barrel, i = 3, lands at (52, 52).
void barrels(Paint& p, Color color, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = 22 + (i % 2) * 30, y = 24 + (i / 2) * 28;
        p.shadowEllipse(x + 3, y + 4, 14, 14);
        p.circle(x, y, 13, color, 2);
        p.circle(x, y, 8, color.shade(0.85), 1);
    }
}

void sandbags(Paint& p, int rows)
{
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < 4; ++i) {
            double x = 6 + i * 16 + (row % 2) * 6, y = 18 + row * 14;
            p.shadowEllipse(x + 9, y + 10, 10, 7, 0.25);
            p.ellipse(x + 8, y + 7, 9, 7, palette::khaki, 1.5);
        }
}

// Two walls meet in the top left corner. The rubble starts at x 24 and y 28, clear of them, as
// they end at 20 and 22.
void ruin(Paint& p, Random& random)
{
    p.shadowBox(10, 14, 60, 56, 2);
    p.box(6, 8, 60, 14, 1, palette::stone.shade(0.9), 2);
    p.box(6, 8, 14, 56, 1, palette::stone.shade(0.9), 2);
    for (int i = 0; i < 6; ++i)
        p.box(random.range(24, 58), random.range(28, 60), random.range(5, 10), random.range(4, 8), 1,
              palette::stone.shade(0.8), 1);
}

void hedgehog(Paint& p, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = 22 + (i % 2) * 30, y = 24 + (i / 2) * 26;
        p.line({x - 12, y - 12}, {x + 12, y + 12}, 5, palette::darkSteel);
        p.line({x + 12, y - 12}, {x - 12, y + 12}, 5, palette::darkSteel);
        p.line({x, y - 14}, {x, y + 14}, 5, palette::steel);
    }
}

// Only the end of the gun is random, so wrecks of different kinds differ in where it points.
void wreck(Paint& p, Random& random)
{
    p.flatEllipse(38, 40, 30, 24, rgb(0x2e2a26, 0.45));
    p.box(16, 18, 42, 40, 6, palette::rust, 2);
    p.box(26, 26, 22, 22, 4, palette::rust.shade(0.8), 1.5);
    p.line({37, 28}, {random.range(55, 68), random.range(4, 12)}, 5, palette::darkSteel);
    p.glow(30, 50, 8, palette::fire, 0.35);
}

/// The 31 obstacle kinds a cell may hold, each its own picture.
void obstacle(Paint& p, int n)
{
    Random random(std::uint32_t(n) * 101u);
    const Color rocks[] = {palette::stone, rgb(0x8a8478), rgb(0xb3a98f), rgb(0x7b7f86), rgb(0xa08a6a)};
    const Color leaves[] = {rgb(0x4f7f3a), rgb(0x3f6e35), rgb(0x6a8c3a), rgb(0x8a7a3a), rgb(0x5a8a5a)};
    // The branches rely on their order, as each tests only its upper bound. The subtractions turn
    // n into an index or a count: 8 takes leaves[2], 16 stacks three crates and 19 sets four
    // barrels. The first array index needs n to be at least 1.
    if (n <= 5)
        rock(p, random, rocks[n - 1]);
    else if (n <= 10)
        tree(p, random, leaves[n - 6]);
    else if (n <= 13)
        rock(p, random, leaves[n - 11].shade(1.1));
    else if (n <= 16)
        crate(p, n == 16 ? rgb(0x6b7b3a) : rgb(0xa97c48), n - 13);
    else if (n <= 19)
        barrels(p, n == 17 ? palette::enemyRed : n == 18 ? palette::olive : palette::steel, n - 15);
    else if (n <= 22)
        sandbags(p, n - 19);
    else if (n <= 25)
        ruin(p, random);
    else if (n <= 28)
        hedgehog(p, n - 24);
    else
        wreck(p, random);
}

void cover(Paint& p, int kind)
{
    if (kind == 1) {
        Random random(77);
        for (int i = 0; i < 7; ++i)
            p.circle(random.range(16, 59), random.range(16, 59), random.range(14, 20), rgb(0x4f7f3a, 0.85), 1);
    } else if (kind == 2) {
        p.box(2, 2, cell - 4, cell - 4, 6, rgb(0x6b7b3a, 0.7), 1.5);
        // Each line runs from the top edge to the left one. The last, i = 8, goes from (74, 2) to
        // (2, 74), so the weave fills only the upper left half.
        for (int i = 0; i < 9; ++i)
            p.line({2.0 + i * 9, 2}, {2, 2.0 + i * 9}, 1, palette::outline.withAlpha(0.5));
        for (int i = 0; i < 6; ++i)
            p.flatEllipse(12.0 + (i % 3) * 24, 20.0 + (i / 3) * 32, 9, 6, rgb(0x8a7a3a, 0.8));
    } else {
        p.box(0, 6, cell, cell - 12, 2, rgb(0x8b6b42, 0.9), 2);
        for (double y = 12; y < cell - 6; y += 10)
            p.line({2, y}, {cell - 2.0, y}, 1.2, rgb(0x5a4228));
    }
}

} // namespace

// The lambdas capture their loop counters by value, so a picture may be drawn after its loop has
// ended. The loop bounds match the drawing code: ten looks, 31 obstacle kinds, three fences and
// three covers.
void addBoardArt(Registry& r)
{
    for (int scene = 1; scene <= 10; ++scene)
        r.file("main/choosebg" + std::to_string(scene) + ".jpg", 640, 1216,
               [scene](Paint& p) { background(p, scene); });
    r.frame(sheets::battle, "grid_0.png", cell, cell, [](Paint& p) { gridCell(p, false); });
    r.frame(sheets::battle, "grid_1.png", cell, cell, [](Paint& p) { gridCell(p, true); });
    r.frame(sheets::battle, "wall.png", 640, 60, wall);
    for (int kind = 1; kind <= 3; ++kind)
        r.frame(sheets::battle, "fence" + std::to_string(kind) + ".png", 600, 34, [kind](Paint& p) { fence(p, kind); });
    r.file("res/gun_base.png", 130, 130, gunBase);
    for (int n = 1; n <= 31; ++n)
        r.file("res/block_" + std::to_string(n) + ".png", cell, cell, [n](Paint& p) { obstacle(p, n); });
    for (int kind = 1; kind <= 3; ++kind)
        r.file("res/cover_" + std::to_string(kind) + ".png", cell, cell, [kind](Paint& p) { cover(p, kind); });
}

} // namespace artgen
