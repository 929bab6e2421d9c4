// Enemies: walkers, vehicles and aircraft drawn facing down, their frame sets by facing, shadows,
// muzzle flashes, deaths, rotors, the bosses and their shots.

#include "Registry.h"

#include "EnemyTypes.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;
// Length of a walk cycle. The drawing code counts steps from 1, and the still pictures and shadows
// use step 1.
constexpr int walkFrames = 4;

// Enemies wear field grey with red marks, so they never read as the player's olive.
const Color uniform = rgb(0x6f7c8a);
const Color hull = rgb(0x7b8490);
const Color mark = rgb(0xc0392b);

std::string id(int n)
{
    return std::to_string(n);
}

// Swing of a cycle, from -1 to 1. With four steps it gives 0, 1, 0, -1, so step 1 is the neutral
// stance, and a fifth step would equal the first, which closes the loop.
double wave(int step, int count)
{
    return std::sin(2 * pi * (step - 1) / count);
}

const Color skin = rgb(0xe8b890);

/// A toy soldier seen from above, walking down; his gun (or both guns) ends at tipY, where the
/// game puts the muzzle flash.
void soldier(Paint& p, double cx, double cy, double s, int step, bool heavy, double tipY)
{
    // The feet take this with opposite signs: at scale 1.3, step 2 moves one foot 5.2 points down
    // and the other 5.2 up.
    double swing = wave(step, walkFrames) * 4 * s;
    p.ellipse(cx - 5 * s, cy + 3 * s + swing, 3.5 * s, 5.5 * s, uniform.shade(0.6), 1.2);
    p.ellipse(cx + 5 * s, cy + 3 * s - swing, 3.5 * s, 5.5 * s, uniform.shade(0.6), 1.2);
    p.box(cx - 7 * s, cy - 12 * s, 14 * s, 9 * s, 2.5 * s, rgb(0x5a6470), 1.2);
    p.ellipse(cx, cy - 1 * s, 12 * s, 7.5 * s, uniform, 1.5);
    if (heavy) {
        // The height of each gun is tipY minus its own top edge, so it ends exactly at tipY at any
        // scale. The flashes in addEnemyArt rely on that and on the 13.5 * s offset.
        for (double side : {-1.0, 1.0}) {
            double x = cx + side * 13.5 * s;
            p.box(x - 2.5 * s, cy - 5 * s, 5 * s, tipY - cy + 5 * s, 1.5, palette::darkSteel, 1.2);
            p.circle(x, cy + 2 * s, 3 * s, skin, 1);
        }
    } else {
        // Stock and barrel start at different heights but both end at tipY. The 3.5 * s offset to
        // the right is repeated where the firing frames are made.
        double x = cx + 3.5 * s;
        p.box(x - 1.6 * s, cy - 3 * s, 3.2 * s, tipY - cy + 3 * s, 1, rgb(0x5a3a22), 1);
        p.box(x - 1.2 * s, cy + 6 * s, 2.4 * s, tipY - cy - 6 * s, 1, palette::darkSteel, 0.8);
        p.circle(x, cy + 4 * s, 2.6 * s, skin, 1);
        p.circle(x - 2 * s, cy + 9 * s, 2.4 * s, skin, 1);
    }
    p.box(cx - 12 * s, cy - 3 * s, 4 * s, 3.5 * s, 1, mark, 0.8);
    p.circle(cx, cy - 1 * s, 6.5 * s, rgb(0x5f6b58), 1.5);
    p.circle(cx - 1.5 * s, cy - 2.5 * s, 2.5 * s, rgb(0x7f8b78), 0);
}

void tank(Paint& p, double cx, double cy, double w, double l, int barrels, int step, Color color)
{
    // Runs through 0, 0.25, 0.5 and 0.75 for steps 1 to 4, a quarter of the tread's cycle at a
    // time.
    double phase = (step - 1) / double(walkFrames);
    p.tread(cx - w / 2, cy - l / 2, w * 0.24, l, phase);
    p.tread(cx + w / 2 - w * 0.24, cy - l / 2, w * 0.24, l, phase);
    p.box(cx - w * 0.36, cy - l * 0.44, w * 0.72, l * 0.88, 5, color, 1.8);
    double tr = w * 0.26;
    for (int i = 0; i < barrels; ++i) {
        // A single barrel sits in the middle and two sit evenly beside it: at width 60 the turret
        // radius is 15.6 and the offsets are -4.68 and 4.68. The formula is centred for no more
        // than two.
        double off = barrels == 1 ? 0 : (i - 0.5) * tr * 0.6;
        p.barrel(cx + off, cy, cy + l * 0.62, std::max(3.5, w * 0.09), color.shade(0.8));
    }
    // Drawn after the barrels, so the turret hides their rear ends.
    p.circle(cx, cy - l * 0.04, tr, color.shade(1.05), 1.8);
    p.circle(cx - tr * 0.35, cy - l * 0.1, tr * 0.28, color.shade(0.85), 1);
    p.star(cx + tr * 0.2, cy - l * 0.3, 5, 2.2, mark);
}

void wheeled(Paint& p, double cx, double cy, double w, double l, int axles, bool turret, int step)
{
    double bounce = wave(step, walkFrames) * 0.6;
    for (int a = 0; a < axles; ++a) {
        // Spreads the axles evenly from -0.32 to 0.32 of the length: three axles on a length of 60
        // sit at -19.2, 0 and 19.2. The max keeps a single axle from dividing by zero.
        double y = cy - l * 0.32 + a * (l * 0.64) / std::max(1, axles - 1);
        p.wheel(cx - w / 2, y + bounce, 7, 13);
        p.wheel(cx + w / 2, y + bounce, 7, 13);
    }
    // Covers the inner part of the wheels drawn before it, leaving their outer sides in view.
    p.box(cx - w / 2 + 2, cy - l / 2, w - 4, l, 7, hull, 1.8);
    if (turret) {
        p.barrel(cx, cy, cy + l * 0.6, 4, hull.shade(0.8));
        p.circle(cx, cy - 2, w * 0.26, hull.shade(1.05), 1.5);
    } else {
        // An open jeep: hood in front, windscreen, two crew, a gunner behind and the spare wheel.
        p.box(cx - w / 2 + 4, cy + l * 0.14, w - 8, l * 0.32, 4, hull.shade(1.1), 1.2);
        for (double x : {cx - 4, cx, cx + 4})
            p.line({x, cy + l * 0.3}, {x, cy + l * 0.42}, 1, hull.shade(0.7));
        p.box(cx - w / 2 + 3, cy + l * 0.08, w - 6, 4, 1.5, rgb(0xaed6e8), 1);
        p.circle(cx - w * 0.2, cy - l * 0.02, 4.5, uniform.shade(0.8), 1.2);
        p.circle(cx + w * 0.2, cy - l * 0.02, 4.5, uniform.shade(0.8), 1.2);
        p.barrel(cx, cy - l * 0.22, cy + l * 0.12, 2.6, palette::darkSteel);
        p.circle(cx, cy - l * 0.24, 5, uniform.shade(0.8), 1.2);
        p.circle(cx, cy - l / 2 + 2, 5, rgb(0x2e2e2b), 1.2);
    }
    if (turret)
        p.box(cx - 3, cy - l / 2 + 4, 6, 6, 1, mark, 0.8);
}

void moto(Paint& p, double cx, double cy, int step)
{
    // Half of this is added below and taken off above, so the wheels move apart and together by
    // half a point each while the frame stays still.
    double bounce = wave(step, walkFrames);
    p.wheel(cx, cy + 19 + bounce * 0.5, 7, 14);
    p.wheel(cx, cy - 19 - bounce * 0.5, 7, 14);
    p.box(cx - 6, cy - 16, 12, 30, 5, mark, 1.5);
    p.line({cx - 10, cy + 10}, {cx + 10, cy + 10}, 2.5, palette::darkSteel);
    p.ellipse(cx, cy - 2, 9, 7, uniform, 1.4);
    p.circle(cx, cy - 1, 5, uniform.shade(0.8), 1.2);
}

/// Wing-tip lights that blink through the frames, so flying units are alive while they hover.
void navLights(Paint& p, Point left, Point right, int step)
{
    // On odd steps the left light has 1.0 and the right 1.35 - 1.0 = 0.35; on even steps they
    // swap, so one of the two is bright in each frame.
    const double on = step % 2 ? 1.0 : 0.35;
    p.glow(left.x, left.y, 5, palette::red, on);
    p.glow(right.x, right.y, 5, palette::green, 1.35 - on);
}

// Kinds 2 and 3 get a stub wing with two guns, and the kind also picks the colour. The rotor is
// not part of this picture; addEnemyArt registers it as a frame of its own.
void copter(Paint& p, double cx, double cy, double s, int kind, int step)
{
    Color body = kind == 3 ? hull.shade(0.85) : kind == 2 ? rgb(0x6f8a7a) : hull;
    p.box(cx - 4 * s, cy - 44 * s, 8 * s, 40 * s, 3 * s, body.shade(0.9), 1.5);
    p.box(cx - 12 * s, cy - 46 * s, 24 * s, 5 * s, 2, body.shade(0.8), 1.2);
    p.line({cx - 16 * s, cy - 10 * s}, {cx - 16 * s, cy + 22 * s}, 2.5 * s, palette::darkSteel);
    p.line({cx + 16 * s, cy - 10 * s}, {cx + 16 * s, cy + 22 * s}, 2.5 * s, palette::darkSteel);
    if (kind >= 2) {
        p.box(cx - 26 * s, cy - 2 * s, 52 * s, 7 * s, 2, body.shade(0.85), 1.2);
        p.barrel(cx - 24 * s, cy, cy + 14 * s, 3.5 * s, palette::darkSteel);
        p.barrel(cx + 24 * s, cy, cy + 14 * s, 3.5 * s, palette::darkSteel);
    }
    // Comes after tail, skids and wing, so the cabin hides where they join.
    p.ellipse(cx, cy + 4 * s, 14 * s, 24 * s, body, 1.8);
    p.ellipse(cx, cy + 16 * s, 8 * s, 8 * s, rgb(0xaed6e8), 1.2);
    p.star(cx, cy - 8 * s, 5 * s, 2.2 * s, mark);
    navLights(p, {cx - 12 * s, cy - 46 * s}, {cx + 12 * s, cy - 46 * s}, step);
}

void plane(Paint& p, double cx, double cy, double span, double length, int engines, Color color, int step)
{
    p.polygon({{cx, cy - length * 0.28}, {cx + span / 2, cy + length * 0.02}, {cx + span / 2, cy + length * 0.12},
               {cx, cy + length * 0.02}, {cx - span / 2, cy + length * 0.12}, {cx - span / 2, cy + length * 0.02}},
              color, 1.8);
    p.polygon({{cx, cy - length * 0.48}, {cx + span * 0.2, cy - length * 0.42}, {cx + span * 0.2, cy - length * 0.36},
               {cx - span * 0.2, cy - length * 0.36}, {cx - span * 0.2, cy - length * 0.42}},
              color.shade(0.9), 1.5);
    for (int i = 0; i < engines; ++i) {
        // Centres the engines on the fuselage: four on a span of 150 are 150 / 4.5 = 33.3 apart,
        // at -50, -16.7, 16.7 and 50.
        double ex = (i - (engines - 1) / 2.0) * span / (engines + 0.5);
        // With an odd number of engines above one, the middle one would lie under the fuselage and
        // is left out. A lone engine is exempt from the test.
        if (engines > 1 && std::fabs(ex) < span * 0.05)
            continue;
        p.ellipse(cx + ex, cy + length * 0.06, span * 0.04, length * 0.1, color.shade(0.8), 1.2);
    }
    p.ellipse(cx, cy, span * 0.08, length * 0.5, color, 1.8);
    p.ellipse(cx, cy + length * 0.33, span * 0.04, length * 0.08, rgb(0xaed6e8), 1);
    p.star(cx - span * 0.3, cy + length * 0.05, span * 0.04, span * 0.018, mark);
    p.star(cx + span * 0.3, cy + length * 0.05, span * 0.04, span * 0.018, mark);
    navLights(p, {cx - span / 2, cy + length * 0.07}, {cx + span / 2, cy + length * 0.07}, step);
}

void airship(Paint& p, double cx, double cy, double s, bool armoured, int step)
{
    // Hides the file's skin tone of the same name for the rest of this function.
    Color skin = armoured ? rgb(0x8a8070) : rgb(0xa8a090);
    p.polygon({{cx, cy - 50 * s}, {cx + 22 * s, cy - 64 * s}, {cx - 22 * s, cy - 64 * s}}, skin.shade(0.85), 1.5);
    p.box(cx - 3 * s, cy - 66 * s, 6 * s, 24 * s, 2, skin.shade(0.8), 1.2);
    p.ellipse(cx, cy, 30 * s, 58 * s, skin, 2);
    for (int i = -1; i <= 1; ++i)
        p.line({cx + i * 14 * s, cy - 48 * s}, {cx + i * 14 * s, cy + 48 * s}, 1.2, skin.shade(0.75));
    p.box(cx - 9 * s, cy - 10 * s, 18 * s, 34 * s, 4, armoured ? palette::darkSteel : uniform, 1.5);
    if (armoured) {
        p.barrel(cx - 18 * s, cy, cy + 30 * s, 4 * s, palette::darkSteel);
        p.barrel(cx + 18 * s, cy, cy + 30 * s, 4 * s, palette::darkSteel);
    }
    p.star(cx, cy - 26 * s, 6 * s, 2.6 * s, mark);
    navLights(p, {cx - 30 * s, cy}, {cx + 30 * s, cy}, step);
}

void crateBody(Paint& p, double cx, double cy, double size, Color wood, Color badge)
{
    p.box(cx - size / 2, cy - size / 2, size, size, 3, wood, 2);
    p.line({cx - size / 2 + 3, cy - size / 2 + 3}, {cx + size / 2 - 3, cy + size / 2 - 3}, 2.5, wood.shade(0.7));
    p.line({cx + size / 2 - 3, cy - size / 2 + 3}, {cx - size / 2 + 3, cy + size / 2 - 3}, 2.5, wood.shade(0.7));
    p.circle(cx, cy, size * 0.2, badge, 1.5);
}

/// The body of an enemy kind facing down, at the centre of its frame; `step` animates legs, treads
/// and wheels.
void unit(Paint& p, int resId, int step)
{
    const double cx = p.cx(), cy = p.cy();
    // An id without a case draws nothing, so its frame would stay empty. The crates ignore `step`,
    // as they have no moving parts.
    switch (resId) {
    // The last argument is the y of the muzzle in the 75-point frame, not a distance from the
    // centre. The firing frames in addEnemyArt use the same 69 and 49, so the numbers have to
    // change together.
    case 1: soldier(p, cx, cy + 4, 1.3, step, false, 69); break;
    case 3: soldier(p, cx, cy - 4, 1.4, step, true, 49); break;
    case 4: moto(p, cx, cy, step); break;
    case 7: tank(p, cx, cy, 42, 50, 1, step, hull); break;
    case 8: tank(p, cx, cy, 50, 58, 1, step, rgb(0x6f7868)); break;
    case 9: tank(p, cx, cy, 60, 66, 2, step, rgb(0x5f6670)); break;
    case 10: wheeled(p, cx, cy, 34, 52, 2, false, step); break;
    case 11: wheeled(p, cx, cy, 40, 60, 3, true, step); break;
    case 12: copter(p, cx, cy, 1.2, 1, step); break;
    case 13: copter(p, cx, cy, 1.35, 2, step); break;
    case 14: copter(p, cx, cy, 1.5, 3, step); break;
    case 15: plane(p, cx, cy, 80, 70, 1, rgb(0x8c96a0), step); break;
    case 16: plane(p, cx, cy, 150, 120, 4, rgb(0x7f8a78), step); break;
    case 18: airship(p, cx, cy, 1.0, false, step); break;
    case 19: airship(p, cx, cy, 1.15, true, step); break;
    case 38: crateBody(p, cx, cy, 40, rgb(0xa97c48), palette::gold); break;
    case 43: crateBody(p, cx, cy, 44, rgb(0x8a4a3a), palette::fire); break;
    case 44: crateBody(p, cx, cy, 44, rgb(0x4a7a4a), palette::white); break;
    default: break;
    }
}

// How an enemy is registered: `frameSets` asks for four facings of the walk cycle on a sheet of
// its own, `shadow` for a silhouette with the suffix _yz.
struct Kind {
    int resId;
    int width;
    int height;
    bool frameSets;
    bool shadow;
};

// Ground units fill one 75-point cell; copters leave room for their rotor at (60, 70).
const Kind kinds[] = {
    {1, 75, 75, true, true},     {3, 75, 75, true, true},     {4, 75, 75, true, true},
    {7, 75, 75, true, true},     {8, 75, 75, true, true},     {9, 75, 75, true, true},
    {10, 75, 75, true, true},    {11, 75, 75, true, true},    {12, 120, 140, true, true},
    {13, 120, 140, true, true},  {14, 120, 140, true, true},  {15, 100, 100, true, true},
    {16, 170, 150, false, true}, {18, 150, 150, true, true},  {19, 160, 160, true, true},
    {38, 60, 60, false, false},
};

// Gives null for an id that is not in the table, such as 43 or 44, so callers have to test the
// result.
const Kind* kindOf(int resId)
{
    for (const Kind& k : kinds)
        if (k.resId == resId)
            return &k;
    return nullptr;
}

/// Facing by frame-set letter: the picture facing down turned clockwise on screen.
double facingDegrees(char letter)
{
    // The pictures are drawn facing down, so 'd' needs no turn and shares the default.
    switch (letter) {
    case 'u': return 180;
    case 'r': return 270;
    case 'l': return 90;
    default: return 0;
    }
}

void turned(Paint& p, double degrees, const Draw& draw)
{
    p.save();
    // Moves the origin to the centre, turns, and moves it back. Without the two shifts the picture
    // would turn about the origin and swing out of its frame. The save and restore around them
    // keep the turn from reaching whatever is drawn next.
    p.translate(p.cx(), p.cy());
    p.rotate(degrees);
    p.translate(-p.cx(), -p.cy());
    draw(p);
    p.restore();
}

void muzzleFlash(Paint& p)
{
    // Anchored at its top centre on the gun: the flash grows downwards from the muzzle.
    p.glow(p.cx(), p.height() * 0.35, p.width() * 0.6, palette::fire);
    p.flame(p.cx(), 0, p.width() * 0.7, p.height(), 1);
}

void deadSoldier(Paint& p, int facing, double s)
{
    // Facing 1 up, 2 right, 3 down, 4 left: he falls backwards, away from his way.
    static const double degrees[] = {180, 270, 0, 90};
    // The facing has to be 1 to 4, as it indexes the table directly. The angles are those of
    // facingDegrees for the letters u, r, d and l in that order.
    turned(p, degrees[facing - 1], [s](Paint& q) {
        double cx = q.cx(), cy = q.cy();
        q.flatEllipse(cx, cy - 6 * s, 14 * s, 18 * s, rgb(0x5a4a3a, 0.3));
        q.ellipse(cx - 5 * s, cy - 14 * s, 3.5 * s, 6 * s, uniform.shade(0.7), 1.2);
        q.ellipse(cx + 5 * s, cy - 14 * s, 3.5 * s, 6 * s, uniform.shade(0.7), 1.2);
        q.ellipse(cx, cy - 2 * s, 10 * s, 12 * s, uniform.shade(0.9), 1.4);
        q.circle(cx, cy + 12 * s, 5.5 * s, rgb(0xe0b890), 1.2);
        q.circle(cx + 12 * s, cy + 16 * s, 6 * s, uniform.shade(0.8), 1.2);
        q.line({cx - 14 * s, cy + 2 * s}, {cx - 22 * s, cy + 18 * s}, 2.5 * s, palette::darkSteel);
    });
}

void rivetRing(Paint& p, double cx, double cy, double r, int n, Color color)
{
    for (int i = 0; i < n; ++i) {
        double a = 2 * pi * i / n;
        p.circle(cx + std::cos(a) * r, cy + std::sin(a) * r, 1.8, color, 0.6);
    }
}

/// A big top-down war machine with turrets at its part positions (centre-relative, y up).
/// A boss part: a rocket pod or a shell turret, at its place relative to the boss's centre.
struct BossPart {
    double x;
    double y;
    bool rockets;
};

// One entry per boss. `flying` chooses between the two hull drawings, and `parts` are drawn in
// list order on top of the hull.
struct Boss {
    int resId;
    int width;
    int height;
    bool flying;
    std::vector<BossPart> parts;
};

// The ids have to stay consecutive from 21, since bossBody takes the paint from resId - 21. The
// first entry is also the one drawn at half size for the enemies sheet.
const Boss bosses[] = {
    {21, 320, 340, false, {{-88, 130, true}, {88, 130, true}, {0, -54, false}}},
    {22, 440, 260, true, {{-171, 35, true}, {171, 35, true}, {0, -45, false}}},
    {23, 380, 320, false, {{-93, 118, true}, {93, 118, true}, {-142, 56, false}, {142, 56, false}, {0, -61, false}}},
    {24, 540, 300, true,
     {{-221, 101, true}, {221, 101, true}, {-120, 38, false}, {120, 38, false}, {0, -50, true}}},
    {25, 400, 440, false,
     {{0, 186, true}, {-90, 32, true}, {90, 32, true}, {-144, 178, false}, {144, 178, false}, {0, -174, false}}},
};

void turret(Paint& p, double x, double y, double r, Color color)
{
    p.circle(x, y, r * 1.3, color.shade(0.7), 2);
    rivetRing(p, x, y, r * 1.15, 10, color.shade(1.2));
    // The twin barrels reach 1.8 radii down from the centre, 43 points at radius 24, and are drawn
    // before the dome so that it covers their rear ends.
    p.barrel(x - r * 0.3, y, y + r * 1.8, r * 0.3, color.shade(0.75));
    p.barrel(x + r * 0.3, y, y + r * 1.8, r * 0.3, color.shade(0.75));
    p.circle(x, y, r, color.shade(1.05), 2);
    p.circle(x - r * 0.25, y - r * 0.3, r * 0.3, color.shade(0.85), 1.2);
}

void rocketPod(Paint& p, double x, double y, double r, Color color)
{
    p.circle(x, y, r * 1.3, color.shade(0.7), 2);
    p.box(x - r, y - r * 0.9, r * 2, r * 1.9, 6, color.shade(1.05), 2);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the side and i / 2 the row, giving two by two tubes: at radius 24 they sit
        // 10.8 points to the side and 9.6 up or down.
        double tx = x + (i % 2 ? 0.45 : -0.45) * r, ty = y + (i / 2 ? 0.4 : -0.4) * r;
        p.circle(tx, ty, r * 0.3, rgb(0x2e3238), 1.2);
        p.circle(tx, ty + r * 0.06, r * 0.14, mark, 0.8);
    }
}

void grille(Paint& p, double x, double y, double w, double h)
{
    p.box(x, y, w, h, 3, rgb(0x2e3238), 1.5);
    for (double lx = x + 4; lx < x + w - 2; lx += 5)
        p.line({lx, y + 3}, {lx, y + h - 3}, 1.5, rgb(0x5a6068));
}

void hazardStripe(Paint& p, double x, double y, double w, double h)
{
    p.box(x, y, w, h, 2, palette::gold.shade(0.9), 1.2);
    // A slant is 0.8 * h wide at any height and the next begins 1.6 * h further on, so dark and
    // gold get equal shares: 8 points each at height 10.
    for (double sx = x; sx < x + w - h; sx += h * 1.6)
        p.flat({{sx, y + h}, {sx + h * 0.8, y}, {sx + h * 1.6, y}, {sx + h * 0.8, y + h}}, rgb(0x2a2620));
}

void groundBoss(Paint& p, const Boss& b, Color color)
{
    const double w = b.width, h = b.height;
    const double tw = w * 0.13;
    // Left track and its mirror image on the right. The hull drawn next starts at 0.13 of the
    // width and so overlaps the inner 6 points of the track. The first value is 6.0 because a
    // braced list in a loop needs elements of one type.
    for (double x : {6.0, w - 6 - tw}) {
        p.tread(x, h * 0.06, tw, h * 0.88, 0);
        for (int i = 0; i < 6; ++i)
            p.circle(x + tw / 2, h * 0.12 + i * h * 0.152, tw * 0.28, rgb(0x4a4a46), 1);
    }
    p.box(w * 0.13, 8, w * 0.74, h - 16, 20, color, 2.5);
    for (int i = 0; i < 14; ++i) {
        // Starts and ends half a step inside, at 0.036 and 0.964, so the rivets are spaced evenly
        // and keep the same margin left and right.
        double t = (i + 0.5) / 14;
        p.circle(w * 0.17 + t * w * 0.66, 16, 2.5, color.shade(1.25), 0.8);
        p.circle(w * 0.17 + t * w * 0.66, h - 16, 2.5, color.shade(1.25), 0.8);
    }
    grille(p, w * 0.3, 20, w * 0.4, h * 0.08);
    p.box(w * 0.2, h * 0.18, w * 0.6, h * 0.62, 14, color.shade(1.08), 2);
    p.line({w * 0.2, h * 0.18}, {w * 0.32, h * 0.3}, 1.5, color.shade(0.7));
    p.line({w * 0.8, h * 0.18}, {w * 0.68, h * 0.3}, 1.5, color.shade(0.7));
    p.box(w * 0.32, h * 0.3, w * 0.36, h * 0.38, 10, color.shade(0.95), 1.8);
    p.circle(w * 0.42, h * 0.4, w * 0.035, color.shade(0.8), 1.2);
    p.circle(w * 0.58, h * 0.4, w * 0.035, color.shade(0.8), 1.2);
    hazardStripe(p, w * 0.18, h - 30, w * 0.64, 10);
    for (double x : {w * 0.2, w * 0.8})
        p.glow(x, h - 12, 9, rgb(0xfff2a8), 0.9);
}

void flyingBoss(Paint& p, const Boss& b, Color color)
{
    const double w = b.width, h = b.height, cx = w / 2;
    p.polygon({{cx, 6}, {w - 8, h * 0.45}, {w - 20, h * 0.64}, {cx, h * 0.52}, {20, h * 0.64}, {8, h * 0.45}}, color,
              2.5);
    // Draws one wing and then its mirror image by changing the sign of the x offsets.
    for (double side : {-1.0, 1.0}) {
        p.line({cx + side * w * 0.08, h * 0.2}, {cx + side * (w * 0.5 - 14), h * 0.5}, 1.5, color.shade(0.7));
        p.line({cx + side * w * 0.08, h * 0.32}, {cx + side * (w * 0.5 - 30), h * 0.58}, 1.5, color.shade(0.7));
        for (double t : {0.45, 0.75}) {
            // The engines follow the sweep of the wing: at 0.45 of the half span they sit at 0.282
            // of the height, at 0.75 at 0.39, further back.
            double ex = cx + side * w * 0.5 * t, ey = h * (0.12 + 0.36 * t);
            p.ellipse(ex, ey, w * 0.035, h * 0.1, color.shade(0.8), 1.5);
            p.circle(ex, ey - h * 0.09, w * 0.025, rgb(0x2e3238), 1.2);
        }
    }
    // Drawn after the wings, so the body covers the place where they meet.
    p.ellipse(cx, h * 0.48, w * 0.1, h * 0.46, color.shade(1.05), 2.5);
    p.polygon({{cx, h * 0.76}, {cx + w * 0.16, h - 6}, {cx - w * 0.16, h - 6}}, color.shade(0.9), 2);
    p.ellipse(cx, h * 0.8, w * 0.035, h * 0.07, rgb(0xaed6e8), 1.5);
    hazardStripe(p, cx - w * 0.06, h * 0.3, w * 0.12, 8);
}

void bossBody(Paint& p, const Boss& b)
{
    const double cx = b.width / 2.0, cy = b.height / 2.0;
    // Each boss its own paint, so two bosses never look alike.
    static const Color paints[] = {rgb(0x5f6670), rgb(0x6a6f5e), rgb(0x8a7a5a), rgb(0x4e5258), rgb(0x556052)};
    // Ids 21 to 25 take paints 0 to 4, one each.
    const Color color = paints[(b.resId - 21) % 5];
    if (b.flying)
        flyingBoss(p, b, color);
    else
        groundBoss(p, b, color);
    p.star(cx, cy + b.height * 0.1, 14, 6, mark);
    // The parts come last, so they lie on top of hull and star. Their y points up while the
    // picture's points down, hence the minus: in the boss 340 points high, a part at y 130 is
    // drawn at 170 - 130 = 40 from the top.
    for (const BossPart& part : b.parts) {
        if (part.rockets)
            rocketPod(p, cx + part.x, cy - part.y, 24, color);
        else
            turret(p, cx + part.x, cy - part.y, 24, color);
    }
}

// The nose is at the bottom, in keeping with the other enemies, which are drawn facing down. The
// same drawing serves as enemy_20 and as boss_bullet_20.
void rocket(Paint& p)
{
    double cx = p.cx(), h = p.height();
    p.polygon({{cx - 7, 8}, {cx - 12, 2}, {cx + 12, 2}, {cx + 7, 8}}, palette::darkSteel, 1.2);
    p.box(cx - 6, 2, 12, h - 14, 5, rgb(0xd8d4c8), 1.5);
    p.polygon({{cx - 6, h - 14}, {cx, h - 2}, {cx + 6, h - 14}}, mark, 1.5);
}

void debris(Paint& p, int kind)
{
    // The seed depends on the kind alone, so each kind has its own scatter of shards.
    Random random(std::uint32_t(kind) * 31u);
    p.flatEllipse(p.cx(), p.cy(), p.width() * 0.45, p.height() * 0.4, rgb(0x2a2420, 0.5));
    for (int i = 0; i < 7; ++i) {
        // The centres keep 15 points from the edges and a shard reaches at most 14, so none is cut
        // off by the frame.
        double x = random.range(15, p.width() - 15.0), y = random.range(15, p.height() - 15.0);
        std::vector<Point> shard;
        for (int k = 0; k < 4; ++k) {
            // The corners are a quarter turn, 1.57 radians, apart and each shifts by at most 0.4,
            // so they keep their order and the outline does not cross itself.
            double a = k * pi / 2 + random.range(-0.4, 0.4), r = random.range(6, 14);
            shard.push_back({x + std::cos(a) * r, y + std::sin(a) * r});
        }
        p.polygon(shard, i % 2 ? palette::darkSteel : palette::rust, 1.2);
    }
    // Kinds 1 and 2 carry a piece of barrel, to the right and to the left of the middle; kind 3
    // has none.
    if (kind < 3)
        p.barrel(p.cx() + (kind == 1 ? 10 : -10), p.cy(), p.cy() + 30, 6, palette::darkSteel);
    p.glow(p.cx(), p.cy(), 16, palette::fire, 0.5);
}

// Registers up to three things for a kind: the still picture, its shadow and the walk cycle in
// four facings. All of them go through `unit`, so a change to a body reaches its shadow and its
// frames as well.
void addUnitFrames(Registry& r, const Kind& k)
{
    const std::string name = "enemy_" + id(k.resId);
    // A copy for the lambdas, which then hold a plain number and not a reference to the parameter.
    const int resId = k.resId;
    r.frame(sheets::enemies, name + ".png", k.width, k.height, [resId](Paint& p) { unit(p, resId, 1); });
    if (k.shadow)
        r.frame(sheets::enemies, name + "_yz.png", k.width, k.height,
                [resId](Paint& p) { p.silhouette([resId](Paint& q) { unit(q, resId, 1); }); });
    if (!k.frameSets)
        return;
    const std::string sheet = "res/" + name + ".plist";
    for (char letter : {'u', 'r', 'd', 'l'}) {
        double degrees = facingDegrees(letter);
        // The body is drawn facing down for each letter and the finished drawing is turned, so no
        // facing needs code of its own. The step goes to `unit` before the turn, and legs and
        // treads therefore move along the way the enemy faces.
        r.sequence(sheet, name + "_" + letter + "_", walkFrames, k.width, k.height, [resId, degrees](Paint& p, int i, int) {
            turned(p, degrees, [resId, i](Paint& q) { unit(q, resId, i); });
        });
    }
}

} // namespace

void addEnemyArt(Registry& r)
{
    for (const Kind& k : kinds)
        addUnitFrames(r, k);
    // Crates 43 and 44 are not in `kinds`, so each gets a single file here, with no shadow and no
    // frame sets.
    for (int crate : {43, 44})
        r.file("res/enemy_" + id(crate) + ".png", 60, 60, [crate](Paint& p) { unit(p, crate, 1); });

    // Soldiers fire in a short loop, from their own sheets.
    for (int resId : {1, 3})
        r.sequence("res/enemy_" + id(resId) + ".plist", "enemy_" + id(resId) + "_fire_", 3, 75, 75,
                   [resId](Paint& p, int i, int) {
                       // Step 1 in each frame keeps the legs still while he fires; the glow is
                       // then drawn over the body.
                       unit(p, resId, 1);
                       double s = resId == 3 ? 1.4 : 1;
                       // Repeats the gun offsets of `soldier` at the scales `unit` uses: 13.5 *
                       // 1.4 = 18.9 to either side for the heavy one, 3.5 * 1.3 = 4.55 to the
                       // right for the rifle. The rifleman's second entry goes unused, as his loop
                       // runs once.
                       const double xs[] = {resId == 3 ? p.cx() - 13.5 * s : p.cx() + 3.5 * 1.3, p.cx() + 13.5 * s};
                       for (int g = 0; g < (resId == 3 ? 2 : 1); ++g)
                           if (i != 3)
                               p.glow(xs[g], resId == 3 ? 49 : 69, 8 - 2 * i, palette::fire);
                   });

    struct Flash {
        int resId;
        int width;
        int height;
    };
    for (Flash f : {Flash{1, 12, 20}, Flash{7, 18, 28}, Flash{8, 22, 34}, Flash{10, 14, 24}, Flash{11, 18, 28}})
        r.frame(sheets::enemies, "enemy_" + id(f.resId) + "_fire.png", f.width, f.height, muzzleFlash);

    for (int resId : {1, 3})
        for (int facing = 1; facing <= 4; ++facing) {
            // The fallen figures have scales of their own, 1 and 1.3, where `unit` draws the
            // living ones at 1.3 and 1.4.
            double s = resId == 3 ? 1.3 : 1;
            r.frame(sheets::enemies, "enemy_" + id(resId) + "_die_" + id(facing) + ".png", 75, 75,
                    [facing, s](Paint& p) { deadSoldier(p, facing, s); });
        }

    for (int resId : {12, 13, 14}) {
        // Gives 110, 124 and 138 points, growing with the copter. The rotor's radius stays 2
        // points short of the frame's edge.
        int size = 110 + (resId - 12) * 14;
        r.frame(sheets::enemies, "enemy_" + id(resId) + "_peller.png", size, size,
                [resId](Paint& p) { p.rotor(p.cx(), p.cy(), p.cx() - 2, resId == 14 ? 4 : 3, 20); });
    }

    // Achievement rows picture an enemy by its type id when it has no frame set of its own: these ids
    // are drawn as the picture the game's enemy table gives them.
    for (int enemyId : {2, 5, 6, 17}) {
        // The result of find is used at once, so these four ids have to be in the enemy table. A
        // picture id missing from `kinds` is milder: no frame is registered for it.
        const int resId = EnemyTypes::find(enemyId)->picture;
        if (const Kind* k = kindOf(resId))
            r.frame(sheets::enemies, "enemy_" + id(enemyId) + ".png", k->width, k->height,
                    [resId](Paint& p) { unit(p, resId, 1); });
    }
    r.frame(sheets::enemies, "enemy_20.png", 24, 60, rocket);
    r.frame(sheets::enemies, "enemy_21.png", 160, 170, [](Paint& p) {
        // Must come before the drawing, because bossBody works in the boss's full size: 320 x 340
        // halves to the 160 x 170 of this frame.
        p.scale(0.5, 0.5);
        bossBody(p, bosses[0]);
    });

    // The lambdas below keep references to the entries. That holds after the loop because `b`
    // refers to the constant array itself, not to a copy.
    for (const Boss& b : bosses) {
        const std::string name = "res/enemy_" + id(b.resId);
        r.file(name + ".png", b.width, b.height, [&b](Paint& p) { bossBody(p, b); });
        r.file(name + "_yz.png", b.width, b.height,
               [&b](Paint& p) { p.silhouette([&b](Paint& q) { bossBody(q, b); }, b.flying ? 0.3 : 0.4); });
    }

    r.frame(sheets::enemies, "boss_bullet_20.png", 24, 60, rocket);
    r.frame(sheets::enemies, "boss_bullet_39.png", 22, 22, [](Paint& p) {
        p.glow(11, 11, 11, palette::fire, 0.6);
        p.circle(11, 11, 6, palette::darkSteel, 1.5);
    });
    for (int kind = 1; kind <= 3; ++kind)
        r.frame(sheets::enemies, "boss_debris_" + id(kind) + ".png", 90, 90, [kind](Paint& p) { debris(p, kind); });
    r.frame(sheets::enemies, "aim.png", 64, 64, [](Paint& p) {
        // The four strokes run from 12 to 30 points from the centre, so they cross the ring and
        // leave the middle open.
        p.ring(32, 32, 24, 6, palette::red);
        p.line({32, 2}, {32, 20}, 3, palette::red);
        p.line({32, 44}, {32, 62}, 3, palette::red);
        p.line({2, 32}, {20, 32}, 3, palette::red);
        p.line({44, 32}, {62, 32}, 3, palette::red);
    });
    r.frame(sheets::enemies, "circle.png", 200, 200, [](Paint& p) { p.ring(100, 100, 92, 22, rgb(0xffe0a0)); });
    // The dark back is 52 x 9 and the red fill 48 x 5, which leaves a rim of 2 points on each side
    // when one is centred on the other.
    r.frame(sheets::enemies, "boold_bg.png", 52, 9, [](Paint& p) { p.box(0.5, 0.5, 51, 8, 3, rgb(0x2a2620), 1); });
    r.frame(sheets::enemies, "boold.png", 48, 5, [](Paint& p) { p.box(0, 0, 48, 5, 2, rgb(0xd8412f), 0); });
}

} // namespace artgen
