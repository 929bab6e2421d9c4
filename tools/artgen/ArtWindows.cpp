// The popup windows: the shared frame, ribbon and buttons, and the pieces of the start and fort-limit windows.

#include "Registry.h"

#include <string>

namespace artgen {

namespace {

const Color frameGreen = rgb(0x33422e);
const Color trim = rgb(0xc9a24a);

void caption(Paint& p, const std::string& text, Color color, double size)
{
    p.text(text, p.cx(), p.cy(), size, color, p.width() - 16.0, true, std::max(1.5, size / 14));
}

/// A framed window: dark field green with a gold trim and riveted corners. Drawn at 120 x 120 and
/// stretched as a nine-slice with 40-pixel corners.
void windowFrame(Paint& p)
{
    p.box(2, 4, 116, 114, 26, rgb(0x000000, 0.35), 0);
    p.panel(2, 2, 116, 112, 24, frameGreen);
    p.box(9, 9, 102, 98, 18, frameGreen.shade(0.8), 0);
    cairo_t* cr = p.cr();
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, trim.r, trim.g, trim.b, 1);
    cairo_new_path(cr);
    cairo_rectangle(cr, 10.5, 10.5, 99, 95);
    cairo_stroke(cr);
    for (double x : {16.0, 104.0})
        for (double y : {16.0, 100.0})
            p.circle(x, y, 3.5, trim, 1);
}

/// The ribbon a window's title sits on.
void ribbon(Paint& p)
{
    const double w = p.width(), h = p.height();
    p.polygon({{0, 14}, {40, 14}, {40, h - 4}, {0, h - 4}, {16, (h + 10) / 2}}, rgb(0x7a2a1c), 1.5);
    p.polygon({{w, 14}, {w - 40, 14}, {w - 40, h - 4}, {w, h - 4}, {w - 16, (h + 10) / 2}}, rgb(0x7a2a1c), 1.5);
    p.box(24, 2, w - 48, h - 12, 6, palette::red.shade(0.9), 2);
}

void roundedButton(Paint& p, Color color, const std::string& text)
{
    p.box(3, 6, p.width() - 6.0, p.height() - 8.0, p.height() / 2.6, rgb(0x000000, 0.35), 0);
    p.panel(3, 2, p.width() - 6.0, p.height() - 8.0, p.height() / 2.6, color);
    p.text(text, p.cx(), p.cy() - 2, p.height() * 0.42, palette::white, p.width() - 28.0, true, 2);
}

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
    p.panel(4, 6, p.width() - 8.0, p.height() - 12.0, (p.height() - 12.0) / 2, rgb(0x1e281b));
    p.text("OFF", 53, p.cy(), 24, palette::red, 90, true, 1.5);
    p.text("ON", 194, p.cy(), 24, palette::green, 90, true, 1.5);
}

void switchKnob(Paint& p)
{
    p.panel(4, 4, p.width() - 8.0, p.height() - 8.0, (p.height() - 8.0) / 2, trim);
    for (double dx : {-12.0, 0.0, 12.0})
        p.line({p.cx() + dx, p.cy() - 12}, {p.cx() + dx, p.cy() + 12}, 3, trim.shade(0.6));
}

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

} // namespace

void addWindowArt(Registry& r)
{
    r.file("UI/common/window.png", 120, 120, windowFrame);
    r.file("UI/common/ribbon.png", 400, 76, ribbon);
    r.file("UI/common/btn_close.png", 64, 64, closeButton);
    r.file("UI/common/inset.png", 60, 60, [](Paint& p) { p.box(2, 2, 56, 56, 14, rgb(0x1e281b, 0.85), 1.5); });
    addSettingArt(r);

    r.file("UI/PopStartView/title.png", 340, 60, [](Paint& p) { caption(p, "READY FOR BATTLE", palette::gold, 34); });
    r.file("UI/PopStartView/waves.png", 200, 40, [](Paint& p) { caption(p, "WAVES", palette::white, 26); });
    r.file("UI/PopStartView/hint.png", 420, 36,
           [](Paint& p) { caption(p, "Build forts beside the road!", rgb(0xf4ecd8), 22); });
    r.file("UI/PopStartView/btn_start.png", 240, 84, [](Paint& p) { roundedButton(p, palette::green, "START"); });

    r.file("UI/PopBuyFortMax/title.png", 340, 60, [](Paint& p) { caption(p, "FORT LIMIT", palette::gold, 34); });
    r.file("UI/PopBuyFortMax/text.png", 440, 36,
           [](Paint& p) { caption(p, "Buy one more fort slot?", rgb(0xf4ecd8), 24); });
    r.file("UI/PopBuyFortMax/slot.png", 110, 110, extraSlot);
    r.file("UI/PopBuyFortMax/arrow.png", 70, 44, [](Paint& p) {
        p.polygon({{2, 14}, {40, 14}, {40, 2}, {68, 22}, {40, 42}, {40, 30}, {2, 30}}, palette::gold, 2);
    });
    r.file("UI/PopBuyFortMax/btn_buy.png", 240, 84, [](Paint& p) { roundedButton(p, palette::green, "BUY"); });
}

} // namespace artgen
