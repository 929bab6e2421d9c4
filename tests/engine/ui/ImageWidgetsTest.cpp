/*
 * Checks which pictures the image widgets choose, what size they take and which pieces they would
 * draw. The fixture registers plain white sprite frames of known sizes, each test builds a widget
 * from them, and the geometry is read back through getSlices as pairs of source and destination
 * rectangles. No pixels are compared. The button test also sends touches through the scene to see
 * the image change, and the last test covers pictures that cannot be found.
 */
#include "UiFixture.h"

#include "engine/base/Log.h"
#include "engine/content/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <cmath>
#include <numeric>

namespace engine::ui {
namespace {

class ImageWidgets : public testing::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        addFrame("panel.png", 60, 40);
        addFrame("hp.png", 200, 20);
        addFrame("btn_on.png", 80, 30);
    }

    // The frame covers its whole texture and is stored under the same name the tests later hand to
    // ImageSource::guess. A name without a slash is looked up among these frames, while one with a
    // slash is taken as an image file.
    static void addFrame(const char* name, int width, int height)
    {
        Texture2D* texture = Texture2D::create(Image(width, height, packPixel(255, 255, 255, 255)), name);
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(texture, Rect(0, 0, float(width), float(height))), name);
    }

    static float area(const std::vector<ImageRenderer::Slice>& slices)
    {
        // The start value has to be 0.0f: std::accumulate keeps its running sum in the type of
        // that argument, so a plain 0 would cut every partial sum to a whole number.
        return std::accumulate(slices.begin(), slices.end(), 0.0f, [](float sum, const ImageRenderer::Slice& s) {
            return sum + s.destination.size.width * s.destination.size.height;
        });
    }
};

TEST_F(ImageWidgets, PlainImageTakesThePictureSizeAndANineSliceKeepsItsOwn)
{
    ImageView* plain = ImageView::create(ImageSource::guess("panel.png"));
    EXPECT_EQ(plain->getContentSize(), Size(60, 40));
    ASSERT_EQ(plain->getSlices().size(), 1u);

    ImageView* sliced = ImageView::create();
    // The rectangle is the part that stretches, measured in the picture. What is left of 60 by 40
    // forms the borders: 60 - 10 - 40 = 10 on the right and 40 - 5 - 30 = 5 on the far side.
    sliced->setCapInsets(Rect(10, 5, 40, 30)); // corners 10 wide, 5 high
    sliced->loadTexture(ImageSource::guess("panel.png"));
    EXPECT_EQ(sliced->getContentSize(), Size(60, 40)) << "no size given yet: the picture's";
    sliced->setContentSize(Size(300, 200));
    sliced->loadTexture(ImageSource::guess("panel.png"));
    EXPECT_EQ(sliced->getContentSize(), Size(300, 200)) << "a nine-slice keeps the size it was given";

    auto slices = sliced->getSlices();
    // The pieces go row by row, so 0 is the first corner, 4 the centre and 8 the opposite corner.
    // In a 300 by 200 view the last corner starts at 300 - 10 = 290 and 200 - 5 = 195, and the
    // centre measures 280 by 190.
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_FLOAT_EQ(area(slices), 300 * 200) << "the pieces cover the whole view without overlap";
    // Corners keep their size; the centre stretches both ways.
    EXPECT_EQ(slices[0].destination, Rect(0, 0, 10, 5));
    EXPECT_EQ(slices[0].source, Rect(0, 0, 10, 5));
    EXPECT_EQ(slices[8].destination, Rect(290, 195, 10, 5));
    EXPECT_EQ(slices[4].destination, Rect(10, 5, 280, 190));
    EXPECT_EQ(slices[4].source, Rect(10, 5, 40, 30));
}

TEST_F(ImageWidgets, NineSliceSmallerThanItsCornersShrinksThemInProportion)
{
    ImageView* sliced = ImageView::create();
    sliced->setCapInsets(Rect(20, 10, 20, 20)); // corners 20 wide, 10 high
    sliced->loadTexture(ImageSource::guess("panel.png"));
    // Two corners of 20 need 40 across and two of 10 need 20 the other way, twice what this view
    // has in both directions. The pieces must still add up to exactly 200 and stay inside the
    // right edge.
    sliced->setContentSize(Size(20, 10));
    auto slices = sliced->getSlices();
    EXPECT_FLOAT_EQ(area(slices), 20 * 10);
    for (const auto& slice : slices)
        EXPECT_LE(slice.destination.getMaxX(), 20.0f);
}

TEST_F(ImageWidgets, LoadingBarShowsItsPercentOfTheWidthFromEitherSide)
{
    LoadingBar* bar = LoadingBar::create(ImageSource::guess("hp.png"), 100);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    struct Case {
        float percent;
        float shown;
        LoadingBar::Direction direction;
        float left;
    };
    // Values outside 0 to 100 are brought to the nearer end, and NAN becomes 0. NAN needs its own
    // case because comparisons with it are false, so a plain minimum and maximum check would let
    // it pass. Filling from the right at 40 percent gives a width of 80 that starts at 200 - 80 =
    // 120.
    const Case cases[] = {
        {100, 100, LoadingBar::Direction::Left, 0},   {40, 40, LoadingBar::Direction::Left, 0},
        {40, 40, LoadingBar::Direction::Right, 120},  {0, 0, LoadingBar::Direction::Left, 0},
        {150, 100, LoadingBar::Direction::Left, 0},   {-5, 0, LoadingBar::Direction::Left, 0},
        {NAN, 0, LoadingBar::Direction::Left, 0},     {21.7f, 21.7f, LoadingBar::Direction::Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.shown);
        auto slices = bar->getSlices();
        // An empty bar has no piece at all, rather than one of zero width, so there is nothing at
        // index 0 to examine.
        if (c.shown == 0) {
            EXPECT_TRUE(slices.empty());
            continue;
        }
        ASSERT_EQ(slices.size(), 1u);
        EXPECT_NEAR(slices[0].destination.size.width, 200 * c.shown / 100, 1e-3);
        EXPECT_NEAR(slices[0].destination.getMinX(), c.left, 1e-3);
        EXPECT_NEAR(slices[0].source.size.width, 200 * c.shown / 100, 1e-3) << "the picture is cut, not squeezed";
    }
}

// Half of 300 is 150, and filling from the right puts the fill between 150 and 300. The nine
// pieces are laid out inside that fill and not cut from the full bar, so both ends of 5 survive:
// one at 150, the other at 300 - 5 = 295, taken from the picture at 5 + 190 = 195.
TEST_F(ImageWidgets, ASlicedLoadingBarKeepsBothEndsAtAnyPercent)
{
    LoadingBar* bar = LoadingBar::create();
    bar->setCapInsets(Rect(5, 2, 190, 16));
    bar->loadTexture(ImageSource::guess("hp.png"));
    bar->setContentSize(Size(300, 20));
    bar->setDirection(LoadingBar::Direction::Right);
    bar->setPercent(50);
    auto slices = bar->getSlices();
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_FLOAT_EQ(area(slices), 150 * 20);
    EXPECT_EQ(slices[0].destination, Rect(150, 0, 5, 2)) << "the left end starts where the fill does";
    EXPECT_EQ(slices[2].source, Rect(195, 0, 5, 2)) << "and the right end is whole";
    EXPECT_EQ(slices[2].destination, Rect(295, 0, 5, 2));
}

TEST_F(ImageWidgets, ButtonShowsPressedWhileHeldAndDisabledWhenOff)
{
    Button* button = Button::create(ImageSource::guess("panel.png"), ImageSource::guess("btn_on.png"));
    // The size comes from the normal picture, 60 by 40, although the pressed one measures 80 by
    // 30.
    EXPECT_EQ(button->getContentSize(), Size(60, 40));
    button->setPosition(Vec2(100, 100));
    scene->addChild(button);
    EXPECT_EQ(button->currentImage().source().name, "panel.png");
    press({100, 100});
    EXPECT_EQ(button->currentImage().source().name, "btn_on.png");
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "press feedback is the screen's job";
    // Dragging off the button brings the normal picture back while the touch is still down. The
    // release then ends that touch before the disabled state is tried.
    move({500, 500});
    EXPECT_EQ(button->currentImage().source().name, "panel.png");
    release({500, 500});

    button->loadTextureDisabled(ImageSource::guess("hp.png"));
    button->setEnabled(false);
    EXPECT_EQ(button->currentImage().source().name, "hp.png");
}

TEST_F(ImageWidgets, AMissingImageIsLoggedAndLeavesAnEmptyWidget)
{
    LogCapture log;
    ImageView* view = ImageView::create();
    // The name is set before loading because each log line begins with it.
    view->setName("pop_icon");
    EXPECT_FALSE(view->loadTexture(ImageSource::guess("nothere.png")));
    EXPECT_FALSE(view->loadTexture(ImageSource::guess("res/nothere.png")));
    EXPECT_TRUE(log.contains("pop_icon: no sprite frame \"nothere.png\"")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("pop_icon: no image file \"res/nothere.png\""));
    EXPECT_EQ(view->getContentSize(), Size());
    EXPECT_TRUE(view->getSlices().empty());
}

} // namespace
} // namespace engine::ui
