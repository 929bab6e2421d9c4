// The screens around the battle: upgrade view, equipment bar, results, achievements, notices.

#include "Registry.h"

#include "FortTypes.h"

#include "engine/base/Value.h"
#include "engine/platform/Plist.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

std::string id(int n)
{
    return std::to_string(n);
}

// Entry i - 1 belongs to gun i. The loops that read this table run to a literal 6, so a shorter
// table would be read past its end and a seventh name would stay unused until those bounds grow.
// The names serve twice: as titles on the upgrade screen and on the new-gun notices.
const char* const gunNames[] = {"TRIPLE GUN", "GRENADE GUN", "SONIC GUN", "MISSILE GUN", "LASER GUN", "PARTICLE GUN"};
// Indexed by ability number minus one, in step with abilityDescs and with the cases of
// abilityIcon. Swapping two entries here without the other two would put a name over the wrong
// picture.
const char* const abilityNames[] = {"BARRAGE", "FREEZE", "NUKE", "IRON WALL", "MORE FORTS"};
const char* const gunDescs[] = {"Three barrels, three bullets a shot", "Lobs grenades that burst in an area",
                                "A sound wave that pierces a column", "Homing missiles, strong on armour",
                                "A beam that burns through the line", "Charges a particle that shatters all"};
// Has to keep the order and the length of abilityNames, because one loop over 1 .. 5 reads both
// with the same index.
const char* const abilityDescs[] = {"Shells rain on the chosen spot", "Freezes every enemy for a while",
                                    "One bomb clears a wide area", "A stronger wall with more hit points",
                                    "Build more forts in a battle"};
// The skill notices: the air-strike prop, the shield prop, and the energy with its three skills.
const char* const unlockSkillNames[] = {"AIR STRIKE", "SHIELD", "SKILLS"};
// Parallel to unlockSkillNames: entry 0 goes into the pictures numbered 1. These are notices about
// props and energy, so the numbers have nothing to do with the ability numbers used by
// abilityIcon.
const char* const unlockSkillExplains[] = {"Bombs six rows while the wall holds", "The wall takes no damage for 11 s",
                                           "Chain kills for energy, drag a skill out"};

const Color paper = rgb(0xf4ecd8);

// The picture's own size decides the lettering, so resizing a frame also resizes its words. A
// height of 36 gives letters of 25.2 and an edge of 2.25; at a height of 24 or less the edge stays
// at 1.5, so small captions keep a visible outline. The width passed on is 6 less than the
// picture's, 3 for each side.
void caption(Paint& p, const std::string& text, Color color)
{
    p.text(text, p.cx(), p.cy(), p.height() * 0.7, color, p.width() - 6.0, true, std::max(1.5, p.height() / 16.0));
}

/// Body text sits on dark windows and light rows alike: cream with a dark edge reads on both.
void plainText(Paint& p, const std::string& text)
{
    // Smaller letters than caption() for the same height, with a fixed thin edge: a 30-point
    // description line is set at 16.5, the 60-point defeat message at 33.
    p.text(text, p.cx(), p.cy(), p.height() * 0.55, paper, p.width() - 6.0, true, 1);
}

// Draws abilities 1 .. 5; the default branch takes 5 and also whatever number has no case. The
// offsets are fixed points around the centre and don't scale, which suits the 100 x 100 pictures
// of both callers. A smaller picture would shrink the panel but not the symbol on it.
void abilityIcon(Paint& p, int ability)
{
    p.panel(2, 2, p.width() - 4.0, p.height() - 4.0, 14, palette::uiPanel);
    const double cx = p.cx(), cy = p.cy();
    switch (ability) {
    case 1:
        // The three shells start at cx - 20, cx - 6 and cx + 8; i % 2 drops the middle one by 8 so
        // that they look like a falling salvo and not a row.
        for (int i = 0; i < 3; ++i)
            p.box(cx - 20 + i * 14, cy - 16 + (i % 2) * 8, 8, 24, 3, rgb(0xe0dcd0), 1.2);
        break;
    case 2: p.star(cx, cy, 26, 10, palette::ice); break;
    case 3:
        p.ellipse(cx, cy, 14, 24, palette::darkSteel, 1.5);
        p.circle(cx, cy, 7, palette::gold, 1);
        break;
    case 4:
        p.box(cx - 28, cy - 10, 56, 24, 3, palette::stone, 1.5);
        // The joint runs through the middle of the wall: the block spans cy - 10 to cy + 14, whose
        // half is cy + 2.
        p.line({cx - 28, cy + 2}, {cx + 28, cy + 2}, 1.5, palette::outline);
        break;
    default:
        // Three forts 16 wide at a step of 18 fill cx - 26 to cx + 26, so the row is centred with
        // gaps of 2. The plus goes above it.
        for (int i = 0; i < 3; ++i)
            p.box(cx - 26 + i * 18, cy - 8, 16, 16, 3, palette::olive, 1.5);
        p.text("+", cx, cy - 20, 22, palette::gold, 0, true, 1.5);
        break;
    }
}

/// Speed and range of guns 1 .. 6 for the detail window's bars (154 fills a bar); skills 1 and 3 read
/// entries 1 and 3.
std::string barPlist()
{
    // The plist writer works on engine values, so each plain int is wrapped in one; the order of
    // the numbers is kept, and that order is what ties an entry to its gun.
    auto list = [](std::initializer_list<int> values) {
        engine::ValueVector entries;
        for (int v : values)
            entries.emplace_back(v);
        return entries;
    };
    // With 154 as a full bar, 120 fills about 78 percent and the largest entry, 150, about 97. A
    // value above 154 would stand for more than the bar can show. As skills read these same lists,
    // changing a gun's entry can move a skill's bar as well.
    return engine::writePlist(engine::ValueMap{{"gunSpeed", list({120, 70, 90, 60, 150, 50})},
                                               {"gunRange", list({80, 100, 130, 120, 140, 110})}});
}

// Both states share one outline and differ in colour alone, so exchanging the pictures doesn't
// make the tab jump.
void tab(Paint& p, bool on)
{
    p.panel(1, 1, p.width() - 2.0, p.height() - 2.0, 12, on ? palette::gold.shade(0.8) : palette::uiPanel);
}

} // namespace

// Registers each picture under the sheet and frame name, or the file path, given here; those
// strings are the link to whoever loads the art. Painters built in a loop capture their number,
// text or colour by value, so each holds its own copy and doesn't depend on the loop variable once
// the pass is over. The inputs are used in one place, for the kill targets of the achievement
// list.
void addScreenArt(Registry& r, const ArtInputs& inputs)
{
    const std::string& up = sheets::upgrade;
    const std::string& icons = sheets::upgradeIcons;
    const std::string& texts = sheets::texts;
    // Number 1 is the lit tab and number 2 the dark one.
    for (int i = 1; i <= 2; ++i)
        r.frame(up, "lablebg_" + id(i) + ".png", 150, 60, [i](Paint& p) { tab(p, i == 1); });
    const char* tabs[] = {"GUNS", "FORTS", "SKILLS"};
    for (int i = 1; i <= 3; ++i) {
        // The text is copied into a string that the painter then captures; capturing tabs itself
        // would copy the whole array of pointers into each painter.
        std::string text = tabs[i - 1];
        r.frame(up, "lable_btn" + id(i) + "_1.png", 130, 44, [text](Paint& p) { caption(p, text, palette::white); });
    }
    // The touch areas over the pictures of a row and of the detail window: nothing to see.
    r.frame(up, "mask1.png", 190, 170, [](Paint&) {});
    r.frame(up, "mask2.png", 190, 250, [](Paint&) {});
    // The panel is inset by 1 on each side, 108 of 110 and 34 of 36, which leaves room for its
    // edge. The EQUIP frame below has the same size and shape, so one can replace the other in
    // place.
    r.frame(up, "equiped.png", 110, 36, [](Paint& p) {
        p.panel(1, 1, 108, 34, 10, palette::green);
        caption(p, "EQUIPPED", palette::white);
    });
    r.frame(up, "no_equip.png", 110, 36, [](Paint& p) {
        p.panel(1, 1, 108, 34, 10, palette::uiBlue);
        caption(p, "EQUIP", palette::white);
    });
    r.frame(up, "wordbg.png", 210, 36, [](Paint& p) { p.panel(1, 1, 208, 34, 14, rgb(0x3a3220)); });
    // Captions end left of the coin and the star at x 290 of a row.
    r.frame(texts, "upneed.png", 76, 26, [](Paint& p) { caption(p, "NEXT", palette::gold); });
    // Same size as the NEXT caption, so either fits the space left of the coin and the star.
    r.frame(texts, "unlock_need.png", 76, 26, [](Paint& p) { caption(p, "NEED", palette::gold); });
    r.frame(up, "s_star.png", 30, 30, [](Paint& p) { p.star(15, 16, 13, 6, palette::gold); });
    // Dark and light pips have identical boxes; a level row can be filled by swapping frames
    // without shifting anything.
    r.frame(up, "level_dark.png", 22, 14, [](Paint& p) { p.box(1, 1, 20, 12, 3, rgb(0x4a4a44), 1); });
    r.frame(up, "level_light.png", 22, 14, [](Paint& p) { p.box(1, 1, 20, 12, 3, palette::gold, 1); });
    r.frame(up, "max_level.png", 80, 32, [](Paint& p) { caption(p, "MAX", palette::gold); });
    // Guns count from 1 in the frame names and from 0 in the tables, hence the i - 1. Gun 3, for
    // instance, takes gunNames[2] and yields guns_name_3.png and gun_desc_3.png.
    for (int i = 1; i <= 6; ++i) {
        std::string name = gunNames[i - 1], desc = gunDescs[i - 1];
        r.frame(texts, "guns_name_" + id(i) + ".png", 200, 36, [name](Paint& p) { caption(p, name, palette::gold); });
        r.frame(texts, "gun_desc_" + id(i) + ".png", 360, 30, [desc](Paint& p) { plainText(p, desc); });
    }
    // Unlike the guns, the forts bring their own count and texts from FortTypes, so a type added
    // there gets its name and description frames without a change here.
    for (int i = 1; i <= FortTypes::kCount; ++i) {
        std::string name = FortTypes::kTexts[i - 1].name, desc = FortTypes::kTexts[i - 1].description;
        r.frame(texts, "forts_name_" + id(i) + ".png", 200, 36, [name](Paint& p) { caption(p, name, palette::gold); });
        r.frame(texts, "fort_desc_" + id(i) + ".png", 360, 30, [desc](Paint& p) { plainText(p, desc); });
    }
    for (int i = 1; i <= 5; ++i) {
        std::string name = abilityNames[i - 1], desc = abilityDescs[i - 1];
        r.frame(texts, "ability_name_" + id(i) + ".png", 200, 36,
                [name](Paint& p) { caption(p, name, palette::gold); });
        r.frame(texts, "abi_desc_" + id(i) + ".png", 360, 30, [desc](Paint& p) { plainText(p, desc); });
        // These icons go to the icon sheet, while the name and description of the same ability go
        // to the text sheet.
        r.frame(icons, "ability_icons_" + id(i) + ".png", 100, 100, [i](Paint& p) { abilityIcon(p, i); });
    }
    r.frame(texts, "atk.png", 60, 26, [](Paint& p) { caption(p, "ATK", palette::white); });
    r.frame(texts, "speed.png", 60, 26, [](Paint& p) { caption(p, "SPD", palette::white); });
    r.frame(texts, "raduis.png", 60, 26, [](Paint& p) { caption(p, "RNG", palette::white); });
    // A full bar fill is 136 points from x 4 of its background; the cap follows its end.
    r.frame(up, "barbg.png", 150, 20, [](Paint& p) { p.panel(0, 0, 150, 20, 9, rgb(0x2a2620)); });
    // Range and wall bars are the same red but have separate names, so each can be recoloured on
    // its own.
    const std::pair<const char*, Color> bars[] = {
        {"yellowBar", palette::gold}, {"speedBar", palette::fire}, {"rangeBar", palette::red}, {"wallBar", palette::red}};
    for (const auto& [stem, color] : bars) {
        const std::string fill = stem;
        // Cutting the last three letters relies on each stem ending in "Bar": yellowBar becomes
        // yellowR, speedBar becomes speedR. A stem with another ending would give a cap name
        // nobody expects, and one under three letters would make the length wrap round.
        const std::string cap = fill.substr(0, fill.size() - 3) + "R";
        // Each fill is registered twice, with and without the extension, so a lookup by either
        // name finds it. The box has radius 0 and no edge: its right end must meet the cap without
        // a seam.
        for (const std::string& name : {fill, fill + ".png"})
            r.frame(up, name, 136, 12, [color](Paint& p) { p.box(0, 0, 136, 12, 0, color, 0); });
        // The box is 16 wide but starts at -8, so its left half falls outside the 8-point picture.
        // What remains is a square left side that joins the fill and a rounded right end. A full
        // bar then ends at 4 + 136 + 8 = 148, just inside the 150-point background.
        for (const std::string& name : {cap, cap + ".png"})
            r.frame(up, name, 8, 12, [color](Paint& p) { p.box(-8, 0, 16, 12, 6, color, 0); });
    }
    // The one entry here that is text and not a picture; it gives the detail window the lengths
    // for the bars registered above.
    r.document("strengthen/desc/bar.plist", barPlist());
    r.frame(texts, "abi_effect.png", 100, 28, [](Paint& p) { caption(p, "EFFECT", palette::white); });
    r.frame(texts, "second.png", 40, 28, [](Paint& p) { caption(p, "s", palette::white); });
    r.frame(texts, "updesc.png", 160, 28, [](Paint& p) { caption(p, "NEXT LEVEL", palette::white); });
    r.frame(texts, "fortmax.png", 120, 28, [](Paint& p) { caption(p, "FORT LIMIT", palette::white); });
    r.frame(texts, "s_hp.png", 100, 28, [](Paint& p) { caption(p, "WALL HP", palette::white); });
    // At 120 x 120 the ring is 20 larger than the 100 x 100 ability icons on this sheet. Gun and
    // fort rings differ only in colour.
    r.frame(icons, "gun_equip_effect.png", 120, 120, [](Paint& p) { p.ring(60, 60, 54, 12, palette::gold); });
    r.frame(icons, "fort_equip_effect.png", 120, 120, [](Paint& p) { p.ring(60, 60, 54, 12, palette::green); });

    r.frame(sheets::menuBar, "gunsbg.png", 80, 80, [](Paint& p) { p.panel(2, 2, 76, 76, 16, palette::uiBlue); });
    r.frame(sheets::menuBar, "fortsbg.png", 80, 80, [](Paint& p) { p.panel(2, 2, 76, 76, 16, palette::uiPanel); });
    r.frame(sheets::windows, "exit.png", 200, 60, [](Paint& p) {
        p.panel(1, 1, 198, 58, 20, palette::red);
        caption(p, "EXIT", palette::white);
    });
    r.frame(sheets::windows, "desc.png", 420, 60,
            [](Paint& p) { plainText(p, "The wall fell. Upgrade and try again!"); });

    // Rows sit 110 points apart in the achievement list, so a row is a little less tall.
    r.frame(sheets::menu, "achlistbg.png", 560, 104, [](Paint& p) { p.panel(2, 2, 556, 100, 16, paper.shade(0.9)); });
    // One caption per kill target, with the target in the frame name: 50 would give achnum_50.png
    // reading KILL 50. An empty list adds no frames, and a target listed twice would register the
    // same name twice.
    for (int kills : inputs.killTargets)
        r.frame(sheets::menu, "achnum_" + id(kills) + ".png", 160, 36,
                [kills](Paint& p) { caption(p, "KILL " + id(kills), palette::gold); });
    // Ends before the gold icon, 37 points to the right of its centre.
    r.frame(sheets::menu, "achaward.png", 56, 24, [](Paint& p) { caption(p, "AWARD", palette::gold); });
    // Grey and the same size as the green CLAIM frame further down, so a claimed row keeps its
    // layout when the button changes.
    r.frame(sheets::menu, "achrece.png", 110, 44, [](Paint& p) {
        p.panel(1, 1, 108, 42, 12, rgb(0x6a6a60));
        caption(p, "CLAIMED", palette::white);
    });
    // The ring is drawn first and the body, from y 22 down, covers its lower half; what stays
    // visible is the shackle. In the other order a full ring would lie across the lock.
    r.frame(sheets::menu, "achlock.png", 50, 56, [](Paint& p) {
        p.ring(25, 20, 13, 6, palette::steel);
        p.box(8, 22, 34, 30, 5, palette::darkSteel, 2);
    });
    r.frame(sheets::menu, "achrece_btn_1.png", 110, 44, [](Paint& p) {
        p.panel(1, 1, 108, 42, 12, palette::green);
        caption(p, "CLAIM", palette::white);
    });
    // The reached-cup notice: a star on the left beside the kill count, the enemy on the right.
    r.frame(sheets::menu, "achieve_pic.png", 560, 300, [](Paint& p) {
        p.panel(2, 2, 556, 296, 24, palette::uiPanel);
        p.star(70, 150, 40, 16, palette::gold);
        // A see-through dark disc without an edge, from x 306 to 486 and y 78 to 258, as a
        // backdrop for the enemy's picture.
        p.circle(396, 168, 90, rgb(0x1e281b, 0.6), 0);
    });

    // Files of the notices and the upgrade screen.
    r.file("pop/gameover.png", 560, 500, [](Paint& p) { p.panel(2, 2, 556, 496, 30, palette::uiPanel); });
    // Starts at 2, so no notice name is made for gun 1; the forts below skip their first type in
    // the same way.
    for (int i = 2; i <= 6; ++i) {
        std::string name = gunNames[i - 1];
        r.file("pop/deblock_gun_" + id(i) + ".png", 260, 44, [name](Paint& p) { caption(p, name, palette::gold); });
    }
    r.file("pop/new_gun.png", 260, 50, [](Paint& p) { caption(p, "NEW GUN!", palette::gold); });
    for (int i = 2; i <= FortTypes::kCount; ++i) {
        std::string name = FortTypes::kTexts[i - 1].name;
        r.file("pop/deblock_fortname_" + id(i) + ".png", 260, 44,
               [name](Paint& p) { caption(p, name, palette::gold); });
    }
    r.file("pop/news_fort.png", 260, 50, [](Paint& p) { caption(p, "NEW FORT!", palette::gold); });
    // The panel has to come before the symbol, which would otherwise be painted over.
    r.file("pop/shopdoublekill.png", 100, 100, [](Paint& p) {
        p.panel(2, 2, 96, 96, 16, palette::uiBlue);
        drawPropSymbol(p, 1);
    });
    // Reuses the picture of ability 3 at the same 100 x 100 size, so a change to that case in
    // abilityIcon shows up here too.
    r.file("pop/deblock_skill.png", 100, 100, [](Paint& p) { abilityIcon(p, 3); });
    for (int i = 1; i <= 3; ++i) {
        std::string name = unlockSkillNames[i - 1], text = unlockSkillExplains[i - 1];
        r.file("pop/beblock_skillname_" + id(i) + ".png", 260, 44,
               [name](Paint& p) { caption(p, name, palette::gold); });
        r.file("pop/deblock_skill_explain_" + id(i) + ".png", 400, 36, [text](Paint& p) { plainText(p, text); });
    }
    r.file("pop/new_skill.png", 260, 50, [](Paint& p) { caption(p, "NEW SKILL!", palette::gold); });
    for (int i = 1; i <= FortTypes::kCount; ++i)
        r.file("strengthen/forts_icons_" + id(i) + ".png", 90, 90, [i](Paint& p) {
            // Background first, then the fort on top of it.
            p.panel(1, 1, 88, 88, 14, palette::uiPanel);
            drawFortIcon(p, i, 1);
        });
    r.file("strengthen/netbg.png", 640, 1136, [](Paint& p) {
        p.box(0, 0, 640, 1136, 0, rgb(0x2f3a2c), 0);
        // Each pass draws one line down to the right and one down to the left, both at 45 degrees
        // since they run 1136 across and 1136 down. Starting at -1136 is what fills the lower
        // left: the first falling line just touches the bottom left corner, and starting at 0
        // would leave a bare triangle there. The step of 64 sets the mesh width.
        for (int x = -1136; x < 640; x += 64) {
            // The casts are needed because braces refuse a plain int variable where a double is
            // stored.
            p.line({double(x), 0}, {double(x) + 1136, 1136}, 1, rgb(0x3f4c3a));
            p.line({double(x) + 1136, 0}, {double(x), 1136}, 1, rgb(0x3f4c3a));
        }
    });
    r.file("strengthen/scrollbg.png", 636, 858, [](Paint& p) { p.panel(2, 2, 632, 854, 20, rgb(0x4a5a44)); });
    r.file("strengthen/s_listbg.png", 600, 200, [](Paint& p) { p.panel(2, 2, 596, 196, 18, paper.shade(0.85)); });
    r.file("strengthen/s_upbtn.png", 130, 56, [](Paint& p) {
        p.panel(1, 1, 128, 54, 18, palette::green);
        caption(p, "UPGRADE", palette::white);
    });
    r.file("strengthen/upgradebg.png", 600, 330, [](Paint& p) { p.panel(2, 2, 596, 326, 22, palette::uiPanel); });
    r.file("PopSelectView/star.png", 36, 36, [](Paint& p) { p.star(18, 19, 16, 7, palette::gold); });
}

} // namespace artgen
