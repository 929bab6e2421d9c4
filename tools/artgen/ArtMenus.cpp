// The screens a player passes on the way into a battle and back: the loading screen, the campaign
// map of the main menu, level selection and the result windows. The names here are ours (the layouts
// in assets/layouts ask for them); the loading screen's pictures are files because it shows them
// before any sheet is in memory.

#include "Registry.h"

#include <array>
#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;

std::string id(int n)
{
    return std::to_string(n);
}

const Color paper = rgb(0xf4ecd8);
const Color ink = rgb(0x3a2a1a);
const Color grass = rgb(0x6f8f45);
const Color darkGrass = rgb(0x4f6a33);
const Color road = rgb(0xc9a86a);
const Color water = rgb(0x4f86a8);

/// Marker centres on the campaign map, scenes 1 .. 10, in layout points (y up): the menu places its
/// markers there, so the road of the map runs through the same points.
constexpr std::array<Point, 10> kMarkers = {{{280, 337}, {150, 458}, {355, 528}, {570, 625}, {361, 711},
                                             {487, 820}, {490, 975}, {359, 922}, {204, 781}, {218, 972}}};
// The height of the layout, needed to turn its upward y into the downward y of the pictures. It
// equals the height of main/mainbg.jpg; if the two differed, the pads would slide away from the
// markers.
constexpr double kDesignHeight = 1136;

/// The pad a marker stands on: the marker's picture reaches 65 points below its centre.
constexpr double kPadDrop = 58;

Point padOf(Point marker)
{
    // Flips y and then moves down to the foot of the marker. The first scene's marker at (280,
    // 337) gives 1136 - 337 + 58 = 857, so its pad is painted at (280, 857).
    return {marker.x, kDesignHeight - marker.y + kPadDrop};
}

void caption(Paint& p, const std::string& text, Color color)
{
    // Size and edge come from the frame's height: a 50 unit frame gives lettering of 31 and an
    // edge of about 2.8. Below a height of 27 the edge stays at 1.5. The proportions differ
    // slightly from those of the HUD's own `caption`.
    p.text(text, p.cx(), p.cy(), p.height() * 0.62, color, p.width() - 10.0, true, std::max(1.5, p.height() / 18.0));
}

/// A long pill button with its caption baked in (the package ships no font for layout titles).
void pillButton(Paint& p, const std::string& text, Color color)
{
    // The panel is inset by 2 on each side and its radius is half of what remains, so the ends are
    // full semicircles: an 80 unit button has a panel 76 high with a radius of 38.
    p.panel(2, 2, p.width() - 4.0, p.height() - 4.0, (p.height() - 4.0) / 2, color);
    p.text(text, p.cx(), p.cy(), p.height() * 0.46, palette::white, p.width() - 30.0, true, 2);
}

/// A round icon button: a coloured disc with a symbol.
void iconButton(Paint& p, Color color, const std::function<void(Paint&)>& symbol)
{
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 3, color.shade(0.55), 2.5);
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 9, color, 1);
    // The highlight sits above the middle and goes on before the symbol, so it lights the disc
    // without washing out the icon.
    p.flatEllipse(p.cx(), p.cy() - p.height() * 0.18, p.width() * 0.28, p.height() * 0.12, palette::white.withAlpha(0.22));
    symbol(p);
}

void gear(Paint& p, double cx, double cy, double r)
{
    // The eight teeth are one box turned in steps of 45 degrees. Each turn starts from the saved
    // transform, or the angles would add up.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(cx, cy);
        p.rotate(i * 45.0);
        p.box(-r * 0.22, -r * 1.15, r * 0.44, r * 0.5, 2, palette::white, 1.2);
        p.restore();
    }
    // The hub covers the inner ends of the teeth. For a radius of 20 they reach from 13 to 23 and
    // the hub goes out to 17, so no gap shows between them.
    p.circle(cx, cy, r * 0.85, palette::white, 1.5);
    p.circle(cx, cy, r * 0.35, palette::steel, 1.2);
}

void cup(Paint& p, double cx, double cy, double s)
{
    // One closed outline, from the rim down the right side to the foot and back up the left, with
    // x mirrored around `cx`. The handles are centred on the two ends of the rim, so a change to
    // the 22 here has to be made there too.
    p.polygon({{cx - 22 * s, cy - 20 * s}, {cx + 22 * s, cy - 20 * s}, {cx + 14 * s, cy + 6 * s}, {cx + 4 * s, cy + 12 * s},
               {cx + 4 * s, cy + 20 * s}, {cx + 14 * s, cy + 24 * s}, {cx - 14 * s, cy + 24 * s}, {cx - 4 * s, cy + 20 * s},
               {cx - 4 * s, cy + 12 * s}, {cx - 14 * s, cy + 6 * s}},
              palette::gold, 1.8);
    p.ring(cx - 22 * s, cy - 10 * s, 8 * s, 3 * s, palette::gold);
    p.ring(cx + 22 * s, cy - 10 * s, 8 * s, 3 * s, palette::gold);
    p.star(cx, cy - 8 * s, 8 * s, 3.5 * s, palette::white);
}

void wheel(Paint& p, double cx, double cy, double r)
{
    const Color slices[] = {palette::red, palette::gold, palette::uiBlue, palette::green};
    for (int i = 0; i < 8; ++i) {
        // Subtracting a quarter turn puts the first slice's edge at the top, under the pointer.
        // Eight slices of 45 degrees close the circle, and four colours used twice never put the
        // same one side by side.
        double a0 = i * pi / 4 - pi / 2, a1 = a0 + pi / 4;
        // The extra point halfway along the outer edge pushes it out to 1.02 of the radius. A
        // straight edge would fall back to about 0.92 there and leave a gap inside the ring.
        p.flat({{cx, cy},
                {cx + std::cos(a0) * r, cy + std::sin(a0) * r},
                {cx + std::cos((a0 + a1) / 2) * r * 1.02, cy + std::sin((a0 + a1) / 2) * r * 1.02},
                {cx + std::cos(a1) * r, cy + std::sin(a1) * r}},
               slices[i % 4]);
    }
    p.ring(cx, cy, r, 3, palette::outline);
    p.circle(cx, cy, r * 0.22, palette::white, 1.5);
    p.polygon({{cx - 7, cy - r - 8}, {cx + 7, cy - r - 8}, {cx, cy - r + 8}}, palette::white, 1.5);
}

/// A patch of trees, seeded so the forest stays where it is.
void forest(Paint& p, double cx, double cy, int trees, std::uint32_t seed)
{
    Random rnd(seed);
    for (int i = 0; i < trees; ++i) {
        // Position and size are drawn first and the shade later, in a fixed order from one
        // generator. An added draw would move all the trees after it. Trees can stand up to 60
        // units sideways and 35 up or down from the centre, before their own radius is added.
        double x = cx + rnd.range(-60, 60), y = cy + rnd.range(-35, 35), r = rnd.range(11, 17);
        p.shadowEllipse(x + 4, y + r * 0.8, r, r * 0.45, 0.25);
        p.circle(x, y, r, darkGrass.shade(rnd.range(0.85, 1.2)), 1.2);
    }
}

void hills(Paint& p, std::uint32_t seed)
{
    Random rnd(seed);
    // Every third patch, starting with the first, is dark: 9 of the 26. The low alpha lets
    // overlapping patches blend into soft ground.
    for (int i = 0; i < 26; ++i)
        p.blot(rnd.range(0, 640), rnd.range(0, 1136), rnd.range(50, 130), rnd.range(35, 90),
               (i % 3 ? grass.shade(1.15) : darkGrass).withAlpha(0.35));
}

/// The campaign: fields, a river, forests and a road linking the ten scenes in order, each scene a
/// small fortified camp that the markers stand on.
void campaignMap(Paint& p)
{
    // The layers go from the ground up: fields, river, forests, road, pads, and the darkening
    // last. The road is drawn after the river and so crosses it, and the pads cover the road where
    // it passes through them.
    p.box(0, 0, 640, 1136, 0, grass, 0);
    hills(p, 7);
    // The same curve is drawn twice, 46 wide and darker, then 34 wide, which leaves a bank of 6
    // units on each side. Both need identical points. The ends lie at -20 and 660, outside the
    // picture.
    p.curve({{-20, 180}, {120, 230}, {260, 170}, {420, 230}, {660, 200}}, 46, water.shade(0.8));
    p.curve({{-20, 180}, {120, 230}, {260, 170}, {420, 230}, {660, 200}}, 34, water);
    forest(p, 90, 640, 9, 3);
    forest(p, 560, 430, 8, 5);
    forest(p, 90, 300, 7, 9);
    forest(p, 560, 1000, 6, 11);
    forest(p, 360, 1040, 5, 13);
    // The road comes in from y = 1160, below the bottom edge, passes (300, 1034) and then visits
    // the pads in the order of `kMarkers`. Reordering that array would reroute the road.
    std::vector<Point> route = {{320, 1160}, padOf({300, 160})};
    for (Point marker : kMarkers)
        route.push_back(padOf(marker));
    p.curve(route, 30, road.shade(0.7));
    p.curve(route, 22, road);
    for (Point marker : kMarkers) {
        Point c = padOf(marker);
        p.shadowEllipse(c.x + 4, c.y + 6, 46, 20, 0.3);
        p.ellipse(c.x, c.y, 44, 22, palette::sand.shade(0.9), 1.5);
    }
    // A soft vignette keeps the buttons at the edges readable.
    cairo_pattern_t* g = cairo_pattern_create_radial(320, 568, 320, 320, 568, 760);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.45);
    cairo_rectangle(p.cr(), 0, 0, 640, 1136);
    cairo_set_source(p.cr(), g);
    cairo_fill(p.cr());
    cairo_pattern_destroy(g);
}

/// Dusk over the fortress wall: the first picture a player sees.
void loadingBackground(Paint& p)
{
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 1136);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.12, 0.16, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.78, 0.45, 0.28);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.30, 0.22, 0.16);
    cairo_rectangle(p.cr(), 0, 0, 640, 1136);
    cairo_set_source(p.cr(), sky);
    cairo_fill(p.cr());
    cairo_pattern_destroy(sky);
    p.glow(320, 640, 260, palette::fire, 0.5);
    // A fixed seed gives the stars. They keep to the upper 380 units, above the ridge, whose
    // highest point is at 620.
    Random rnd(21);
    for (int i = 0; i < 40; ++i)
        p.flatEllipse(rnd.range(0, 640), rnd.range(0, 380), 1.5, 1.5, palette::white.withAlpha(rnd.range(0.3, 0.9)));
    p.flat({{0, 720}, {120, 650}, {230, 700}, {360, 620}, {480, 690}, {640, 640}, {640, 1136}, {0, 1136}}, rgb(0x3a3028));
    // The wall with its towers and battlements.
    const double wallTop = 760;
    p.box(-10, wallTop, 660, 250, 0, palette::stone.shade(0.8), 2);
    // Battlements 40 wide repeat every 64, leaving gaps of 24. They reach from 734 to 764,
    // overlapping the wall by 4 so that they join it.
    for (int x = 0; x < 640; x += 64)
        p.box(x + 6, wallTop - 26, 40, 30, 2, palette::stone.shade(0.85), 1.5);
    for (double x : {90.0, 550.0}) {
        p.box(x - 55, wallTop - 120, 110, 380, 4, palette::stone.shade(0.7), 2);
        // Three blocks 24 wide start at -50, -12 and +26 from the tower's middle, so they span -50
        // to 50 evenly on a tower that is 110 wide.
        for (int k = 0; k < 3; ++k)
            p.box(x - 50 + k * 38, wallTop - 150, 24, 32, 2, palette::stone.shade(0.75), 1.5);
        p.box(x - 12, wallTop - 80, 24, 40, 10, rgb(0x201810), 1);
        p.line({x, wallTop - 150}, {x, wallTop - 230}, 3, palette::outline);
        p.polygon({{x, wallTop - 230}, {x + 50, wallTop - 215}, {x, wallTop - 200}}, palette::red, 1.5);
    }
    // Four courses of upright joints, each 50 high, from 800 down to 1000. Odd courses start 32
    // further right, half a block, as in real masonry. The casts are required: a braced list does
    // not accept an `int` variable where a `double` is expected.
    for (int row = 0; row < 4; ++row)
        for (int x = (row % 2) * 32; x < 640; x += 64)
            p.line({double(x), wallTop + 40 + row * 50}, {double(x), wallTop + 90 + row * 50}, 1.5,
                   palette::stone.shade(0.6));
    p.box(-10, 1000, 660, 140, 0, rgb(0x4a3a2a), 0);
}

void title(Paint& p)
{
    p.panel(10, 40, 540, 150, 40, palette::uiPanel);
    p.text("IRONHOLD", 280, 112, 96, palette::gold, 500, true, 4);
    p.text("HOLD THE WALL", 280, 28, 30, palette::white, 400, true, 2);
}

/// One moment of the flame above the current scene's marker and the title; the frames loop.
void flame(Paint& p, int index, int count)
{
    // `index` counts from 1, as in the file names, so the first frame is at 0 and the sixth of six
    // at 5/6. The next step would be 1, which looks like the first frame again.
    double t = double(index - 1) / count;
    // The height flickers twice per loop and the sideways sway below runs once. Both are whole
    // periods, so the loop closes without a jump. Over six frames the factor goes 0.85, 0.98, 0.72
    // and then the same three again.
    double flicker = 0.85 + 0.15 * std::sin(t * 2 * pi * 2);
    p.glow(p.cx(), p.height() - 16, 22, palette::fire, 0.55);
    // The negative height makes the flame rise from its base, 8 units above the bottom edge. At
    // full size in a 72 unit frame it reaches from 64 up to 6, so the top is not cut off.
    p.flame(p.cx() + 2 * std::sin(t * 2 * pi), p.height() - 8, 26 * flicker, -(p.height() - 14) * flicker,
            t);
}

void lock(Paint& p)
{
    // The whole ring is drawn first and the body then covers its lower part, which leaves the arch
    // of the shackle.
    p.ring(p.cx(), p.cy() - 6, 12, 5, palette::steel);
    p.box(p.cx() - 17, p.cy() - 2, 34, 26, 5, palette::darkSteel, 2);
    p.circle(p.cx(), p.cy() + 10, 4, rgb(0x202020), 0);
}

void grade(Paint& p, const std::string& letter, Color color)
{
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 4, color.shade(0.5), 3);
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 12, color, 1);
    p.text(letter, p.cx(), p.cy(), p.height() * 0.62, palette::white, 0, true, 3);
}

void addLoadingArt(Registry& r)
{
    r.file("UI/Loading/loading_bg.jpg", 640, 1136, loadingBackground);
    r.file("UI/Loading/title.png", 560, 200, title);
    r.file("UI/Loading/start.png", 320, 110, [](Paint& p) { pillButton(p, "START", palette::green); });
    r.file("UI/Loading/loading.png", 320, 50, [](Paint& p) { caption(p, "LOADING...", paper); });
    // The 6 passed to `flame` is the length of the loop and has to match the loop limit, or the
    // animation would jump when it starts again.
    for (int i = 1; i <= 6; ++i)
        r.file("UI/Loading/fire_" + id(i) + ".png", 48, 72, [i](Paint& p) { flame(p, i, 6); });
}

void addMainMenuArt(Registry& r)
{
    r.file("main/mainbg.jpg", 640, 1136, campaignMap);
    const std::string& menu = sheets::menu;
    // The icons are placed by absolute coordinates for a 96 unit button, whose middle is 48. The
    // cup and the wheel sit at 50, slightly lower, and the wheel's pointer rises 8 units above its
    // rim.
    r.frame(menu, "btn_achieve.png", 96, 96, [](Paint& p) { iconButton(p, palette::rust, [](Paint& q) { cup(q, 48, 50, 1); }); });
    r.frame(menu, "btn_settings.png", 96, 96, [](Paint& p) { iconButton(p, palette::uiBlue, [](Paint& q) { gear(q, 48, 48, 20); }); });
    r.frame(menu, "btn_lucky.png", 96, 96, [](Paint& p) { iconButton(p, palette::uiPanel, [](Paint& q) { wheel(q, 48, 50, 28); }); });
    r.frame(menu, "counter_bg.png", 60, 56, [](Paint& p) { p.panel(1, 1, 58, 54, 24, rgb(0x2a2620, 0.85)); });
    const std::string& bar = sheets::menuBar;
    r.frame(bar, "bar_bg.png", 80, 80, [](Paint& p) { p.panel(1, 1, 78, 78, 18, palette::uiPanel); });
    r.frame(bar, "btn_back.png", 76, 76, [](Paint& p) {
        p.panel(2, 2, 72, 72, 20, palette::rust);
        p.polygon({{16, 38}, {38, 18}, {38, 29}, {60, 29}, {60, 47}, {38, 47}, {38, 58}}, palette::white, 1.8);
    });
    r.frame(bar, "btn_upgrade.png", 76, 76, [](Paint& p) {
        p.panel(2, 2, 72, 72, 20, palette::green);
        p.polygon({{38, 12}, {62, 38}, {48, 38}, {48, 62}, {28, 62}, {28, 38}, {14, 38}}, palette::gold, 1.8);
    });
}

void addSelectionArt(Registry& r)
{
    const std::string& win = sheets::windows;
    const std::string& texts = sheets::texts;
    // The lighter field ends at 96 while the panel goes on to 122, which leaves a plain strip
    // along the bottom of the button.
    r.frame(win, "stage_btn.png", 96, 124, [](Paint& p) {
        p.panel(2, 2, 92, 120, 22, palette::khaki);
        p.box(12, 12, 72, 84, 16, palette::sand.withAlpha(0.5), 0);
    });
    r.frame(win, "stage_lock.png", 48, 56, lock);
    r.frame(win, "star_slot.png", 36, 36, [](Paint& p) { p.star(18, 19, 15, 6.5, rgb(0x2a2620, 0.55)); });
    r.frame(win, "bar_track.png", 60, 30, [](Paint& p) { p.panel(1, 1, 58, 28, 13, rgb(0x2a2620)); });
    r.frame(win, "bar_fill.png", 400, 20, [](Paint& p) {
        p.box(0, 0, 400, 20, 9, palette::gold, 0);
        p.box(4, 2, 392, 7, 4, palette::white.withAlpha(0.35), 0);
    });
    r.frame(win, "btn_green.png", 220, 80, [](Paint& p) { pillButton(p, "UPGRADE", palette::green); });
    r.frame(win, "btn_menu.png", 220, 80, [](Paint& p) { pillButton(p, "MAP", palette::uiBlue); });
    r.frame(win, "btn_ok.png", 220, 80, [](Paint& p) { pillButton(p, "OK", palette::green); });
    r.frame(win, "btn_next.png", 220, 80, [](Paint& p) { pillButton(p, "NEXT", palette::green); });
    r.frame(win, "btn_again.png", 220, 80, [](Paint& p) { pillButton(p, "AGAIN", palette::uiBlue); });
    r.frame(win, "big_star.png", 96, 96, [](Paint& p) {
        p.glow(48, 50, 46, palette::gold, 0.4);
        p.star(48, 51, 42, 18, palette::gold);
    });
    // The same centre and radii as in big_star.png, so a star laid over its slot covers it
    // exactly. Change both together.
    r.frame(win, "big_star_slot.png", 96, 96, [](Paint& p) { p.star(48, 51, 42, 18, rgb(0x2a2620, 0.6)); });
    r.frame(win, "big_coin.png", 96, 96, [](Paint& p) {
        p.glow(48, 48, 46, palette::gold, 0.35);
        p.coin(48, 48, 34);
    });
    r.frame(win, "grade_S.png", 120, 120, [](Paint& p) { grade(p, "S", palette::gold.shade(0.9)); });
    r.frame(win, "grade_A.png", 120, 120, [](Paint& p) { grade(p, "A", palette::uiBlue); });
    r.frame(win, "grade_B.png", 120, 120, [](Paint& p) { grade(p, "B", palette::steel); });
    r.frame(win, "row_bg.png", 60, 56, [](Paint& p) { p.panel(1, 1, 58, 54, 14, rgb(0x2a2620, 0.55)); });

    // These captions are pictures, so a new wording means generating the sheet again. The
    // lettering takes its size from the frame's height, and the frame's width less 10 is passed
    // along with it: txt_percent.png, 30 wide, passes 20.
    r.frame(texts, "txt_scene.png", 200, 52, [](Paint& p) { caption(p, "SCENE", palette::white); });
    r.frame(texts, "txt_stars.png", 200, 40, [](Paint& p) { caption(p, "STARS", palette::gold); });
    r.frame(texts, "txt_reward.png", 300, 52, [](Paint& p) { caption(p, "REWARD", palette::white); });
    r.frame(texts, "txt_victory.png", 300, 56, [](Paint& p) { caption(p, "VICTORY!", palette::white); });
    r.frame(texts, "txt_good.png", 260, 44, [](Paint& p) { caption(p, "WELL DONE", palette::gold); });
    r.frame(texts, "txt_great.png", 260, 44, [](Paint& p) { caption(p, "GREAT DEFENCE", palette::gold); });
    r.frame(texts, "txt_perfect.png", 260, 44, [](Paint& p) { caption(p, "FLAWLESS!", palette::gold); });
    r.frame(texts, "txt_hp.png", 180, 40, [](Paint& p) { caption(p, "WALL HP", paper); });
    r.frame(texts, "txt_kills.png", 180, 40, [](Paint& p) { caption(p, "KILLS", paper); });
    r.frame(texts, "txt_gold.png", 180, 40, [](Paint& p) { caption(p, "GOLD", paper); });
    r.frame(texts, "txt_percent.png", 30, 40, [](Paint& p) { caption(p, "%", paper); });
    r.frame(texts, "txt_defeat.png", 300, 64, [](Paint& p) { caption(p, "DEFEAT", palette::red.shade(1.2)); });
    r.frame(texts, "txt_retry.png", 420, 40, [](Paint& p) { caption(p, "TAP TO TRY AGAIN", paper); });
}

} // namespace

void addMenuArt(Registry& r)
{
    addLoadingArt(r);
    addMainMenuArt(r);
    addSelectionArt(r);
    // Scene numbers, stars, percentages and gold in the menus and results.
    r.bitmapFont({"num/menu_num.fnt", "0123456789/%+", 44, palette::white});
}

} // namespace artgen
