/*
 * Renders content nodes (progress bars, clipping nodes, atlas, bitmap and TrueType labels) into a
 * small picture and checks geometry, pixels and failed loads. Assets are made by the tests
 * themselves: paintGlyph strokes digits into an image, and the fixture saves it in a temporary
 * folder that serves as package root. Files must therefore be written before the node that loads
 * them is created. Nodes then go into the fixture's scene, render() gives the picture, and golden
 * files or single pixels judge it. Positions count y upward while picture rows count downward, so
 * a test looks up design height y near row 64 - y.
 */
#include "../platform/TempDir.h"
#include "Golden.h"
#include "SceneFixture.h"

#include "engine/content/BitmapFont.h"
#include "engine/content/ClippingNode.h"
#include "engine/content/DrawNode.h"
#include "engine/content/LabelAtlas.h"
#include "engine/content/LabelBMFont.h"
#include "engine/content/LabelTTF.h"
#include "engine/content/LayerColor.h"
#include "engine/content/ProgressTimer.h"
#include "engine/content/Sprite.h"

#include <filesystem>
#include <string>

namespace {

using engine::Color4B;
using engine::Image;

/// Draws a digit (or ':' or '/') as seven-segment strokes into a cell of an image.
void paintGlyph(Image& image, int cellLeft, int top, int cellWidth, int h, char c, engine::Pixel ink)
{
    // A column of space on both sides keeps neighbours apart.
    const int left = cellLeft + 1, w = cellWidth - 2;
    // Fills a half-open box: x1 and y1 are left out, so bar(1, 0, w - 1, 2) is two rows thick and
    // stops one pixel short of the right side.
    auto bar = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                image.set(left + x, top + y, ink);
    };
    // Two dots of 2 x 2 pixels, centred near one and two thirds of the height. In a 10 x 16 cell,
    // w is 8 and the dots cover columns 3 and 4 in rows 4 to 5 and 9 to 10.
    if (c == ':') {
        bar(w / 2 - 1, h / 3 - 1, w / 2 + 1, h / 3 + 1);
        bar(w / 2 - 1, 2 * h / 3 - 1, w / 2 + 1, 2 * h / 3 + 1);
        return;
    }
    // One pixel in every row, stepping left on the way down. In an 8 x 12 cell, w is 6, so row 0
    // inks column 5 and row 11 inks column 0.
    if (c == '/') {
        for (int y = 0; y < h; ++y)
            bar(w - 1 - y * w / h, y, w - y * w / h, y + 1);
        return;
    }
    // Segments a (top) b c (right) d (bottom) e f (left) g (middle), as on a clock display.
    static const char* const lit[10] = {
        "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    // The upper side strokes end where the lower ones begin, and the middle bar straddles that
    // row: with h = 12 it fills rows 5 and 6.
    const int m = h / 2;
    // The table is indexed by c - '0' with no range check, so only digits may get this far; ':'
    // and '/' have returned above.
    for (const char* s = lit[c - '0']; *s; ++s)
        switch (*s) {
        case 'a': bar(1, 0, w - 1, 2); break;
        case 'b': bar(w - 2, 1, w, m); break;
        case 'c': bar(w - 2, m, w, h - 1); break;
        case 'd': bar(1, h - 2, w - 1, h); break;
        case 'e': bar(0, m, 2, h - 1); break;
        case 'f': bar(0, 1, 2, m); break;
        case 'g': bar(1, m - 1, w - 1, m + 1); break;
        }
}

// The folder is a member, so each test gets one of its own and no asset carries over from another
// test.
class NodeRender : public SceneFixture {
protected:
    void SetUp() override
    {
        // The base resets the engine, so it has to run before the package root is set on the fresh
        // state.
        SceneFixture::SetUp();
        ASSERT_FALSE(_dir.path().empty()) << "no temporary folder";
        engine::FileUtils::getInstance()->setPackageRoot(_dir.path());
    }
    void save(const std::string& name, const Image& image) const
    {
        // The folder path and the name are joined without a separator, so the path must already
        // end in one. Names such as "num/n.png" need their subfolder made before the image can be
        // written.
        std::filesystem::create_directories(std::filesystem::path(_dir.path() + name).parent_path());
        ASSERT_TRUE(image.saveToPNG(_dir.path() + name));
    }
    void write(const std::string& name, const std::string& text) const { _dir.write(name, text); }

    /// A font of digits and '/' with one kerning pair, in the text .fnt layout.
    void writeDigitFont() const
    {
        // The order fixes the cell of each glyph: character i sits at x = 8 * i. The header below
        // repeats the totals by hand, 11 characters and a page 88 wide, so a change here must be
        // made there too.
        const std::string chars = "0123456789/";
        Image page(int(chars.size()) * 8, 12);
        std::string fnt = "info face=\"Digits\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
                          "aa=1 padding=0,0,0,0 spacing=1,1\n"
                          "common lineHeight=16 base=13 scaleW=88 scaleH=12 pages=1 packed=0\n"
                          "page id=0 file=\"digits.png\"\n"
                          "chars count=11\n";
        for (std::size_t i = 0; i < chars.size(); ++i) {
            paintGlyph(page, int(i) * 8, 0, 8, 12, chars[i], engine::packPixel(240, 240, 255, 255));
            fnt += "char id=" + std::to_string(int(chars[i])) + " x=" + std::to_string(i * 8) +
                   " y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n";
        }
        // Code 49 is '1', so only the pair "11" moves together, by 4. The other pairs keep the
        // full advance of 10.
        fnt += "kernings count=1\nkerning first=49 second=49 amount=-4\n";
        save("fonts/digits.png", page);
        write("fonts/digits.fnt", fnt);
    }

private:
    TempDir _dir;
};

TEST_F(NodeRender, ProgressBarAtThirtyPercentEmptiesTowardItsLeftEnd)
{
    scene()->addChild(engine::LayerColor::create({30, 30, 60, 255}));
    engine::Texture2D* bar = paint(60, 10, [](int x, int y) -> Color4B {
        return {std::uint8_t(120 + x * 2), std::uint8_t(y < 2 || y > 7 ? 90 : 200), 40, 255};
    });
    engine::ProgressTimer* timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(bar));
    timer->setMidpoint({0, 1});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(30);
    timer->setPosition(48, 32);
    scene()->addChild(timer);
    // 30 percent of 60 columns is 18. Centred on x = 48 the bar starts at 18, so columns 0 to 17
    // land on 18 to 35; column 17 has red 120 + 17 * 2 = 154.
    EXPECT_EQ(timer->getShownRect(), engine::Rect(0, 0, 18, 10));
    Image picture = render();
    expectMatchesGolden(picture, "progress_bar_30");
    EXPECT_EQ(picture.at(18 + 17, 32), engine::packPixel(154, 200, 40, 255));  // the last shown column
    EXPECT_EQ(picture.at(18 + 18, 32), engine::packPixel(30, 30, 60, 255));   // the first hidden one
}

TEST_F(NodeRender, ProgressBarSharesFollowMidpointAndRate)
{
    engine::ProgressTimer* timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(quarters(100, 40)));
    struct Case {
        engine::Vec2 midpoint, rate;
        float percentage;
        engine::Rect shown;
    };
    // The rate picks the axes that shrink; an axis with rate 0 keeps its full length. The midpoint
    // says where the lost part is taken: the shown part starts at midpoint * (full - shown), so 30
    // percent of 100 with midpoint 1 starts at 70, and 50 percent with midpoint 0.5 at 25. The
    // last two rows pin the limits: 150 counts as 100, and -5 as 0, which leaves no width but the
    // full height.
    const Case cases[] = {
        {{0, 1}, {1, 0}, 30, {0, 0, 30, 40}},
        {{1, 0}, {1, 0}, 30, {70, 0, 30, 40}},
        {{0.5f, 0.5f}, {1, 0}, 50, {25, 0, 50, 40}},
        {{0, 0}, {0, 1}, 25, {0, 0, 100, 10}},
        {{0.5f, 0.5f}, {1, 1}, 50, {25, 10, 50, 20}},
        {{0, 1}, {1, 0}, 150, {0, 0, 100, 40}},
        {{0, 1}, {1, 0}, -5, {0, 0, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        engine::Rect shown = timer->getShownRect();
        // Edges are compared with a small tolerance because shares such as 0.3 have no exact float
        // value.
        EXPECT_NEAR(shown.getMinX(), c.shown.getMinX(), 1e-3);
        EXPECT_NEAR(shown.getMinY(), c.shown.getMinY(), 1e-3);
        EXPECT_NEAR(shown.getMaxX(), c.shown.getMaxX(), 1e-3);
        EXPECT_NEAR(shown.getMaxY(), c.shown.getMaxY(), 1e-3);
    }
}

TEST_F(NodeRender, InvertedClippingPunchesTwoRoundHolesInADarkLayer)
{
    // The guide's mask: a bright scene, darkened everywhere but two round holes.
    scene()->addChild(engine::LayerColor::create({200, 180, 60, 255}));
    scene()->addChild(engine::Sprite::createWithTexture(quarters(40, 40)));
    scene()->getChildren().at(1)->setPosition(30, 32);
    engine::DrawNode* holes = engine::DrawNode::create();
    holes->drawDot({30, 32}, 14, {255, 255, 255, 255});
    holes->drawDot({72, 28}, 10, {255, 255, 255, 255});
    engine::ClippingNode* clip = engine::ClippingNode::create(holes);
    clip->setInverted(true);
    clip->addChild(engine::LayerColor::create({0, 0, 0, 153}));
    // At z 1 the clipped layer draws after the background and the sprite, which are at 0, so both
    // are darkened.
    scene()->addChild(clip, 1);
    Image picture = render();
    expectMatchesGolden(picture, "clipping_inverted_holes");
    EXPECT_EQ(picture.at(72, 64 - 28), engine::packPixel(200, 180, 60, 255));        // inside a hole
    // Black with alpha 153 covers 153 / 255 = 0.6, leaving 0.4 of each channel: 200, 180, 60
    // become 80, 72, 24.
    EXPECT_EQ(picture.at(5, 5), engine::packPixel(80, 72, 24, 255));                  // darkened outside
    EXPECT_EQ(picture.at(30, 32), engine::packPixel(255, 255, 255, 255));             // the sprite shows through
}

TEST_F(NodeRender, ClippingKeepsOnlyWhatTheStencilCovers)
{
    scene()->addChild(engine::LayerColor::create({0, 0, 0, 255}));
    engine::DrawNode* stencil = engine::DrawNode::create();
    stencil->drawSolidRect({10, 10}, {30, 20}, {255, 255, 255, 255});
    stencil->drawSolidRect({50, 10}, {70, 20}, {255, 255, 255, 40});  // too faint for the threshold
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(engine::LayerColor::create({255, 0, 0, 255}));
    scene()->addChild(clip);
    Image picture = render();
    // Counting red over the whole frame also catches leaks that single probes would miss. Only the
    // opaque rectangle may let red through; the faint one has alpha 40 / 255, about 0.16, below
    // the threshold of 0.5.
    int red = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            red += picture.at(x, y) == engine::packPixel(255, 0, 0, 255);
    EXPECT_EQ(red, 20 * 10);
    EXPECT_EQ(picture.at(15, 64 - 15), engine::packPixel(255, 0, 0, 255));
    EXPECT_EQ(picture.at(60, 64 - 15), engine::packPixel(0, 0, 0, 255));
}

TEST_F(NodeRender, AtlasLabelDrawsTheGoldCounter)
{
    // The label finds a cell by the distance from its first character, '0', so the map must follow
    // the character codes. ':' comes right after '9' and takes cell 10.
    const std::string map = "0123456789:";
    Image atlas(int(map.size()) * 10, 16);
    for (std::size_t i = 0; i < map.size(); ++i)
        paintGlyph(atlas, int(i) * 10, 0, 10, 16, map[i], engine::packPixel(255, 210, 0, 255));
    save("num/gold_num.png", atlas);
    scene()->addChild(engine::LayerColor::create({20, 40, 20, 255}));
    engine::LabelAtlas* label = engine::LabelAtlas::create("0", "num/gold_num.png", 10, 16, '0');
    ASSERT_NE(label, nullptr);
    label->setString("12:345");
    label->setPosition(10, 24);
    scene()->addChild(label);
    EXPECT_EQ(label->getContentSize(), engine::Size(60, 16));
    expectMatchesGolden(render(), "label_atlas_12_345");
}

TEST_F(NodeRender, AtlasLabelLeavesUnknownCharactersBlank)
{
    // Two cells of 10 hold '0' and '1' only. 'x' lies far past them and draws nothing, yet it
    // still takes up its 10 units, so the '0' after it is found at x = 25.
    save("num/n.png", Image(20, 8, engine::packPixel(255, 255, 255, 255)));
    engine::LabelAtlas* label = engine::LabelAtlas::create("1x0", "num/n.png", 10, 8, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0, 0});
    scene()->addChild(label);
    Image picture = render();
    EXPECT_EQ(picture.at(5, 60), engine::packPixel(255, 255, 255, 255));
    EXPECT_EQ(picture.at(15, 60), engine::packPixel(0, 0, 0, 255));
    EXPECT_EQ(picture.at(25, 60), engine::packPixel(255, 255, 255, 255));
    // A missing image and a cell width of zero both give no label.
    EXPECT_EQ(engine::LabelAtlas::create("1", "num/none.png", 10, 8, '0'), nullptr);
    EXPECT_EQ(engine::LabelAtlas::create("1", "num/n.png", 0, 8, '0'), nullptr);
}

TEST_F(NodeRender, BitmapFontLabelKernsAndCentresLines)
{
    writeDigitFont();
    scene()->addChild(engine::LayerColor::create({40, 20, 50, 255}));
    // The second line is much shorter than the first, which makes the centring visible in the
    // picture.
    engine::LabelBMFont* label =
        engine::LabelBMFont::create("11/24\n7", "fonts/digits.fnt", engine::TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setPosition(48, 32);
    label->setColor({255, 200, 120});
    scene()->addChild(label);
    // Five advances of 10, less 4 for the kerned "11"; two lines of 16.
    EXPECT_EQ(label->getContentSize(), engine::Size(46, 32));
    expectMatchesGolden(render(), "label_bmfont");
}

TEST_F(NodeRender, BrokenFontsGiveNoLabel)
{
    write("fonts/empty.fnt", "");
    write("fonts/garbage.fnt", "this is not a font\n");
    write("fonts/nopage.fnt", "common lineHeight=16 base=13\npage id=0 file=\"absent.png\"\n");
    for (const char* name : {"fonts/none.fnt", "fonts/empty.fnt", "fonts/garbage.fnt", "fonts/nopage.fnt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::LabelBMFont::create("1", name), nullptr);
    }
    // The comparison covers order and count as well. The garbage file adds no entry, and the font
    // lacking its page is reported as the missing image, with the page name taken relative to the
    // font's folder.
    std::vector<engine::MissingAssets::Entry> expected = {
        {"font", "fonts/none.fnt"}, {"font", "fonts/empty.fnt"}, {"image", "fonts/absent.png"}};
    EXPECT_EQ(engine::MissingAssets::entries(), expected);
}

TEST_F(NodeRender, TrueTypeLabelFindsTheSystemFontByFileName)
{
    scene()->addChild(engine::LayerColor::create({0, 0, 0, 255}));
    // Nothing was written to the package folder, so the font has to come from the machine, found
    // by the name without its "fonts/" folder. The test needs DejaVuSans installed.
    engine::LabelTTF* label = engine::LabelTTF::create("Wave 3", "fonts/DejaVuSans.ttf", 18);
    ASSERT_NE(label, nullptr);
    label->setColor({255, 80, 80});
    label->setPosition(48, 32);
    scene()->addChild(label);
    // Loose bounds on width and lit pixels, with no golden picture, leave room for small
    // differences in how glyphs are drawn.
    EXPECT_GT(label->getContentSize().width, 40);
    EXPECT_LT(label->getContentSize().width, 80);
    Image picture = render();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            engine::Pixel p = picture.at(x, y);
            lit += engine::pixelR(p) > 128;
            ASSERT_EQ(engine::pixelB(p), engine::pixelG(p));  // tinted white: green and blue move together
        }
    EXPECT_GT(lit, 60);
    EXPECT_EQ(engine::LabelTTF::create("x", "fonts/NoSuchFont.ttf", 18), nullptr);
    // No name at all is a missing font too, not a folder to read.
    EXPECT_EQ(engine::LabelTTF::create("x", "", 18), nullptr);
    // The font that was found leaves no entry; the two failed requests are listed in the order
    // they were made.
    EXPECT_EQ(engine::MissingAssets::entries(),
              (std::vector<engine::MissingAssets::Entry>{{"font", "fonts/NoSuchFont.ttf"}, {"font", ""}}));
}

} // namespace
