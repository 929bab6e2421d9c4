/*
 * Renders small scenes of widgets into an image in memory and compares single pixels with the
 * expected colours. SetUp registers generated pictures as sprite frames, the tests place widgets
 * that use them, and at() draws the scene on first use and then reads from that drawing. A test
 * that changes a widget after reading a pixel has to empty the kept frame, or it goes on seeing
 * the old picture.
 */
#include "UiFixture.h"

#include "engine/content/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

constexpr Pixel kRed = packPixel(255, 0, 0, 255);
constexpr Pixel kBlue = packPixel(0, 0, 255, 255);
constexpr Pixel kGreen = packPixel(0, 255, 0, 255);
// Also what a point reads where no widget has drawn.
constexpr Pixel kBlack = packPixel(0, 0, 0, 255);

/// Pixels compared at design points: the frame is the design size, y turned down.
class WidgetDrawing : public testing::UiFixture {
protected:
    void SetUp() override
    {
        // The base goes first because it resets the process; the frames belong in the one it
        // starts.
        UiFixture::SetUp();
        // A 6 x 6 picture: a red ring two texels wide around a blue centre.
        Image ring(6, 6, kRed);
        // Texels 2 and 3 on both axes are blue, which matches the cap insets of the nine-slice
        // test.
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                ring.set(x, y, kBlue);
        addFrame("ring.png", std::move(ring));
        addFrame("green.png", Image(10, 10, kGreen));
    }

    static void addFrame(const char* name, Image image)
    {
        Texture2D* texture = Texture2D::create(std::move(image), name);
        Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, whole), name);
    }

    // Rows count down from the top, so y 100.5 reads row 1035. x must lie in 0 up to but not
    // including 640, and y above 0 up to 1136, since y 0 would give row 1136, one past the last.
    Pixel at(float x, float y)
    {
        if (_frame.empty()) {
            _frame = Image(640, 1136);
            renderScene(scene, _frame);
        }
        return _frame.at(int(x), int(1136 - y));
    }

    // Empty means not drawn yet; assigning Image() makes the next at() render again.
    Image _frame;
};

TEST_F(WidgetDrawing, NineSliceKeepsItsCornersAndStretchesTheMiddle)
{
    ImageView* view = ImageView::create();
    view->setCapInsets(Rect(2, 2, 2, 2));
    view->loadTexture(ImageSource::guess("ring.png"));
    view->setContentSize(Size(100, 60));
    // With the anchor at the lower left corner the view covers x 100..200 and y 100..160, leaving
    // a blue middle of x 102..198 and y 102..158.
    view->setAnchorPoint(Vec2());
    view->setPosition(Vec2(100, 100));
    scene->addChild(view);

    EXPECT_EQ(at(100.5f, 100.5f), kRed);  // corner
    EXPECT_EQ(at(101.5f, 158.5f), kRed);  // top-left corner, still 2 points
    EXPECT_EQ(at(150, 101), kRed);        // bottom edge: stretched along, 2 high
    EXPECT_EQ(at(150, 103), kBlue);       // just inside: centre
    EXPECT_EQ(at(150, 130), kBlue);
    EXPECT_EQ(at(197, 130), kBlue);
    EXPECT_EQ(at(199, 130), kRed);        // right edge
    EXPECT_EQ(at(201, 130), kBlack);      // outside
}

TEST_F(WidgetDrawing, LoadingBarDrawsOnlyItsShare)
{
    // 30 percent of 100 points fills x 100..130, and the samples at 128 and 132 sit on either side
    // of that edge. Filled from the right it becomes x 170..200.
    LoadingBar* bar = LoadingBar::create(ImageSource::guess("green.png"), 30);
    bar->setContentSize(Size(100, 10)); // stretched picture
    bar->setAnchorPoint(Vec2());
    bar->setPosition(Vec2(100, 200));
    scene->addChild(bar);
    EXPECT_EQ(at(101, 205), kGreen);
    EXPECT_EQ(at(128, 205), kGreen);
    EXPECT_EQ(at(132, 205), kBlack);
    bar->setDirection(LoadingBar::Direction::Right);
    _frame = Image();
    EXPECT_EQ(at(101, 205), kBlack);
    EXPECT_EQ(at(199, 205), kGreen);
}

TEST_F(WidgetDrawing, LayoutBackgroundColourOpacityAndClipping)
{
    Layout* layout = Layout::create();
    layout->setContentSize(Size(50, 50));
    layout->setPosition(Vec2(300, 300));
    layout->setBackGroundColor(Color3B::RED);
    layout->setClippingEnabled(true);
    ImageView* child = ImageView::create(ImageSource::guess("green.png"));
    child->setContentSize(Size(100, 20)); // sticks out to the right
    // Centred at 50 and 100 wide, the child spans x 300..400 on screen while the layout ends at
    // 350, so x 360 shows whether clipping is on.
    child->setPosition(Vec2(50, 10));
    layout->addChild(child);
    scene->addChild(layout);

    EXPECT_EQ(at(310, 340), kRed);
    EXPECT_EQ(at(320, 10 + 300), kGreen);
    EXPECT_EQ(at(360, 310), kBlack) << "the child is clipped to the layout";

    layout->setClippingEnabled(false);
    layout->setOpacity(128);
    _frame = Image();
    // 255 * 128 / 255 gives 128 of green over the black background.
    EXPECT_EQ(at(360, 310), packPixel(0, 128, 0, 255)) << "opacity cascades to the child";
}

TEST_F(WidgetDrawing, DimmedAndDisabledButtons)
{
    addFrame("off.png", Image(10, 10, kBlue));
    Button* button = Button::create(ImageSource::guess("green.png"), {}, ImageSource::guess("off.png"));
    button->setAnchorPoint(Vec2());
    button->setPosition(Vec2(10, 10));
    scene->addChild(button);
    EXPECT_EQ(at(15, 15), kGreen);
    button->setBright(false);
    _frame = Image();
    // The normal picture is drawn at half strength, 255 down to 127, rather than swapped for the
    // disabled one.
    EXPECT_EQ(at(15, 15), packPixel(0, 127, 0, 255));
    // Undone first, so the next check sees the disabled picture at full colour.
    button->setBright(true);
    button->setEnabled(false);
    _frame = Image();
    EXPECT_EQ(at(15, 15), kBlue);
}

TEST_F(WidgetDrawing, TextTakesTheSizeOfItsWordsAndDrawsThem)
{
    Text* text = Text::create("Ironhold", "", 30);
    ASSERT_TRUE(text);
    EXPECT_GT(text->getContentSize().width, 60);
    EXPECT_GT(text->getContentSize().height, 20);
    float narrow = text->getContentSize().width;
    text->setString("Ironhold Ironhold");
    // Two words and a space should be a little over twice as wide; 1.8 leaves room for font
    // metrics.
    EXPECT_GT(text->getContentSize().width, narrow * 1.8f);

    text->setAnchorPoint(Vec2());
    text->setPosition(Vec2(100, 500));
    text->setColor(Color3B::GREEN);
    scene->addChild(text);
    int lit = 0;
    const Size size = text->getContentSize();
    // Counts every pixel that is not background, blended glyph edges included, so the check does
    // not depend on exact letter shapes.
    for (float y = 500; y < 500 + size.height; y += 1)
        for (float x = 100; x < 100 + size.width; x += 1)
            lit += at(x, y) != kBlack;
    EXPECT_GT(lit, 50) << "the words are drawn";
}

} // namespace
} // namespace engine::ui
