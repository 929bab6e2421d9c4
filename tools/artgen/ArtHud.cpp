// The battle HUD: waves, buttons, bars, the fort panel, skills, props, warnings and the guide.

#include "Registry.h"

#include <cmath>
#include <string>
#include <tuple>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;

// Internal to this source file, as is everything in the unnamed namespace: ArtMenus.cpp has its
// own `id`, `pi` and `caption`, so a change to one of them here leaves the menus as they are.
std::string id(int n)
{
    return std::to_string(n);
}

/// A round button with a symbol; `off` greys it for the disabled look.
void roundButton(Paint& p, Color color, bool off, const std::function<void(Paint&)>& symbol)
{
    // Only the disc and its rim take the grey here. The symbol brings its own colours, so it is
    // dimmed further down by the veil.
    Color c = off ? rgb(0x7a7a7a) : color;
    // The rim is a darker disc that the main one, 4 units smaller in radius, leaves uncovered. On
    // an 80 unit button the radii are 38 and 34.
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 2, c.shade(0.6), 2);
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 6, c, 1);
    symbol(p);
    // The veil must come after the symbol, because it has to darken the symbol too. It has the
    // radius of the inner disc, so the rim stays clear of it.
    if (off)
        p.flatEllipse(p.cx(), p.cy(), p.width() / 2.0 - 6, p.height() / 2.0 - 6, rgb(0x202020, 0.45));
}

void caption(Paint& p, const std::string& text, Color color)
{
    // Everything follows the frame: changing a caption's size in `addHudArt` rescales its
    // lettering. The last argument grows with the height but stops at 1.5 for small frames: 80 /
    // 16 = 5 for "SUPER COMBO", 34 / 16 = 2.125 for "NEXT WAVE", and below a height of 24 the 1.5
    // takes over.
    p.text(text, p.cx(), p.cy(), p.height() * 0.7, color, p.width() - 6.0, true, std::max(1.5, p.height() / 16.0));
}

void bar(Paint& p, Color color)
{
    // A corner radius of half the height turns the ends into semicircles. For the 248 by 16 wall
    // bar that is a radius of 8.
    p.box(0, 0, p.width(), p.height(), p.height() / 2.0, color, 0);
    // The light strip is translucent and goes on last, so the same code gives a sheen to a bar of
    // whatever colour is passed in.
    p.box(2, 1, p.width() - 4.0, p.height() * 0.35, p.height() / 4.0, palette::white.withAlpha(0.3), 0);
}

/// The mark on a skill button: 1 the bomb, 2 the freeze, 3 the barrage.
void skillSymbol(Paint& p, int skill)
{
    // The shapes are laid out for an 80 unit button and multiplied by `s`, which is 1 at that
    // size. A 40 unit frame would give 0.5 and the same picture at half size.
    const double cx = p.cx(), cy = p.cy(), s = p.width() / 80.0;
    if (skill == 3) {
        // The three shells stand 14 units apart, at -14, 0 and +14 from the centre. Each pass
        // saves and restores the transform; without that the second shell would be placed relative
        // to the first one's moved, turned and scaled axes.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(cx - 14 * s + i * 14 * s, cy + 4 * s);
            p.rotate(180);
            p.scale(s * 1.3, s * 1.3);
            p.box(-3.5, -12, 7, 24, 3, rgb(0xe0dcd0), 1.2);
            p.restore();
        }
    } else if (skill == 2) {
        // Three full strokes through the centre, at 0, 60 and 120 degrees, give the six arms of a
        // snowflake. Going on to 180 degrees would just repeat the first stroke.
        for (int i = 0; i < 3; ++i) {
            double a = i * pi / 3;
            p.line({cx - std::cos(a) * 22 * s, cy - std::sin(a) * 22 * s},
                   {cx + std::cos(a) * 22 * s, cy + std::sin(a) * 22 * s}, 4 * s, palette::white);
        }
    } else {
        // This branch takes every number other than 2 and 3, so a fourth skill would get the bomb
        // until it has a case of its own.
        p.ellipse(cx, cy + 2 * s, 12 * s, 20 * s, palette::darkSteel, 1.5);
        p.circle(cx, cy + 2 * s, 6 * s, palette::gold, 1);
    }
}

void waveIcon(Paint& p, Color color, bool boss, double glowAlpha)
{
    // The glow goes down before the disc so that it shows only around it. A `glowAlpha` of 0 means
    // no glow at all, which is what the plain icons pass.
    if (glowAlpha > 0)
        p.glow(p.cx(), p.cy(), p.width() / 2.0, color, glowAlpha);
    // The 6 unit margin is fixed while the radius follows the frame: a 40 unit icon has a disc of
    // radius 14, a 56 unit flash icon one of 22. The flash versions are therefore larger as well
    // as glowing.
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 6, color, 1.5);
    if (boss)
        p.star(p.cx(), p.cy(), p.width() / 4.0, p.width() / 10.0, palette::gold);
}

/// Snowflakes drifting down over a cold haze, looped while the enemies are frozen.
void freezeFrame(Paint& p, int i, int count)
{
    // The generator starts from the same seed in each frame, so each flake gets the same column,
    // starting height and size every time and only `t` moves it. The draws per flake must keep
    // their number and order: an extra one would change all the flakes after it, though still
    // alike in each frame.
    Random random(3);
    const double t = double(i) / count;
    p.blot(p.cx(), p.cy(), p.width() / 2.0, p.height() / 2.0, palette::ice.withAlpha(0.35));
    for (int k = 0; k < 24; ++k) {
        // `fmod` brings a flake that leaves the bottom back in at the top. In a 160 unit frame,
        // one that starts at 150 and has moved 20 is drawn at 10.
        double x = random.range(8, p.width() - 8.0), y = std::fmod(random.range(0, p.height()) + t * 40, p.height());
        double r = random.range(3, 6);
        p.glow(x, y, r * 1.5, palette::ice, 0.5);
        // As in the skill symbol, three strokes make six arms. Adding `t` to the angle, in
        // radians, turns the flake slightly from frame to frame.
        for (int arm = 0; arm < 3; ++arm) {
            double a = arm * pi / 3 + t;
            p.line({x - std::cos(a) * r, y - std::sin(a) * r}, {x + std::cos(a) * r, y + std::sin(a) * r}, 1.2,
                   palette::white.withAlpha(0.9));
        }
    }
}

/// The friendly officer who talks the player through the first battles.
void guideGirl(Paint& p)
{
    // Painted from back to front in fixed coordinates for a 220 by 300 picture, mirrored around x
    // = 110. The order matters: the hair lies behind the face, the fringe over the forehead, and
    // the cap with its star covers the top of the fringe.
    const Color hair = rgb(0x6a4a2a), face = rgb(0xf2c9a0), coat = palette::olive;
    p.box(44, 70, 132, 170, 50, hair, 2);
    p.box(30, 196, 160, 110, 46, coat, 2);
    p.polygon({{92, 196}, {110, 236}, {128, 196}}, palette::khaki.shade(1.1), 1.5);
    p.polygon({{104, 204}, {116, 204}, {114, 250}, {110, 258}, {106, 250}}, palette::red, 1.2);
    // The two shoulder pieces mirror each other: the left one spans 52 to 76 and the right one 144
    // to 168, both 34 to 58 units from the middle.
    for (double x : {52.0, 144.0})
        p.box(x, 204, 24, 10, 3, levelTrim(3), 1.2);
    p.box(96, 170, 28, 34, 8, face.shade(0.9), 1.5);
    p.ellipse(110, 128, 52, 58, face, 2);
    p.box(56, 64, 108, 34, 16, hair, 0);
    for (double x : {88.0, 132.0}) {
        p.ellipse(x, 130, 7, 9, rgb(0x2a2620), 0);
        p.circle(x + 2, 126, 2.5, palette::white, 0);
    }
    p.blot(76, 150, 10, 6, palette::red.withAlpha(0.35));
    p.blot(144, 150, 10, 6, palette::red.withAlpha(0.35));
    cairo_t* cr = p.cr();
    // Starting a new path drops any current point. With one left over, `cairo_arc` would first
    // draw a straight line from it to the start of the mouth.
    cairo_new_path(cr);
    // With y growing downwards, the angles from 0.2 pi to 0.8 pi cover the lower part of the
    // circle, which makes the mouth a smile. Negative angles would turn it into a frown.
    cairo_arc(cr, 110, 150, 14, 0.2 * pi, 0.8 * pi);
    cairo_set_source_rgb(cr, 0.55, 0.2, 0.15);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    p.ellipse(110, 72, 66, 26, coat.shade(0.9), 2);
    p.box(60, 74, 100, 14, 6, coat.shade(0.75), 1.5);
    p.star(110, 60, 11, 4.5, palette::gold);
}

void hand(Paint& p)
{
    const double cx = p.cx();
    // Finger, palm and cuff overlap down the frame, at 6 to 46, 34 to 74 and 70 to 84. Each later
    // shape hides the end of the one before it, so the three read as one hand pointing up.
    p.box(cx - 8, 6, 16, 40, 8, rgb(0xf2c9a0), 1.8);
    p.box(cx - 22, 34, 44, 40, 14, rgb(0xf2c9a0), 1.8);
    p.box(cx - 22, 70, 44, 14, 4, palette::uiBlue, 1.8);
}

} // namespace

// Declared outside the unnamed namespace, so other source files can link to it and show the same
// marks. It draws the symbol alone, without a button, centred in the frame and scaled from an 80
// unit layout.
void drawPropSymbol(Paint& p, int prop)
{
    const double cx = p.cx(), cy = p.cy(), s = p.width() / 80.0;
    switch (prop) {
    case 1:
        p.polygon({{cx - 16 * s, cy - 18 * s}, {cx + 16 * s, cy - 18 * s}, {cx + 16 * s, cy}, {cx, cy + 20 * s},
                   {cx - 16 * s, cy}},
                  palette::steel, 2);
        break;
    case 2: p.text("x2", cx, cy, 30 * s, palette::gold, 50 * s, true, 2); break;
    case 3:
        p.box(cx - 6 * s, cy - 18 * s, 12 * s, 36 * s, 2, palette::red, 1.5);
        p.box(cx - 18 * s, cy - 6 * s, 36 * s, 12 * s, 2, palette::red, 1.5);
        break;
    // Prop 4 is drawn here, and so is any number without a case. The notch in the lower edge, at
    // `cy + 2 * s` between corners at `cy + 8 * s`, makes the shape an arrowhead and not a plain
    // triangle.
    default:
        p.polygon({{cx, cy - 22 * s}, {cx + 22 * s, cy + 8 * s}, {cx, cy + 2 * s}, {cx - 22 * s, cy + 8 * s}},
                  palette::steel, 2);
        break;
    }
}

void addHudArt(Registry& r)
{
    const std::string& hud = sheets::battle;
    r.frame(hud, "gold.png", 32, 32, [](Paint& p) { p.coin(16, 16, 14); });
    r.frame(hud, "gold_box.png", 64, 24, [](Paint& p) { p.panel(1, 1, 62, 22, 10, rgb(0x3a3220)); });
    // Two versions of one cell marker, 1 green and 2 red. `k` is captured by value, so each
    // painter keeps its own number whenever it runs.
    for (int k = 1; k <= 2; ++k)
        r.frame(hud, "onfocus" + id(k) + ".png", 75, 75, [k](Paint& p) {
            Color c = k == 1 ? palette::green : palette::red;
            p.box(3, 3, 69, 69, 8, c.withAlpha(0.25), 0);
            cairo_set_line_width(p.cr(), 4);
            // A stroke is centred on its path, so the 4 unit line around 4 to 71 covers 2 to 73
            // and stays inside the 75 unit frame.
            cairo_rectangle(p.cr(), 4, 4, 67, 67);
            cairo_set_source_rgba(p.cr(), c.r, c.g, c.b, 0.9);
            cairo_stroke(p.cr());
        });
    // The symbols written inline here use absolute coordinates for a 64 unit frame, unlike
    // `skillSymbol` and `drawPropSymbol`. If the frame size changes, the disc follows but the
    // arrow has to be redrawn.
    r.frame(hud, "upbtn.png", 64, 64, [](Paint& p) {
        roundButton(p, palette::green, false, [](Paint& q) {
            q.polygon({{32, 14}, {50, 36}, {40, 36}, {40, 50}, {24, 50}, {24, 36}, {14, 36}}, palette::white, 1.5);
        });
    });
    r.frame(hud, "sellbtn.png", 64, 64, [](Paint& p) {
        roundButton(p, palette::gold.shade(0.8), false, [](Paint& q) { q.coin(32, 32, 16); });
    });

    r.frame(hud, "wave_track.png", 300, 46, [](Paint& p) {
        p.panel(1, 1, 298, 44, 20, rgb(0x2a2620));
        p.line({20, 23}, {280, 23}, 4, rgb(0x5a5040));
    });
    r.frame(hud, "hud_topbar.png", 640, 80, [](Paint& p) {
        // Both stops have the same colour and only the alpha falls, from 0.75 at the top edge to 0
        // at the bottom, so the bar fades into the battlefield without a visible edge.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 80);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.08, 0.07, 0.05, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.08, 0.07, 0.05, 0);
        cairo_rectangle(p.cr(), 0, 0, 640, 80);
        cairo_set_source(p.cr(), g);
        cairo_fill(p.cr());
        // `cairo_set_source` holds its own reference to the pattern, and this releases the one
        // from its creation. Without it the pattern would leak.
        cairo_pattern_destroy(g);
    });
    r.frame(hud, "hud_goldbg.png", 170, 40, [](Paint& p) { p.panel(1, 1, 168, 38, 18, rgb(0x2a2620)); });
    // The plain icons are 40 units and the flash ones 56; the extra room is for the glow and the
    // larger disc.
    r.frame(hud, "wave_coming.png", 40, 40, [](Paint& p) { waveIcon(p, palette::steel, false, 0); });
    r.frame(hud, "wave_boss.png", 40, 40, [](Paint& p) { waveIcon(p, palette::red, true, 0); });
    r.frame(hud, "wave_now_flash.png", 56, 56, [](Paint& p) { waveIcon(p, palette::gold, false, 0.8); });
    r.frame(hud, "wave_boss_flash.png", 56, 56, [](Paint& p) { waveIcon(p, palette::red, true, 0.8); });
    r.frame(hud, "wave_out.png", 40, 40, [](Paint& p) { waveIcon(p, rgb(0x5a5a5a), false, 0); });
    r.frame(hud, "wave_now.png", 40, 40, [](Paint& p) { waveIcon(p, palette::gold, false, 0); });
    r.frame(hud, "setImg.png", 64, 64, [](Paint& p) {
        roundButton(p, palette::uiBlue, false, [](Paint& q) {
            q.circle(32, 32, 14, palette::steel, 2);
            // The inner circle has the colour of the button, so it reads as a hole through the
            // grey one.
            q.circle(32, 32, 5, palette::uiBlue, 1.5);
        });
    });
    r.frame(hud, "pause_normal.png", 64, 64, [](Paint& p) {
        roundButton(p, palette::uiBlue, false, [](Paint& q) {
            q.box(20, 18, 9, 28, 2, palette::white, 1.2);
            q.box(35, 18, 9, 28, 2, palette::white, 1.2);
        });
    });
    r.frame(hud, "play_normal.png", 64, 64, [](Paint& p) {
        roundButton(p, palette::green, false,
                    [](Paint& q) { q.polygon({{24, 16}, {48, 32}, {24, 48}}, palette::white, 1.5); });
    });
    r.frame(hud, "comarrow.png", 40, 40, [](Paint& p) {
        p.polygon({{20, 38}, {38, 16}, {27, 16}, {27, 2}, {13, 2}, {13, 16}, {2, 16}}, palette::red, 2);
    });
    r.frame(hud, "nextenemy.png", 150, 34, [](Paint& p) { caption(p, "NEXT WAVE", palette::gold); });
    r.frame(hud, "lastenemy.png", 150, 34, [](Paint& p) { caption(p, "LAST WAVE", palette::red); });
    r.frame(hud, "fortbg.png", 84, 84, [](Paint& p) { p.panel(2, 2, 80, 80, 14, palette::uiPanel); });
    // Each prop has a usable button on the battle sheet and a greyed one, with "no" in its name,
    // on the skills sheet. Size and symbol are the same for both, so the picture does not shift
    // when one replaces the other.
    for (int n = 1; n <= 4; ++n) {
        r.frame(hud, "props" + id(n) + ".png", 80, 80,
                [n](Paint& p) { roundButton(p, palette::uiBlue, false, [n](Paint& q) { drawPropSymbol(q, n); }); });
        r.frame(sheets::skills, "props" + id(n) + "no.png", 80, 80,
                [n](Paint& p) { roundButton(p, palette::uiBlue, true, [n](Paint& q) { drawPropSymbol(q, n); }); });
    }
    r.frame(hud, "num_bg.png", 28, 28, [](Paint& p) { p.circle(14, 14, 12, palette::red, 2); });
    // The HUD places the bar 5 points below the frame's middle and the energy bar 25 points left of it:
    // the frames keep the room above and to the right for their marks.
    r.frame(hud, "hp_bg.png", 264, 36, [](Paint& p) {
        p.panel(0, 8, 264, 28, 12, rgb(0x2a2620));
        p.box(6, 13, 252, 18, 8, rgb(0x14110d), 0);
        p.box(8, 0, 58, 16, 6, palette::red.shade(0.8), 1.2);
        p.text("WALL", 37, 8, 12, palette::white, 54, true, 1);
    });
    r.frame(hud, "hp.png", 248, 16, [](Paint& p) { bar(p, palette::red); });
    r.frame(hud, "mp_bg.png", 250, 24, [](Paint& p) {
        p.panel(0, 0, 250, 24, 11, rgb(0x2a2620));
        // The slot runs from 3 to 197, so its middle is at 100, which is 25 left of the frame's
        // middle at 125. That matches the offset given above, and the bolt takes the space left on
        // the right. The slot is 4 units wider and 2 higher than fight/mp.png.
        p.box(3, 4, 194, 16, 7, rgb(0x14110d), 0);
        p.polygon({{226, 2}, {212, 14}, {222, 14}, {216, 23}, {234, 9}, {224, 9}}, rgb(0x3a8fd8), 1.2);
    });
    for (int n = 1; n <= 3; ++n) {
        r.frame(hud, "skill_" + id(n) + ".png", 80, 80,
                [n](Paint& p) { roundButton(p, palette::rust, false, [n](Paint& q) { skillSymbol(q, n); }); });
        r.frame(sheets::skills, "skill_" + id(n) + "no.png", 80, 80,
                [n](Paint& p) { roundButton(p, palette::rust, true, [n](Paint& q) { skillSymbol(q, n); }); });
    }
    r.frame(hud, "change_bg.png", 90, 90, [](Paint& p) {
        p.panel(2, 2, 86, 86, 40, palette::uiPanel);
        // Two arrows chasing each other round: the next gun.
        cairo_t* cr = p.cr();
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, palette::gold.r, palette::gold.g, palette::gold.b);
        // The second pass is the first turned by pi, half a circle. Each arc sweeps pi - 0.9,
        // about 128 degrees, and the 0.9 radians left over make room for its arrowhead before the
        // other arc begins.
        for (int half = 0; half < 2; ++half) {
            const double start = half * pi + 0.35;
            cairo_new_path(cr);
            cairo_arc(cr, 45, 45, 24, start, start + pi - 0.9);
            cairo_stroke(cr);
            const double end = start + pi - 0.9;
            const Point tip{45 + std::cos(end) * 24, 45 + std::sin(end) * 24};
            // `dir` is the tangent at the arc's end, in the direction of the sweep, and `side`
            // points outwards from the centre. For the first arrow the end angle is about 2.59,
            // the arc stops near (24.5, 57.5) and the head's point lies 10 units further on, near
            // (19.3, 49).
            const Point dir{-std::sin(end), std::cos(end)};
            const Point side{std::cos(end), std::sin(end)};
            p.polygon({{tip.x + dir.x * 10, tip.y + dir.y * 10},
                       {tip.x + side.x * 9, tip.y + side.y * 9},
                       {tip.x - side.x * 9, tip.y - side.y * 9}},
                      palette::gold, 1.2);
        }
    });
    r.frame(sheets::banners, "doublekill.png", 160, 44, [](Paint& p) { caption(p, "COMBO", palette::gold); });
    // The glow's radius of 130 fills the width, but the frame is only 40 high and cuts it off
    // above and below, which leaves a wide band of light.
    r.frame(sheets::banners, "jx.png", 260, 40, [](Paint& p) { p.glow(130, 20, 130, palette::white); });
    r.frame(sheets::banners, "bdoublekill.png", 320, 80, [](Paint& p) { caption(p, "SUPER COMBO", palette::gold); });
    r.frame(sheets::banners, "bmkill.png", 320, 80, [](Paint& p) { caption(p, "MULTI KILL", palette::fire); });
    r.frame(sheets::banners, "mkill.png", 200, 50, [](Paint& p) { caption(p, "MULTI KILL", palette::fire); });

    // Skills.
    const char* skillNames[] = {"NUKE", "FREEZE", "BARRAGE"};
    // `skillNames` is read at `n - 1`, so the loop limit and the number of names must change
    // together. A larger limit alone would read past the end of the array.
    for (int n = 1; n <= 3; ++n) {
        const Color tint = n == 1 ? rgb(0x9cff6a) : n == 2 ? palette::ice : palette::red;
        r.frame(sheets::skills, "skillbg_" + id(n) + ".png", 160, 160, [tint](Paint& p) {
            p.flatEllipse(80, 80, 72, 72, tint.withAlpha(0.15));
            p.ring(80, 80, 72, 10, tint, 0.9);
            // The cross hairs run from 20 to 140, while the ring's radius of 72 puts it at 8 and
            // 152, so they end 12 units short of it.
            p.line({80, 20}, {80, 140}, 2, tint.withAlpha(0.7));
            p.line({20, 80}, {140, 80}, 2, tint.withAlpha(0.7));
        });
        std::string name = skillNames[n - 1];
        r.frame(sheets::skills, "skilltextname" + id(n) + ".png", 240, 60,
                [name](Paint& p) { caption(p, name, palette::gold); });
    }
    r.frame(sheets::skills, "hedan.png", 40, 80, [](Paint& p) {
        p.ellipse(20, 36, 14, 30, palette::darkSteel, 2);
        p.box(6, 62, 28, 14, 3, palette::darkSteel.shade(0.8), 1.5);
        p.circle(20, 30, 7, palette::gold, 1.2);
    });
    r.frame(sheets::skills, "dankeng.png", 110, 90, [](Paint& p) {
        // The three translucent layers add up, so the crater gets darker towards the inside. The
        // smallest is moved 5 units up and left, which keeps the hole from looking like a target.
        p.flatEllipse(55, 45, 52, 42, rgb(0x3a2e22, 0.55));
        p.flatEllipse(55, 45, 34, 26, rgb(0x241c14, 0.7));
        p.flatEllipse(50, 40, 16, 10, rgb(0x120e0a, 0.6));
    });
    r.frame(sheets::skills, "skill2Effect.png", 200, 200, [](Paint& p) {
        p.glow(100, 100, 100, palette::ice, 0.6);
        p.ring(100, 100, 90, 14, palette::ice);
    });
    r.sequence(sheets::slowDown, "sd_", 6, 160, 160, freezeFrame);

    // Props.
    // The shield is centred on the bottom edge of the screen: its upper half is a dome over the wall
    // and the gun.
    r.frame(sheets::skills, "defend.png", 640, 400, [](Paint& p) {
        p.flatEllipse(320, 200, 318, 190, palette::ice.withAlpha(0.22));
        p.flatEllipse(320, 200, 250, 140, palette::ice.withAlpha(0.12));
        cairo_t* cr = p.cr();
        // Two rims, a strong one at the edge and a fainter one inside it. The second is smaller
        // both ways: its radius is 318 - (190 - 170) = 298, and the vertical scale of 170 / 318
        // brings its height to about 159.
        for (const auto& [ry, width, alpha] : {std::tuple{190.0, 6.0, 0.9}, std::tuple{170.0, 2.0, 0.5}}) {
            cairo_save(cr);
            cairo_translate(cr, 320, 200);
            cairo_scale(cr, 1, ry / 318);
            cairo_new_path(cr);
            // With y growing downwards, pi to 2 pi is the upper half of the circle. The outer rim
            // peaks at 200 - 190 = 10, just inside the frame.
            cairo_arc(cr, 0, 0, 318 - (190 - ry), pi, 2 * pi);
            // The transform is restored before the stroke. Cairo keeps the path across a restore,
            // so the curve stays an ellipse while the pen is round again; stroked under the scale,
            // the line would be thinner at the top than at the sides.
            cairo_restore(cr);
            cairo_set_line_width(cr, width);
            cairo_set_source_rgba(cr, palette::white.r, palette::white.g, palette::white.b, alpha);
            cairo_stroke(cr);
        }
    });
    r.frame(sheets::skills, "xiaofeiji.png", 70, 70, [](Paint& p) {
        // Our own small planes fly up the board: nose at the top.
        p.save();
        // The two translations make the turn happen around the middle of the frame: a point (x, y)
        // ends up at (70 - x, 70 - y), so the wing tip at (68, 38) lands on (2, 32). Turned around
        // the corner, the plane would fall outside the picture.
        p.translate(35, 35);
        p.rotate(180);
        p.translate(-35, -35);
        p.polygon({{35, 20}, {68, 38}, {68, 44}, {35, 36}, {2, 44}, {2, 38}}, palette::olive, 1.5);
        p.ellipse(35, 35, 6, 32, palette::olive.shade(1.1), 1.5);
        p.restore();
    });

    // Guide.
    r.frame(sheets::skills, "quan.png", 90, 90, [](Paint& p) { p.ring(45, 45, 40, 10, palette::white); });
    r.frame(sheets::skills, "shou.png", 64, 88, hand);
    r.frame(sheets::skills, "arraow.png", 60, 40, [](Paint& p) {
        p.polygon({{58, 20}, {34, 2}, {34, 12}, {2, 12}, {2, 28}, {34, 28}, {34, 38}}, palette::gold, 2);
    });

    // Files of the battle screen.
    r.file("fight/movegunbg1.png", 320, 320, [](Paint& p) {
        p.flatEllipse(160, 160, 158, 158, palette::green.withAlpha(0.22));
        p.ring(160, 160, 158, 8, palette::green);
    });
    r.file("fight/movegunbg2.png", 320, 320, [](Paint& p) {
        p.flatEllipse(160, 160, 158, 158, palette::red.withAlpha(0.22));
        p.ring(160, 160, 158, 8, palette::red);
    });
    r.file("fight/mp.png", 190, 14, [](Paint& p) { bar(p, rgb(0x3a8fd8)); });
    r.file("fight/warningbg.png", 640, 200, [](Paint& p) {
        p.flat({{0, 20}, {640, 20}, {640, 180}, {0, 180}}, rgb(0x2a0a08, 0.75));
        // A 4 unit line centred on 22 covers 20 to 24, flush with the band's upper edge, and the
        // one at 178 does the same below. The outer 20 units stay transparent.
        p.line({0, 22}, {640, 22}, 4, palette::red);
        p.line({0, 178}, {640, 178}, 4, palette::red);
    });
    r.file("fight/bosslev.png", 200, 60, [](Paint& p) { caption(p, "BOSS", palette::red); });
    for (int scene = 1; scene <= 10; ++scene) {
        r.file("fight/bossname" + id(scene) + ".png", 320, 60,
               [scene](Paint& p) { caption(p, "IRON WARLORD " + id(scene), palette::gold); });
        r.file("fight/bosslev" + id(scene) + ".png", 200, 50,
               [scene](Paint& p) { caption(p, "LEVEL " + id(scene), palette::white); });
    }
    r.file("fight/danger.png", 64, 32, [](Paint& p) {
        p.box(0, 0, 64, 32, 0, palette::gold, 0);
        // Each stripe is 12 wide, leans 12 to the right over the full height and repeats every 24,
        // so dark and gold are equally broad. Stripe 1 runs from 24 to 36 at the bottom to 36 to
        // 48 at the top. Parts beyond the frame are cut off.
        for (int i = -1; i < 4; ++i)
            p.flat({{i * 24.0, 32}, {i * 24.0 + 12, 0}, {i * 24.0 + 24, 0}, {i * 24.0 + 12, 32}}, rgb(0x202020));
    });
    r.file("fight/dangerword.png", 300, 70, [](Paint& p) { caption(p, "WARNING", palette::red); });
    r.file("fight/hpwarning.png", 640, 1136, [](Paint& p) {
        // Cairo extends a gradient's first stop inwards by default, so everything within 300 of
        // the centre stays clear. The corners are about 652 away, 0.88 of the way to the outer
        // circle, and reach an alpha of about 0.53; the full 0.6 lies outside the screen.
        cairo_pattern_t* g = cairo_pattern_create_radial(320, 568, 300, 320, 568, 700);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0, 0, 0.6);
        cairo_rectangle(p.cr(), 0, 0, 640, 1136);
        cairo_set_source(p.cr(), g);
        cairo_fill(p.cr());
        cairo_pattern_destroy(g);
    });
    r.file("fight/maskcir.png", 120, 120, [](Paint& p) { p.ring(60, 60, 56, 8, palette::gold); });
    r.file("main/attacktag.png", 60, 70, [](Paint& p) {
        p.polygon({{30, 68}, {56, 30}, {40, 30}, {40, 2}, {20, 2}, {20, 30}, {4, 30}}, palette::gold, 2);
    });
    r.file("main/pointPass.png", 70, 70, [](Paint& p) {
        p.circle(35, 35, 30, palette::rust, 2);
        p.star(35, 35, 20, 8, palette::gold);
    });
    r.file("NewbieGuide/talk_girl.png", 220, 300, guideGirl);
    r.file("NewbieGuide/talk_back.png", 80, 190, [](Paint& p) { p.panel(1, 1, 78, 188, 16, rgb(0xf4ecd8)); });
    // Two lines each, as the bubble is narrow.
    const char* orders[][3] = {{"1-1-1", "Tap stage 1 to fight", "your first battle"},
                               {"1-1-2", "Drag left and right", "to aim the gun"},
                               {"1-1-3", "Shoot the falling crate:", "it holds power"},
                               {"1-1-4", "Drag the fort onto", "the marked cell"},
                               {"1-2-2", "Tap the air strike", "to bomb the enemy"}};
    // Each row holds the file name and the two lines of text. The lines sit at 26 and 64, 19 above
    // and below the middle of the 90 unit picture, so a third one would need a new layout.
    for (const auto& order : orders) {
        std::string first = order[1];
        std::string second = order[2];
        // The `std::string` around the folder is needed, as C++ cannot add two C strings. The
        // painter captures copies of both lines, so it does not depend on the loop's locals.
        r.file(std::string("NewbieGuide/") + order[0] + ".png", 340, 90, [first, second](Paint& p) {
            p.text(first, 170, 26, 28, rgb(0x3a2a1a), 330, true, 0);
            p.text(second, 170, 64, 28, rgb(0x3a2a1a), 330, true, 0);
        });
    }
}

} // namespace artgen
