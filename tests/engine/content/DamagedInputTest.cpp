/*
 * Feeds broken font and sheet descriptions to the content loaders and checks what comes out.
 * damagedCopies() turns one well-formed text into many broken ones. The label and sheet tests
 * restart the process for each copy, load it, and inspect what survived. A refused copy is fine,
 * so both tests count the survivors and require at least one, since otherwise a loader that
 * refused everything would pass. The remaining test uses hand-written glyph rectangles at the
 * limits of int.
 */
#include "TestPackage.h"

#include "engine/base/Log.h"
#include "engine/content/BitmapFont.h"
#include "engine/content/LabelBMFont.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/platform/Plist.h"
#include "engine/render/Renderer.h"

#include <random>
#include <string>

namespace {

/// Counts frames and checks each lies inside its texture.
struct SpriteFrameCacheAudit {
    // Shared by all damaged copies of one run, so a final value of zero shows that no frame was
    // examined.
    int checked = 0;
    // Uses the texel rectangle because a rotated frame covers its height by its width in the
    // texture: a 10x6 frame at (2,3) spans x 2 to 8 and y 3 to 13. Touching the right or bottom
    // edge exactly is allowed.
    void check(const engine::SpriteFrame& frame, const engine::Texture2D& texture)
    {
        ++checked;
        engine::Rect r = frame.getTexelRect();
        EXPECT_GE(r.getMinX(), 0);
        EXPECT_GE(r.getMinY(), 0);
        EXPECT_LE(r.getMaxX(), float(texture.getPixelsWide()));
        EXPECT_LE(r.getMaxY(), float(texture.getPixelsHigh()));
    }
};

/// Every cut and several hundred byte changes of good files must load or refuse cleanly, never crash or
/// read outside a texture (the sanitizers watch).
class DamagedInput : public TestPackage {
protected:
    // Returns the prefixes first, starting with the empty text and growing by 7 bytes, then 800
    // full-length copies with up to three bytes replaced. The text must not be empty, because its
    // size is the divisor that picks a position.
    static std::vector<std::string> damagedCopies(const std::string& good)
    {
        std::vector<std::string> copies;
        for (std::size_t cut = 0; cut < good.size(); cut += 7)
            copies.push_back(good.substr(0, cut));
        // The fixed seed gives the same copies in each run, so a failure can be repeated.
        std::mt19937 rng(7);
        // A char array rather than a string literal, so that sizeof equals the number of choices
        // and the zero byte in the middle counts as one of them.
        const char replacements[] = {'0', '9', '-', '=', ' ', '"', '\n', '{', '}', ',', 'x', '\0', char(0xff)};
        for (int i = 0; i < 800; ++i) {
            std::string copy = good;
            // Two of the three picks may hit the same position, or write the byte already there,
            // so a copy can differ in fewer than three places.
            for (int k = 0; k < 3; ++k)
                copy[rng() % copy.size()] = replacements[rng() % sizeof replacements];
            copies.push_back(copy);
        }
        return copies;
    }
};

TEST_F(DamagedInput, BitmapFontTextNeverBreaksTheLabel)
{
    writeImage("f/p.png", coordinateImage(32, 16));
    // Even undamaged, glyph 49 overhangs its 32x16 page: it ends at x 38 and y 22. The undamaged
    // text therefore exercises clipping too.
    const std::string good = "info face=\"A\" size=16\ncommon lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1\n"
                             "page id=0 file=\"p.png\"\nchars count=2\n"
                             "char id=48 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n"
                             "char id=49 x=30 y=10 width=8 height=12 xoffset=-3 yoffset=2 xadvance=10 page=0\n"
                             "kernings count=1\nkerning first=48 second=49 amount=-2\n";
    engine::LogCapture quiet;
    int loaded = 0;
    engine::Image target(64, 32);
    for (const std::string& text : damagedCopies(good)) {
        // The same path is rewritten in each round, so the font cached from the previous round has
        // to go first. The page image stays on disk and is written just once.
        restartProcess();
        writeFile("f/p.fnt", text);
        engine::LabelBMFont* label = engine::LabelBMFont::create("0110\n10", "f/p.fnt");
        engine::BitmapFont* font = engine::BitmapFont::getOrLoad("f/p.fnt");
        // The label and the font cache must agree on whether the file is usable.
        EXPECT_EQ(label != nullptr, font != nullptr);
        if (!font)
            continue;
        ++loaded;
        engine::Renderer renderer(target);
        // Flips y for the 32-pixel-high target: y 0 maps to 32, the bottom edge, and y 32 maps to
        // 0, the top.
        renderer.render(label, {1, 0, 0, -1, 0, 32});
        // Glyph rectangles that leave the page are clipped when drawn, never read past it.
        for (char32_t code : {U'0', U'1'}) {
            if (const engine::BitmapFont::Glyph* g = font->findGlyph(code)) {
                EXPECT_LT(std::size_t(g->page), font->getPageCount());
            }
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST_F(DamagedInput, GlyphsReachingBeyondIntAreDropped)
{
    writeImage("f/p.png", coordinateImage(32, 16));
    // Glyph 48 ends at 2147483647 + 10 and glyph 49 at -2147483648 - 8, both outside the range of
    // int. Glyph 50 ends at 10 and is the control that must survive beside them.
    writeFile("f/big.fnt", "common lineHeight=16 base=13\npage id=0 file=\"p.png\"\n"
                           "char id=48 x=2147483647 y=0 width=10 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n"
                           "char id=49 x=0 y=-2147483648 width=8 height=-8 xoffset=0 yoffset=0 xadvance=9 page=0\n"
                           "char id=50 x=2 y=2 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n");
    engine::LabelBMFont* label = engine::LabelBMFont::create("012", "f/big.fnt");
    ASSERT_NE(label, nullptr);
    engine::BitmapFont* font = engine::BitmapFont::getOrLoad("f/big.fnt");
    EXPECT_EQ(font->findGlyph(U'0'), nullptr);
    EXPECT_EQ(font->findGlyph(U'1'), nullptr);
    EXPECT_NE(font->findGlyph(U'2'), nullptr);
    engine::Image target(32, 16);
    engine::Renderer renderer(target);
    // Drawing the text with two of its three glyphs dropped must work as well. The label's origin
    // lands in the middle of the 32x16 target.
    renderer.render(label, {1, 0, 0, -1, 16, 8});
}

TEST_F(DamagedInput, SheetPlistsNeverYieldFramesOutsideTheTexture)
{
    // Held by a RefPtr so that this one texture stays alive through the restarts in the loop.
    const engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create(coordinateImage(32, 32));
    // The two frames spell their keys differently, frame and rotated against textureRect and
    // textureRotated, so the damage reaches both spellings. The second frame ends exactly at 32,
    // the texture's edge.
    const std::string good =
        "<plist><dict><key>frames</key><dict>"
        "<key>a.png</key><dict><key>frame</key><string>{{2,3},{10,6}}</string><key>offset</key><string>{1,-1}</string>"
        "<key>rotated</key><true/><key>sourceSize</key><string>{12,9}</string></dict>"
        "<key>b.png</key><dict><key>textureRect</key><string>{{20,20},{12,12}}</string>"
        "<key>textureRotated</key><false/></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    engine::LogCapture quiet;
    SpriteFrameCacheAudit audit;
    for (const std::string& text : damagedCopies(good)) {
        restartProcess();
        engine::Value sheet = engine::parsePlist(text, nullptr);
        // Fetched again in each round, after the restart. The result of adding the sheet is
        // ignored, because refusing it is as acceptable as loading it.
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        (void)cache->addSpriteFramesWithDictionary(sheet.asValueMap(), texture, "damaged.plist");
        for (const char* name : {"a.png", "b.png"}) {
            if (engine::SpriteFrame* frame = cache->findSpriteFrame(name))
                audit.check(*frame, *texture);
        }
    }
    EXPECT_GT(audit.checked, 0);
}

} // namespace
