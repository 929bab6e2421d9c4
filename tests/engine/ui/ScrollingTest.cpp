/*
 * Feeds presses, moves and releases to the director and checks where scroll views and page views
 * leave their content. Positions are read from the inner container or the pages with y pointing
 * up, so a scroll view showing its top has a negative inner y and one showing its bottom has 0. A
 * drag moves the content without a frame being ticked, but coasting and the page turn event need
 * frames, so tests of those call advance() before they look. The fixture's log of page turns links
 * a page view's listener to the checks.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine::ui {
namespace {

class Scrolling : public testing::UiFixture {
protected:
    /// A 600 x 700 view at the origin with a 600 x 1260 inner container.
    ScrollView* addScrollView()
    {
        ScrollView* view = ScrollView::create();
        view->setContentSize(Size(600, 700));
        // The container comes to rest at y 700 - 1260 = -560, which lines its top edge up with the
        // top of the view.
        view->setInnerContainerSize(Size(600, 1260));
        scene->addChild(view);
        return view;
    }

    /// Three 600 x 800 pages.
    PageView* addPageView()
    {
        PageView* view = PageView::create();
        view->setContentSize(Size(600, 800));
        for (int i = 0; i < 3; ++i)
            view->addPage(Layout::create());
        scene->addChild(view);
        // The index is read from the sender when the event fires, so the log shows which page was
        // current at that moment, in event order.
        view->addEventListener([this](Ref* sender, PageView::EventType) {
            turns.push_back(static_cast<PageView*>(sender)->getCurrentPageIndex());
        });
        return view;
    }

    // Moves in equal steps with the last one exactly at the end point: (300, 600) to (300, 700)
    // passes y 620, 640, 660, 680 and 700. No frame is ticked in between, so a position read
    // straight afterwards holds no coasting. Steps must be at least 1, or the finger lifts without
    // having moved.
    void drag(Vec2 from, Vec2 to, int steps = 5)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (float(i) / float(steps)));
        release(to);
    }

    // Grows over the whole test; clear it before checking a single turn.
    std::vector<int> turns;
};

TEST_F(Scrolling, InnerContainerSizeIsNeverShorterThanTheViewAndKeepsItsTop)
{
    ScrollView* view = addScrollView();
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 1260));
    // Shows the top of the content first.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 700 - 1260);
    // 0 percent is the top of the content and 100 the bottom, the reverse of the way inner y
    // grows.
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);

    // Growing the content keeps its top edge where it was on screen.
    view->setInnerContainerSize(Size(600, 1460));
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 1460));
    // Position plus height is the top edge: y has to drop from -560 to -760 to keep it at 700.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY() + 1460, 700);

    view->setInnerContainerSize(Size(100, 300));
    // Width and height are raised separately to the view's own size, 100 to 600 and 300 to 700.
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 700));

    // A shorter view (as the upgrade screen makes them) still scrolls within the content.
    view->setInnerContainerSize(Size(600, 1260));
    view->setContentSize(Size(600, 500));
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 1260));
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100);
    // Halfway between the top at 500 - 1260 = -760 and the bottom at 0 is -380, so the range must
    // follow the new view height.
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), (500 - 1260) / 2.0f);
}

TEST_F(Scrolling, ChildrenGoIntoTheInnerContainerAndAreFoundByName)
{
    ScrollView* view = addScrollView();
    Node* row = Node::create();
    row->setName("tagView1");
    view->addChild(row);
    // The view hands its children on to the inner container, so removeChild() on the view has to
    // look there as well.
    EXPECT_EQ(row->getParent(), view->getInnerContainer());
    EXPECT_EQ(findNodeByName(scene, "tagView1"), row);
    view->removeChild(row);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(Scrolling, DraggingScrollsWithinTheContentAndTakesTheTouchFromARow)
{
    ScrollView* view = addScrollView();
    Button* row = Button::create();
    row->setContentSize(Size(600, 200));
    row->setPosition(Vec2(300, 1160)); // the top row: on screen at y 500..700
    view->addChild(row);
    std::vector<Widget::TouchEventType> heard;
    row->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { heard.push_back(t); });

    const float top = view->getInnerContainer()->getPositionY();
    // All 100 points count, including those moved before the scroll view took the touch over from
    // the row.
    drag({300, 600}, {300, 700});
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), top + 100)
        << "the content follows the finger";
    // Stops the test here if nothing was heard, since back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), Widget::TouchEventType::Canceled) << "a drag is not a tap on the row";

    // Far past the end: clamped at the bottom of the content.
    drag({300, 100}, {300, 1100});
    // The content stood at -460, so 1000 more points would carry it to 540 without the clamp.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 0);

    // A small wobble is still a tap.
    heard.clear();
    // The row is above the visible part while the bottom is shown; the tap below needs it back at
    // y 500..700.
    view->jumpToTop();
    press({300, 600});
    move({302, 604});
    release({302, 604});
    EXPECT_EQ(heard.back(), Widget::TouchEventType::Ended);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), top);
}

TEST_F(Scrolling, AFlickCoastsOnAndSlowsDownUntilTouchedAgain)
{
    ScrollView* view = addScrollView();
    // Moves the finger up by perFrame points in each frame, then holds it still for stillFrames
    // before lifting. Ticking between moves is what gives the finger a speed. Returns the inner y
    // right at the release, before any coasting.
    auto flick = [&](float perFrame, int frames, int stillFrames) {
        press({300, 300});
        Vec2 at{300, 300};
        for (int i = 0; i < frames; ++i) {
            at.y += perFrame;
            move(at);
            director()->tick(1.0f / 60);
        }
        for (int i = 0; i < stillFrames; ++i)
            director()->tick(1.0f / 60);
        release(at);
        return view->getInnerContainer()->getPositionY();
    };

    float released = flick(5, 6, 0); // 300 points a second upwards
    EXPECT_TRUE(view->isCoasting());
    advance(0.1f);
    float coasted = view->getInnerContainer()->getPositionY();
    EXPECT_GT(coasted, released + 5);
    advance(3.0f);
    EXPECT_FALSE(view->isCoasting()) << "it slows down to a stop";
    float rest = view->getInnerContainer()->getPositionY();
    // A speed v that decays exponentially at rate k covers v / k in total, here 300 / kCoastDecay;
    // the extra point is slack for whole frames and rounding.
    EXPECT_LT(rest - released, 300.0f / ScrollView::kCoastDecay + 1) << "no further than the speed allows";
    advance(1.0f);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), rest);

    // A finger that comes to rest before lifting leaves the content where it is.
    view->jumpToTop();
    // Ten still frames are a sixth of a second without a move, enough for the earlier speed to be
    // forgotten.
    float held = flick(5, 6, 10);
    advance(0.5f);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), held);

    // A touch stops the coasting at once; the end of the content stops it too.
    view->jumpToTop();
    flick(20, 6, 0);
    advance(0.05f);
    // The finger stays down through the half second below, so the content must already have
    // stopped at the press and not at the release.
    press({300, 300});
    float caught = view->getInnerContainer()->getPositionY();
    advance(0.5f);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), caught);
    // Lifts the finger before the next flick presses with the same touch id.
    release({300, 300});
    // 360 points by hand and a speed of 3600 points a second are enough to run into the end.
    flick(60, 6, 0);
    advance(2.0f);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), 0);
    EXPECT_FALSE(view->isCoasting());
}

TEST_F(Scrolling, AScrollViewWithTouchesOffDoesNotScroll)
{
    ScrollView* view = addScrollView();
    view->setTouchEnabled(false);
    const float top = view->getInnerContainer()->getPositionY();
    // The content has 560 points of room, so a 300 point drag would show if it were taken.
    drag({300, 300}, {300, 600});
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), top);
}

TEST_F(Scrolling, PageViewTurnsByScrollToPageAndReportsWhenItArrives)
{
    PageView* view = addPageView();
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    view->scrollToPage(2);
    // The index changes as soon as the turn is asked for, while the event comes only after the
    // movement.
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_TRUE(turns.empty()) << "the event waits for the pages to come to rest";
    advance(PageView::kTurnTime / 2);
    EXPECT_TRUE(turns.empty());
    // The extra 0.05 s is a margin of about three frames, as advance() moves in whole frames.
    advance(PageView::kTurnTime / 2 + 0.05f);
    EXPECT_EQ(turns, std::vector<int>{2});
    EXPECT_FLOAT_EQ(view->getPage(2)->getPositionX(), 0);
    // Pages lie one view width apart, so page 0 is at (0 - 2) * 600.
    EXPECT_FLOAT_EQ(view->getPage(0)->getPositionX(), -1200);

    // Indexes outside the pages are ignored; the page already shown still reports.
    view->scrollToPage(3);
    view->scrollToPage(-1);
    advance(0.5f);
    EXPECT_EQ(turns, std::vector<int>{2});
    view->scrollToPage(2);
    advance(0.1f);
    // The extra parentheses stop the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(turns, (std::vector<int>{2, 2}));
}

TEST_F(Scrolling, PageViewTurnsBySwipe)
{
    PageView* view = addPageView();
    struct Case {
        float dx;
        int expected;
    };
    // A quarter of the width (150) is needed; the pages end at both sides.
    const Case cases[] = {{-200, 1}, {-200, 2}, {-300, 2}, {100, 2}, {200, 1}, {400, 0}, {200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        turns.clear();
        drag({300, 400}, {300 + c.dx, 400});
        advance(PageView::kTurnTime + 0.05f);
        EXPECT_EQ(view->getCurrentPageIndex(), c.expected);
        // One event is due per swipe, even when the pages fall back to where they were.
        EXPECT_EQ(turns, std::vector<int>{c.expected});
        EXPECT_FLOAT_EQ(view->getPage(c.expected)->getPositionX(), 0);
    }
}

TEST_F(Scrolling, ASwipeOverAButtonOnAPageTurnsThePageInsteadOfPressingIt)
{
    PageView* view = addPageView();
    Button* button = Button::create();
    button->setContentSize(Size(400, 400));
    button->setPosition(Vec2(300, 400));
    view->getPage(0)->addChild(button);
    std::vector<Widget::TouchEventType> heard;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { heard.push_back(t); });

    // The button covers x 100..500, so both ends of the swipe lie on it; the cancel comes from the
    // page taking the touch, not from the finger leaving the button.
    drag({400, 400}, {150, 400});
    advance(PageView::kTurnTime + 0.05f);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), Widget::TouchEventType::Canceled);

    // The button on the page now out of sight does not take touches.
    heard.clear();
    press({300, 400});
    release({300, 400});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Scrolling, TheFirstScrollerToTakeADragKeepsItToTheEnd)
{
    PageView* pages = addPageView();
    ScrollView* list = ScrollView::create();
    list->setContentSize(Size(600, 800));
    list->setInnerContainerSize(Size(600, 2000));
    pages->getPage(0)->addChild(list);
    Button* row = Button::create();
    row->setContentSize(Size(600, 800));
    // Covers 1200..2000 of the content, exactly the part shown at the top, so the presses below
    // land on a button inside a list inside a page.
    row->setPosition(Vec2(300, 1600));
    list->addChild(row);
    const float top = list->getInnerContainer()->getPositionY();

    // Sideways first: the page turns and the list stays put, however the finger wanders after.
    press({300, 400});
    // These 20 points sideways decide who owns the drag; the 300 points upwards later must not
    // reach the list.
    move({280, 400});
    move({100, 400});
    move({100, 700});
    release({100, 700});
    advance(PageView::kTurnTime + 0.05f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), top);

    // Up and down first: the list scrolls and the pages stay.
    pages->setCurrentPageIndex(0);
    press({300, 400});
    move({300, 420});
    move({300, 500});
    // 300 points sideways is twice what a page turn needs, so only the list's hold on the drag
    // keeps page 0 in place.
    move({0, 500});
    release({0, 500});
    advance(PageView::kTurnTime + 0.05f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), top + 100);
}

} // namespace
} // namespace engine::ui
