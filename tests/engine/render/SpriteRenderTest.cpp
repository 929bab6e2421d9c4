/*
 * Draws small painted sprites, layers and progress bars into an image and checks the pixels,
 * either against a stored golden picture or against colours worked out by hand. The turned-frame
 * tests need no stored picture: they place an upright picture and its copy from a sheet half a
 * screen apart and require both halves to match pixel for pixel. Scene positions count y upwards,
 * while the painters and picture.at count rows from the top, so expected rows have to be
 * converted. A test that draws in a loop empties the scene before each new arrangement.
 */
#include "Golden.h"
#include "SceneFixture.h"

#include "engine/content/LayerColor.h"
#include "engine/content/ProgressTimer.h"
#include "engine/content/Sprite.h"

#include <cmath>

namespace {

using engine::Color4B;
using engine::Sprite;

class SpriteRender : public SceneFixture {};

TEST_F(SpriteRender, RotatedScaledSpriteTurnsAboutAnOffCentreAnchor)
{
    scene()->addChild(engine::LayerColor::create({40, 40, 40, 255}));
    Sprite* sprite = Sprite::createWithTexture(quarters(20, 12));
    // The anchor is a share of the size measured from the bottom-left corner, so the pivot lies
    // 0.25 x 20 = 5 right and 0.75 x 12 = 9 up, before scaling.
    sprite->setAnchorPoint({0.25f, 0.75f});
    sprite->setPosition(48, 32);
    sprite->setRotation(30);
    sprite->setScale(1.5f, 2.0f);
    scene()->addChild(sprite);
    // A marker on the anchor: the turn must pivot here.
    scene()->addChild(engine::LayerColor::create({255, 255, 0, 255}, 1, 1));
    // Index 2 is the marker because the three children share one z and so keep the order they were
    // added in. Another child added earlier would shift it.
    scene()->getChildren().at(2)->setPosition(48, 32);
    expectMatchesGolden(render(), "sprite_rotated_scaled", 2, 4);
}

TEST_F(SpriteRender, TrimmedTurnedFrameDrawsLikeTheUprightPicture)
{
    // The upright 16 x 12 picture holds a 12 x 8 opaque part at (1, 1) from its top-left corner.
    engine::Texture2D* upright = paint(16, 12, [](int x, int y) -> Color4B {
        if (x < 1 || x >= 13 || y < 1 || y >= 9)
            return {0, 0, 0, 0};
        // Each opaque pixel gets a colour of its own, so a shift or flip of even one pixel breaks
        // the match. The largest values, 20 x 12 = 240 and 25 x 8 = 200, still fit a byte.
        return {std::uint8_t(20 * x), std::uint8_t(25 * y), 128, 255};
    });
    // A sheet stores that part turned a quarter clockwise at (3, 2): stored (h - 1 - oy, ox).
    engine::Texture2D* sheet = paint(20, 20, [](int sx, int sy) -> Color4B {
        // Turns a sheet position back into the part's own column and row. Sheet pixel (3, 2) gives
        // x = 0, y = 7: the part's bottom-left corner, which a clockwise quarter turn moves to the
        // top left.
        int x = sy - 2, y = 8 - 1 - (sx - 3);
        if (x < 0 || x >= 12 || y < 0 || y >= 8)
            return {255, 0, 255, 255};
        // Adding 1 leads from part coordinates to those of the upright picture. The magenta around
        // the part makes any sampling outside the frame visible.
        return {std::uint8_t(20 * (x + 1)), std::uint8_t(25 * (y + 1)), 128, 255};
    });
    // The rectangle gives the size before the turn, 12 x 8, although the part covers 8 x 12 on the
    // sheet. The offset leads from the picture's centre to the part's centre with y up: (8, 6) to
    // (7, 5) from the top left, hence (-1, 1).
    engine::SpriteFrame* frame = engine::SpriteFrame::create(sheet, {3, 2, 12, 8}, true, {-1, 1}, {16, 12});
    Sprite* a = Sprite::createWithTexture(upright);
    Sprite* b = Sprite::createWithSpriteFrame(frame);
    ASSERT_EQ(b->getContentSize(), a->getContentSize());
    for (float rotation : {0.0f, 90.0f}) {
        SCOPED_TRACE(rotation);
        // On the second pass both sprites still belong to the scene, and adding a node that has a
        // parent is an assertion.
        scene()->removeAllChildren();
        a->setPosition(24, 32);
        // The 48 between the two sprites must equal kWidth / 2, or the halves compared below do
        // not line up.
        b->setPosition(72, 32);
        a->setRotation(rotation);
        b->setRotation(rotation);
        scene()->addChild(a);
        scene()->addChild(b);
        engine::Image picture = render();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth / 2; ++x)
                ASSERT_EQ(picture.at(x, y), picture.at(x + kWidth / 2, y)) << x << "," << y;
    }
}

TEST_F(SpriteRender, ProgressBarOfATurnedFrameShowsTheSameShareAsTheUprightPicture)
{
    engine::Texture2D* upright = paint(12, 6, [](int x, int y) -> Color4B {
        return {std::uint8_t(20 * x), std::uint8_t(40 * y), 90, 255};
    });
    // The same picture stored a quarter turned clockwise at (2, 1) of a sheet.
    engine::Texture2D* sheet = paint(10, 16, [](int sx, int sy) -> Color4B {
        int x = sy - 1, y = 6 - 1 - (sx - 2);
        if (x < 0 || x >= 12 || y < 0 || y >= 6)
            return {255, 0, 255, 255};
        return {std::uint8_t(20 * x), std::uint8_t(40 * y), 90, 255};
    });
    engine::SpriteFrame* turned = engine::SpriteFrame::create(sheet, {2, 1, 12, 6}, true, {0, 0}, {12, 6});
    engine::Sprite* sources[] = {Sprite::createWithTexture(upright), Sprite::createWithSpriteFrame(turned)};
    for (int i = 0; i < 2; ++i) {
        engine::ProgressTimer* bar = engine::ProgressTimer::create(sources[i]);
        bar->setMidpoint({0, 1});
        // Only the width follows the percentage, and a midpoint x of 0 holds the left edge, so 50
        // % of 12 columns shows columns 0 to 5.
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(50);
        bar->setPosition(24 + 48 * i, 32);
        scene()->addChild(bar);
    }
    engine::Image picture = render();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x)
            ASSERT_EQ(picture.at(x, y), picture.at(x + kWidth / 2, y)) << x << "," << y;
    // The bar's left edge is 24 - 6 = 18. Column 5 was painted with red 20 x 5 = 100, and row 0
    // with green 0.
    EXPECT_EQ(picture.at(18 + 5, 29), engine::packPixel(100, 0, 90, 255));   // last shown column, top row
    EXPECT_EQ(picture.at(18 + 6, 29), engine::packPixel(0, 0, 0, 255));      // first hidden one
}

TEST_F(SpriteRender, FlipsMirrorInsideTheContent)
{
    engine::Texture2D* texture = quarters(8, 6);
    struct Case {
        bool flipX, flipY;
        engine::Pixel topLeft;
    };
    const Case cases[] = {
        {false, false, engine::packPixel(220, 0, 0, 255)},
        {true, false, engine::packPixel(0, 200, 0, 255)},
        {false, true, engine::packPixel(0, 0, 230, 255)},
        {true, true, engine::packPixel(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        scene()->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        // Puts the top edge of the 6-high sprite at the top of the screen, so pixel (0, 0) is its
        // top-left corner. A flip about the anchor instead of inside the content would move the
        // sprite off that pixel.
        sprite->setPosition(0, kHeight - 6);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene()->addChild(sprite);
        EXPECT_EQ(render().at(0, 0), c.topLeft);
    }
}

TEST_F(SpriteRender, NestedOpacityCascades)
{
    scene()->addChild(engine::LayerColor::create({255, 255, 255, 255}));
    engine::Node* group = engine::Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setOpacity(128);
    scene()->addChild(group);
    for (int i = 0; i < 3; ++i) {
        engine::LayerColor* square = engine::LayerColor::create({0, 0, 255, 255}, 24, 24);
        square->setPosition(8 + 28 * i, 20);
        // The squares' own opacities are 255, 175 and 95. Scaled by the group's 128 / 255 they
        // show at 128, about 88 and about 48.
        square->setOpacity(std::uint8_t(255 - 80 * i));
        group->addChild(square);
    }
    // Outside the group the same square is fully opaque.
    engine::LayerColor* plain = engine::LayerColor::create({0, 0, 255, 255}, 8, 8);
    plain->setPosition(0, 0);
    scene()->addChild(plain);
    engine::Image picture = render();
    expectMatchesGolden(picture, "nested_opacity");
    // This pixel lies in the first square: blue at 128 of 255 over white leaves 127 in red and
    // green.
    EXPECT_EQ(picture.at(10, 30), engine::packPixel(127, 127, 255, 255));
}

TEST_F(SpriteRender, TintMultipliesTheTexture)
{
    scene()->addChild(engine::LayerColor::create({30, 30, 30, 255}));
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createWithTexture(quarters(24, 24));
        sprite->setPosition(18 + 30 * i, 32);
        const engine::Color3B tints[] = {{255, 255, 255}, {255, 128, 0}, {0, 255, 255}};
        sprite->setColor(tints[i]);
        scene()->addChild(sprite);
    }
    engine::Image picture = render();
    expectMatchesGolden(picture, "tint");
    struct Probe {
        int x, y;
        engine::Pixel expected;
    };
    // The sprites span x 6 to 30, 36 to 60 and 66 to 90, and their quarters meet at the centres.
    // Tints multiply channel by channel: green 200 x 128 / 255 gives 100, and blue under a tint
    // without blue gives 0.
    const Probe probes[] = {
        {12, 26, engine::packPixel(220, 0, 0, 255)},   // untinted red
        {40, 38, engine::packPixel(0, 0, 0, 255)},     // blue under orange
        {52, 26, engine::packPixel(0, 100, 0, 255)},   // green under orange
        {72, 26, engine::packPixel(0, 0, 0, 255)},     // red under cyan
        {84, 38, engine::packPixel(0, 255, 255, 255)}, // white under cyan
    };
    for (const Probe& p : probes)
        EXPECT_EQ(picture.at(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(SpriteRender, MissingPicturesGiveNullAndAreRecorded)
{
    engine::FileUtils::getInstance()->setPackageRoot(IRONHOLD_TEST_DIR);
    EXPECT_EQ(Sprite::create("nowhere/none.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("none.png"), nullptr);
    std::vector<engine::MissingAssets::Entry> expected = {{"image", "nowhere/none.png"}, {"frame", "none.png"}};
    // The whole list is compared, so the entries must come in the order of the two calls with
    // nothing else recorded.
    EXPECT_EQ(engine::MissingAssets::entries(), expected);
}

TEST_F(SpriteRender, FramesPlacedFarOffOrAtNaNDrawNothing)
{
    engine::Texture2D* texture = quarters(8, 8);
    // The first two values lie outside the range of a 32-bit int, where converting a float is
    // undefined. NaN makes every ordered comparison false, so a plain range test can let it
    // through.
    const engine::Vec2 offsets[] = {{0, 2147483648.0f}, {-3e9f, 0}, {NAN, 0}};
    for (engine::Vec2 offset : offsets) {
        SCOPED_TRACE(offset.x);
        scene()->removeAllChildren();
        engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, {0, 0, 8, 8}, false, offset, {8, 8});
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene()->addChild(sprite);
        engine::Image picture = render();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(picture.at(x, y), engine::packPixel(0, 0, 0, 255)) << x << "," << y;
    }
}

} // namespace
