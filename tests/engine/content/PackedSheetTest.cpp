/*
 * Loads a sheet written by the packer and checks that its frames come back as the original
 * pictures. One test compares the numbers stored in the frames; the others draw a frame through a
 * sprite and compare the result texel by texel with a formula. drawFrame() and expectPicture()
 * work as a pair: the first returns an empty image on failure, which the second reports as a wrong
 * size.
 */
#include "TestPackage.h"

#include "engine/content/Sprite.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/render/Renderer.h"

#include <array>
#include <functional>
#include <string>

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;

// The alpha of 255 leaves the colour channels unchanged by premultiplying, so drawn texels can be
// compared exactly.
const engine::Pixel kRed = engine::packPixel(0xdc, 0, 0, 255);
const engine::Pixel kGreen = engine::packPixel(0, 0xc8, 0, 255);
const engine::Pixel kBlue = engine::packPixel(0, 0, 0xe6, 255);
const engine::Pixel kWhite = engine::packPixel(255, 255, 255, 255);

/// The sheet made by the packer, loaded from the fixtures folder.
class PackedSheet : public TestPackage {
protected:
    void SetUp() override
    {
        TestPackage::SetUp();
        // Must follow the base SetUp(), which points the root at the temporary folder. A later
        // restartProcess() would undo this and drop the loaded sheet.
        engine::FileUtils::getInstance()->setPackageRoot(std::string(IRONHOLD_TEST_DIR) + "/fixtures");
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("packed-sheet.plist"));
    }

    /// Draws a frame upright at its untrimmed size, one texel per pixel.
    static engine::Image drawFrame(const char* name)
    {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns an image.
        EXPECT_NE(sprite, nullptr);
        if (!sprite)
            return {};
        // With the anchor at the lower left corner, the sprite's content fills the picture
        // exactly, and the transform below turns y over so that row 0 is the top.
        sprite->setAnchorPoint({0, 0});
        Size size = sprite->getContentSize();
        engine::Image picture(int(size.width), int(size.height));
        engine::Renderer renderer(picture);
        renderer.render(sprite, {1, 0, 0, -1, 0, size.height});
        return picture;
    }

    static void expectPicture(const engine::Image& picture, int w, int h,
                              const std::function<engine::Pixel(int x, int y)>& expected)
    {
        // The size is checked first so that the loops stay inside the picture. The first wrong
        // texel ends the comparison instead of flooding the output.
        ASSERT_EQ(picture.width(), w);
        ASSERT_EQ(picture.height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(picture.at(x, y), expected(x, y)) << "texel " << x << "," << y;
    }
};

TEST_F(PackedSheet, FramesKeepThePackersRectanglesOffsetsAndRotation)
{
    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size originalSize;
    };
    // The rectangles give the upright size. The turned frame is 6x4 here but covers 4x6 texels in
    // the sheet, from y 57 to 63 of 64.
    const Case cases[] = {
        {"tall.png", {1, 1, 8, 40}, false, {0, 0}, {8, 40}},
        {"plain.png", {1, 43, 12, 12}, false, {0, 0}, {12, 12}},
        {"trimmed.png", {1, 57, 6, 4}, true, {-4, 4}, {20, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->getOriginalSize(), c.originalSize);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 14);
        EXPECT_EQ(frame->getTexture()->getPixelsHigh(), 64);
    }
}

TEST_F(PackedSheet, TrimmedTurnedFrameDrawsBackAsItsPicture)
{
    // The 6x4 frame sits in a 20x16 picture with offset (-4,4). Its left edge is (20 - 6) / 2 - 4
    // = 3, its bottom margin (16 - 4) / 2 + 4 = 10, which leaves 2 rows above it. Red must be on
    // the left and blue on the right: a turn the wrong way would swap them.
    expectPicture(drawFrame("trimmed.png"), 20, 16, [](int x, int y) -> engine::Pixel {
        if (x < 3 || x >= 9 || y < 2 || y >= 6)
            return 0;
        return x < 6 ? kRed : kBlue;
    });
}

TEST_F(PackedSheet, UprightFramesDrawBackAsTheirPictures)
{
    // Four bands of 10 rows, from red at the top to white: row 39 gives index 3, the last one.
    expectPicture(drawFrame("tall.png"), 8, 40, [](int, int y) {
        return std::array {kRed, kGreen, kBlue, kWhite}[std::size_t(y / 10)];
    });
    // The largest product is 11 * 20 = 220, so the casts to a byte lose nothing.
    expectPicture(drawFrame("plain.png"), 12, 12,
        [](int x, int y) { return engine::premultiply(std::uint8_t(x * 20), std::uint8_t(y * 20), 0x80, 0xff); });
}

} // namespace
