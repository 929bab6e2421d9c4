// The popup windows: the shared frame, ribbon and buttons, and the pieces of the start, unlock,
// fort-limit, settings, lucky-wheel and prize windows.

#include "Registry.h"

#include <array>
#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double pi = 3.14159265358979323846;

const Color frameGreen = rgb(0x33422e);
// Used for the window border and rivets, the switch knob, the wheel's rim and its hub, which keeps
// these pieces looking like one set.
const Color trim = rgb(0xc9a24a);
const Color cream = rgb(0xf4ecd8);

// Takes the letter size from the caller, so pictures of different heights can share one size. The
// edge is size / 14 but at least 1.5: 34 gives about 2.4, while sizes up to 21 stay at the
// minimum. The width handed on leaves 8 on each side.
void caption(Paint& p, const std::string& text, Color color, double size)
{
    p.text(text, p.cx(), p.cy(), size, color, p.width() - 16.0, true, std::max(1.5, size / 14));
}

/// A framed window: dark field green with a gold trim and riveted corners. Drawn at 120 x 120 and
/// stretched as a nine-slice with 40-pixel corners.
void windowFrame(Paint& p)
{
    // The shadow has to be painted first. It ends at y 118 and the panel at 114, so a strip of 4
    // shows under the window.
    p.box(2, 4, 116, 114, 26, rgb(0x000000, 0.35), 0);
    p.panel(2, 2, 116, 112, 24, frameGreen);
    p.box(9, 9, 102, 98, 18, frameGreen.shade(0.8), 0);
    cairo_t* cr = p.cr();
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, trim.r, trim.g, trim.b, 1);
    cairo_new_path(cr);
    // A stroke of 3 reaches 1.5 to each side of the path, so this rectangle's outer edge runs from
    // 9 to 111 across and 9 to 107 down, exactly the bounds of the darker field drawn before it.
    // Changing the line width alone would break that match.
    cairo_rectangle(cr, 10.5, 10.5, 99, 95);
    cairo_stroke(cr);
    // With a radius of 3.5 the rivets stay within the 40-pixel corners, for example 100.5 to 107.5
    // on the right, where the corner begins at 80. Further in they would be stretched along with
    // the sides.
    for (double x : {16.0, 104.0})
        for (double y : {16.0, 100.0})
            p.circle(x, y, 3.5, trim, 1);
}

/// The ribbon a window's title sits on.
void ribbon(Paint& p)
{
    const double w = p.width(), h = p.height();
    // The notch of the tail lies halfway between its top at 14 and its bottom at h - 4, which is
    // (h + 10) / 2, or 43 for a height of 76.
    p.polygon({{0, 14}, {40, 14}, {40, h - 4}, {0, h - 4}, {16, (h + 10) / 2}}, rgb(0x7a2a1c), 1.5);
    p.polygon({{w, 14}, {w - 40, 14}, {w - 40, h - 4}, {w, h - 4}, {w - 16, (h + 10) / 2}}, rgb(0x7a2a1c), 1.5);
    // Drawn after the tails, from x 24, so it covers their inner 16 points and they seem to come
    // out from behind it.
    p.box(24, 2, w - 48, h - 12, 6, palette::red.shade(0.9), 2);
}

// All sizes derive from the picture, so one painter serves each button size. The face ends 4 above
// the shadow, which gives the raised look. The text sits at cy - 2 because the face spans 2 to h -
// 6 and that is its middle; at cy the word would hang low.
void roundedButton(Paint& p, Color color, const std::string& text)
{
    p.box(3, 6, p.width() - 6.0, p.height() - 8.0, p.height() / 2.6, rgb(0x000000, 0.35), 0);
    p.panel(3, 2, p.width() - 6.0, p.height() - 8.0, p.height() / 2.6, color);
    p.text(text, p.cx(), p.cy() - 2, p.height() * 0.42, palette::white, p.width() - 28.0, true, 2);
}

// The cross has arms of 0.18 of the width, about 11.5 in a 64-point picture, which keeps its ends
// well inside the red disc. The shadow disc is one point larger and one lower, so it shows as a
// thin dark rim.
void closeButton(Paint& p)
{
    p.circle(p.cx(), p.cy() + 1, p.width() / 2.0 - 3, rgb(0x000000, 0.35), 0);
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 4, palette::red, 2);
    const double r = p.width() * 0.18;
    p.line({p.cx() - r, p.cy() - r}, {p.cx() + r, p.cy() + r}, 7, palette::white);
    p.line({p.cx() + r, p.cy() - r}, {p.cx() - r, p.cy() + r}, 7, palette::white);
}

/// A fort slot with a plus: one more fort on the board.
void extraSlot(Paint& p)
{
    p.panel(4, 4, p.width() - 8.0, p.height() - 8.0, 16, palette::uiPanel);
    p.box(p.cx() - 8, p.cy() - 30, 16, 60, 4, palette::gold, 1.5);
    p.box(p.cx() - 30, p.cy() - 8, 60, 16, 4, palette::gold, 1.5);
}

/// A switch's track: "OFF" under the knob's on place, "ON" under its off place, so the free side reads.
void switchTrack(Paint& p)
{
    // A radius of half the inner height rounds the ends fully. The text positions below are fixed
    // for a track 248 wide, about 53 from either end, so they must be moved if that width changes.
    p.panel(4, 6, p.width() - 8.0, p.height() - 12.0, (p.height() - 12.0) / 2, rgb(0x1e281b));
    p.text("OFF", 53, p.cy(), 24, palette::red, 90, true, 1.5);
    p.text("ON", 194, p.cy(), 24, palette::green, 90, true, 1.5);
}

// The same inset of 4 on each side as the picture's margin, again with fully rounded ends; the
// three darker lines are the grip.
void switchKnob(Paint& p)
{
    p.panel(4, 4, p.width() - 8.0, p.height() - 8.0, (p.height() - 8.0) / 2, trim);
    for (double dx : {-12.0, 0.0, 12.0})
        p.line({p.cx() + dx, p.cy() - 12}, {p.cx() + dx, p.cy() + 12}, 3, trim.shade(0.6));
}

/// Gold rays fading out from the middle: what an unlock notice shows its new item on.
void sunburst(Paint& p)
{
    const double cx = p.cx(), cy = p.cy(), r = p.width() / 2.0;
    p.glow(cx, cy, r * 0.8, palette::gold, 0.55);
    constexpr int kRays = 16;
    for (int i = 0; i < kRays; ++i) {
        // Angles run clockwise from the top, hence sine for x and minus cosine for y. Each ray
        // gets a sixteenth of the circle, 22.5 degrees, and fills 45 percent of it, about 10
        // degrees, so clear gaps remain between rays.
        const double a = i * 2 * pi / kRays, half = pi / kRays * 0.45;
        p.flat({{cx, cy}, {cx + r * std::sin(a - half), cy - r * std::cos(a - half)},
                {cx + r * std::sin(a + half), cy - r * std::cos(a + half)}},
               palette::gold.withAlpha(0.22));
    }
}

// The buttons of one window share a size, so they line up side by side. The paths under
// PopExitView hold two questions, leaving and restarting, next to a single pair of YES and NO
// buttons.
void addSettingArt(Registry& r)
{
    r.file("UI/PopSetting/switch.png", 248, 70, switchTrack);
    r.file("UI/PopSetting/knob.png", 100, 58, switchKnob);
    r.file("UI/PopSetting/btn_about.png", 200, 76, [](Paint& p) { roundedButton(p, palette::uiPanel, "ABOUT"); });
    r.file("UI/PopSetting/btn_quit.png", 200, 76, [](Paint& p) { roundedButton(p, palette::red, "QUIT"); });
    r.file("UI/PopSetting/btn_restart.png", 200, 76, [](Paint& p) { roundedButton(p, palette::green, "RESTART"); });
    r.file("UI/PopAboutView/btn_ok.png", 200, 76, [](Paint& p) { roundedButton(p, palette::green, "OK"); });
    r.file("UI/PopExitView/font.png", 440, 44,
           [](Paint& p) { caption(p, "Leave now?", rgb(0xf4ecd8), 30); });
    r.file("UI/PopExitView/font_img.png", 440, 44,
           [](Paint& p) { caption(p, "Start this battle again?", rgb(0xf4ecd8), 30); });
    r.file("UI/PopExitView/btn_yes.png", 180, 76, [](Paint& p) { roundedButton(p, palette::green, "YES"); });
    r.file("UI/PopExitView/btn_no.png", 180, 76, [](Paint& p) { roundedButton(p, palette::red, "NO"); });
}

/// The six prizes around the wheel, each at the clockwise angle from the top where the game's turn
/// (whole rounds plus 360 minus that angle) brings it under the pointer. Prizes 1 and 4 leave their
/// middle free: the game puts the offered gun and fort there.
struct Segment {
    // The prize number, which also selects the picture in segmentMark() and matches the number in
    // the title files of addAwardArt(). It isn't the position on the wheel.
    int prize;
    // The middle of the field, not its start: wheel() paints 30 degrees to either side of it.
    double degrees;
    Color color;
    // Written near the rim by wheel(); kept short because it gets at most a width of 120.
    const char* label;
};

// Listed by angle, 60 degrees apart, so that six fields of 60 close the circle without gap or
// overlap. Prize 5 at 60 degrees comes under the pointer after whole rounds plus 300. Moving or
// relabelling a field needs the matching change in the game's turn and in the award titles, or the
// wheel would show one prize and the window another.
const std::array<Segment, 6> kSegments = {{
    {6, 0, rgb(0x4f7a3a), "2 SHIELDS"},
    {5, 60, rgb(0x8a6a2a), "100,000"},
    {3, 120, rgb(0x2f5f8f), "20 STARS"},
    {1, 180, rgb(0xa0352a), "NEW GUN"},
    {2, 240, rgb(0x8a6a2a), "500,000"},
    {4, 300, rgb(0x5a3f7a), "NEW FORT"},
}};

// The shape measures 32 by 38 at scale 1, from 18 above (cx, cy) to 20 below. The edge stays 2
// thick at each scale, while the highlight grows with it.
void shield(Paint& p, double cx, double cy, double s)
{
    p.polygon({{cx - 16 * s, cy - 18 * s}, {cx + 16 * s, cy - 18 * s}, {cx + 16 * s, cy}, {cx, cy + 20 * s},
               {cx - 16 * s, cy}},
              palette::steel, 2);
    p.line({cx, cy - 12 * s}, {cx, cy + 12 * s}, 3 * s, palette::white.withAlpha(0.6));
}

// A triangle of coins with rows coins at the bottom and one fewer in each row above: 3 rows make 3
// + 2 + 1 = 6. baseY is the centre line of the bottom row, not its lower edge. Steps of 1.7 r
// across and 1.35 r up are less than a coin's width, so coins overlap, and upper rows, drawn
// later, lie in front. Zero rows draw nothing.
void coinPile(Paint& p, double cx, double baseY, int rows, double r)
{
    for (int row = 0; row < rows; ++row) {
        const int across = rows - row;
        for (int i = 0; i < across; ++i)
            p.coin(cx + (i - (across - 1) / 2.0) * r * 1.7, baseY - row * r * 1.35, r);
    }
}

/// The picture of a prize without a game-given image, centred at (0, 0) of the current transform.
void segmentMark(Paint& p, int prize)
{
    // Prizes 1 and 4 fall through to the default and draw nothing, in agreement with the check in
    // wheel().
    switch (prize) {
    case 2: coinPile(p, 0, 10, 3, 11); break;
    case 3: p.star(0, 0, 26, 11, palette::gold); break;
    case 5: coinPile(p, 0, 6, 2, 12); break;
    case 6:
        shield(p, -14, 0, 0.9);
        shield(p, 14, 2, 0.9);
        break;
    default: break;
    }
}

// Builds the path and leaves it open for the caller to fill and stroke. It adds to the current
// transform nothing of its own, so the centre is given in picture coordinates.
void wedge(cairo_t* cr, double cx, double cy, double r, double fromDeg, double toDeg)
{
    // Clockwise from the top in picture space is cairo's angle minus a quarter turn.
    cairo_new_path(cr);
    // Starting at the centre makes cairo_arc add the first straight side by itself; closing the
    // path adds the second.
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, (fromDeg - 90) * pi / 180, (toDeg - 90) * pi / 180);
    cairo_close_path(cr);
}

void wheel(Paint& p)
{
    // For the 460-point picture the rim radius is 226 and the fields end at 208, leaving a gold
    // ring of 18 for the studs.
    const double cx = p.cx(), cy = p.cy(), rim = p.width() / 2.0 - 4, face = rim - 18;
    p.circle(cx, cy + 4, rim, rgb(0x000000, 0.35), 0);
    p.circle(cx, cy, rim, trim, 2);
    cairo_t* cr = p.cr();
    for (const Segment& s : kSegments) {
        wedge(cr, cx, cy, face, s.degrees - 30, s.degrees + 30);
        cairo_set_source_rgba(cr, s.color.r, s.color.g, s.color.b, 1);
        // Preserving the path lets the stroke below outline the same wedge; a plain fill would
        // clear it and the border would vanish.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // A lighter band along the rim gives each field some depth.
        cairo_new_path(cr);
        // A line of 16 at radius face - 10 covers 190 to 206 and so stays inside the field's edge
        // at 208. Stopping one degree short at both ends keeps it off most of the dark borders.
        cairo_arc(cr, cx, cy, face - 10, (s.degrees - 29 - 90) * pi / 180, (s.degrees + 29 - 90) * pi / 180);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
        cairo_set_line_width(cr, 16);
        cairo_stroke(cr);

        // Each field turns the transform, so it has to be restored at the end of the pass.
        // Otherwise the angles would add up and the second label would already carry the first
        // one's shift.
        p.save();
        // Moving to the centre comes before the turn, so the rotation is about the middle of the
        // wheel and not the picture's corner. After both, the field's middle points straight up
        // and its text can be placed as if it were the top one.
        p.translate(cx, cy);
        p.rotate(s.degrees);
        p.text(s.label, 0, -face + 34, 22, cream, 120, true, 2);
        if (s.prize != 1 && s.prize != 4) {
            // Goes 0.62 of the way out, about 129 points, along the turned axis, so the mark lies
            // below the label when its field is on top.
            p.translate(0, -face * 0.62);
            segmentMark(p, s.prize);
        }
        p.restore();
    }
    // Studs on the rim between the fields.
    for (int i = 0; i < 12; ++i) {
        // Twelve studs stand 30 degrees apart, at rim - 9, the middle of the 18-point ring.
        const double a = i * pi / 6;
        p.circle(cx + std::sin(a) * (rim - 9), cy - std::cos(a) * (rim - 9), 4.5, cream, 1);
    }
}

/// The middle of the wheel, shown while it can be spun.
void startHub(Paint& p)
{
    // Shadow, gold disc, red disc and text are stacked in that order; the red one is 10 smaller in
    // radius, which leaves the gold as a ring.
    p.circle(p.cx(), p.cy() + 3, p.width() / 2.0 - 2, rgb(0x000000, 0.35), 0);
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 4, trim, 2);
    p.circle(p.cx(), p.cy(), p.width() / 2.0 - 14, palette::red, 1.5);
    p.text("SPIN", p.cx(), p.cy(), p.width() * 0.26, palette::white, p.width() - 36.0, true, 2);
}

/// The pointer over the top of the wheel, its tip down.
void pointer(Paint& p)
{
    const double w = p.width(), h = p.height();
    // The tip is at the bottom centre, 4 above the picture's edge: (28, 68) for the 56 x 72 size.
    p.polygon({{6, 6}, {w - 6, 6}, {w / 2, h - 4}}, palette::gold, 2.5);
    p.circle(w / 2, 20, 8, palette::red, 1.5);
}

void priceLine(Paint& p, const std::string& text)
{
    p.box(2, 2, p.width() - 4.0, p.height() - 4.0, (p.height() - 4.0) / 2, rgb(0x1e281b, 0.85), 1.5);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The free
    // spin turns green and the priced ones gold; rewording that text so it no longer begins with
    // FIRST would also change its colour.
    p.text(text, p.cx(), p.cy(), p.height() * 0.5, text.rfind("FIRST", 0) == 0 ? palette::green : palette::gold,
           p.width() - 30.0, true, 2);
}

// Twelve rays, each 0.12 radians to either side, so nearly 14 of every 30 degrees are lit. They
// start from the right and not the top, which makes no difference with twelve.
void rays(Paint& p)
{
    const double cx = p.cx(), cy = p.cy(), r = p.width() / 2.0;
    p.glow(cx, cy, r * 0.8, palette::gold, 0.55);
    for (int i = 0; i < 12; ++i) {
        const double a = i * pi / 6;
        p.flat({{cx, cy},
                {cx + std::cos(a - 0.12) * r, cy + std::sin(a - 0.12) * r},
                {cx + std::cos(a + 0.12) * r, cy + std::sin(a + 0.12) * r}},
               palette::flameCore.withAlpha(0.22));
    }
}

void addWheelArt(Registry& r)
{
    r.file("UI/PopLucky/wheel.png", 460, 460, wheel);
    r.file("UI/PopLucky/start.png", 130, 130, startHub);
    r.file("UI/PopLucky/pointer.png", 56, 72, pointer);
    // The position becomes the file number, so price_0.png is the free spin and the prices rise up
    // to price_4.png. Reordering the list would show a wrong price.
    const std::array<const char*, 5> prices = {"FIRST SPIN FREE", "SPIN FOR 2,500 GOLD", "SPIN FOR 5,000 GOLD",
                                               "SPIN FOR 8,000 GOLD", "SPIN FOR 10,000 GOLD"};
    for (std::size_t i = 0; i < prices.size(); ++i)
        r.file("UI/PopLucky/price_" + std::to_string(i) + ".png", 440, 56,
               [text = std::string(prices[i])](Paint& p) { priceLine(p, text); });
    r.file("UI/PopLucky/hint.png", 440, 32, [](Paint& p) {
        p.text("Paid spins need more than 2,500 gold", p.cx(), p.cy(), 20, cream, p.width() - 10.0, true, 1.5);
    });
}

void addAwardArt(Registry& r)
{
    // Ordered by prize number, unlike kSegments, which goes by angle: entry 0 is prize 1, the new
    // gun, and entry 4 is prize 5, the 100,000 gold. Wheel labels and titles have to name the same
    // amounts.
    const std::array<const char*, 6> titles = {"NEW GUN!", "500,000 GOLD", "20 STARS", "NEW FORT!", "100,000 GOLD",
                                               "2 SHIELDS"};
    for (std::size_t i = 0; i < titles.size(); ++i)
        r.file("UI/PopAward/title_" + std::to_string(i + 1) + ".png", 340, 56,
               [text = std::string(titles[i])](Paint& p) { caption(p, text, palette::gold, 34); });
    r.file("UI/PopAward/rays.png", 340, 340, rays);
    // Five rows make 15 coins of radius 20, against 6 coins of 24 for the smaller prize, so the
    // larger sum also looks larger. The top row is centred at 150 - 4 * 27 = 42 and stays within
    // the picture.
    r.file("UI/PopAward/gold_big.png", 220, 180, [](Paint& p) { coinPile(p, p.cx(), 150, 5, 20); });
    r.file("UI/PopAward/gold_small.png", 220, 180, [](Paint& p) { coinPile(p, p.cx(), 140, 3, 24); });
    // The large middle star is drawn last, so it overlaps the two at the sides.
    r.file("UI/PopAward/stars.png", 220, 180, [](Paint& p) {
        p.star(60, 110, 40, 17, palette::gold);
        p.star(160, 110, 40, 17, palette::gold);
        p.star(110, 72, 52, 22, palette::gold);
    });
    // At scale 2.6 each shield is about 83 wide and their centres are 60 apart, so the second one
    // partly covers the first.
    r.file("UI/PopAward/shields.png", 220, 180, [](Paint& p) {
        shield(p, 80, 92, 2.6);
        shield(p, 140, 96, 2.6);
    });
    r.file("UI/PopAward/btn_take.png", 240, 84, [](Paint& p) { roundedButton(p, palette::green, "TAKE IT"); });
}

} // namespace

// Registers the shared pieces first, then each window's own. All of these are separate files found
// by path, with no sheets involved, so the paths must match what the windows load. windowFrame
// uses fixed coordinates and needs exactly 120 x 120, while the button painters adapt to the size
// given with them.
void addWindowArt(Registry& r)
{
    r.file("UI/common/window.png", 120, 120, windowFrame);
    r.file("UI/common/ribbon.png", 400, 76, ribbon);
    r.file("UI/common/btn_close.png", 64, 64, closeButton);
    // Half-transparent, so the window's colour shows through the recess.
    r.file("UI/common/inset.png", 60, 60, [](Paint& p) { p.box(2, 2, 56, 56, 14, rgb(0x1e281b, 0.85), 1.5); });
    addSettingArt(r);
    addWheelArt(r);
    addAwardArt(r);

    r.file("UI/PopStartView/title.png", 340, 60, [](Paint& p) { caption(p, "READY FOR BATTLE", palette::gold, 34); });
    r.file("UI/PopStartView/waves.png", 200, 40, [](Paint& p) { caption(p, "WAVES", palette::white, 26); });
    r.file("UI/PopStartView/hint.png", 420, 36,
           [](Paint& p) { caption(p, "Build forts beside the road!", rgb(0xf4ecd8), 22); });
    r.file("UI/PopStartView/btn_start.png", 240, 84, [](Paint& p) { roundedButton(p, palette::green, "START"); });

    // Uses sunburst, while the prize window has its own rays painter; a change to one leaves the
    // other as it is.
    r.file("UI/PopLockView/rays.png", 320, 320, sunburst);
    r.file("UI/PopLockView/btn_equip.png", 260, 84, [](Paint& p) { roundedButton(p, palette::green, "EQUIP NOW"); });
    r.file("UI/PopLockView/btn_ok.png", 260, 84, [](Paint& p) { roundedButton(p, palette::uiBlue, "GOT IT"); });

    r.file("UI/PopBuyFortMax/title.png", 340, 60, [](Paint& p) { caption(p, "FORT LIMIT", palette::gold, 34); });
    r.file("UI/PopBuyFortMax/text.png", 440, 36,
           [](Paint& p) { caption(p, "Buy one more fort slot?", rgb(0xf4ecd8), 24); });
    r.file("UI/PopBuyFortMax/slot.png", 110, 110, extraSlot);
    // The arrow is symmetric about y 22, half the height: a shaft from 14 to 30 and a head from 2
    // to 42 with its tip at x 68.
    r.file("UI/PopBuyFortMax/arrow.png", 70, 44, [](Paint& p) {
        p.polygon({{2, 14}, {40, 14}, {40, 2}, {68, 22}, {40, 42}, {40, 30}, {2, 30}}, palette::gold, 2);
    });
    r.file("UI/PopBuyFortMax/btn_buy.png", 240, 84, [](Paint& p) { roundedButton(p, palette::green, "BUY"); });
}

} // namespace artgen
