/*
 * Sends touches through the director and checks which widgets hear them, in what order, and with
 * what highlight. A Recorder listens to a widget and keeps its events as text, so a whole gesture
 * can be compared with one string. The tables build fresh widgets for each case and remove them
 * afterwards, so no leftover button can take the next case's touch. Later tests cover overlapping
 * widgets, transformed hit areas, removal during a callback and the stored touch positions.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine::ui {
namespace {

using Type = Widget::TouchEventType;

const char* name(Type type)
{
    switch (type) {
    case Type::Began:
        return "began";
    case Type::Moved:
        return "moved";
    case Type::Ended:
        return "ended";
    case Type::Canceled:
        return "canceled";
    }
    // Reached only by a value outside the four cases; leaving out a default lets compilers warn
    // when an enumerator is not handled.
    return "?";
}

/// What a widget heard, as "began moved ended" and the highlight after each event.
struct Recorder {
    std::vector<std::string> events;
    // Runs parallel to events: entry i is the highlight seen during event i.
    std::vector<bool> highlights;

    // The listener keeps a pointer to this recorder, so the recorder must stay in place for as
    // long as the widget can hear touches. The highlight is read inside the callback, which shows
    // that the widget updates it before calling its listeners.
    void listen(Widget* widget)
    {
        widget->addTouchEventListener([this](Ref* sender, Type type) {
            events.push_back(name(type));
            highlights.push_back(static_cast<Widget*>(sender)->isHighlighted());
        });
    }
    std::string joined() const
    {
        // Stays empty when nothing was heard, which is what the tests for ignored touches compare
        // with.
        std::string out;
        for (const std::string& e : events)
            out += (out.empty() ? "" : " ") + e;
        return out;
    }
};

class WidgetTouch : public testing::UiFixture {
protected:
    /// A 100 x 50 button centred at (200, 300): it covers x 150..250, y 275..325.
    Button* addButton(Node* parent, Vec2 at = {200, 300})
    {
        Button* button = Button::create();
        button->setContentSize(Size(100, 50));
        button->setPosition(at);
        parent->addChild(button);
        return button;
    }
};

TEST_F(WidgetTouch, ButtonSequencesThroughTheDispatcher)
{
    const Vec2 inside{200, 300};
    const Vec2 outside{400, 300};
    struct Step {
        enum { Press, Move, Release, Cancel } what;
        Vec2 at;
    };
    struct Case {
        const char* title;
        std::vector<Step> steps;
        const char* heard;
        std::vector<bool> highlights;
    };
    // A widget that took the press goes on hearing moves outside its bounds, and the release point
    // decides between ended and canceled. The edge case uses two opposite corners, (150, 275) and
    // (250, 325). A press that begins outside gives the button nothing, even if the finger later
    // slides onto it.
    const std::vector<Case> cases = {
        {"tap", {{Step::Press, inside}, {Step::Release, inside}}, "began ended", {true, false}},
        {"released outside", {{Step::Press, inside}, {Step::Move, outside}, {Step::Release, outside}},
         "began moved canceled", {true, false, false}},
        {"out and back in",
         {{Step::Press, inside}, {Step::Move, outside}, {Step::Move, {210, 310}}, {Step::Release, {210, 310}}},
         "began moved moved ended", {true, false, true, false}},
        {"edge counts as inside", {{Step::Press, {150, 275}}, {Step::Release, {250, 325}}}, "began ended",
         {true, false}},
        {"cancelled by the system", {{Step::Press, inside}, {Step::Cancel, inside}}, "began canceled",
         {true, false}},
        {"began outside", {{Step::Press, outside}, {Step::Move, inside}, {Step::Release, inside}}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Button* button = addButton(scene);
        Recorder heard;
        heard.listen(button);
        for (const Step& step : c.steps) {
            switch (step.what) {
            case Step::Press:
                press(step.at);
                break;
            case Step::Move:
                move(step.at);
                break;
            case Step::Release:
                release(step.at);
                break;
            case Step::Cancel:
                cancel(step.at);
                break;
            }
        }
        EXPECT_EQ(heard.joined(), c.heard);
        EXPECT_EQ(heard.highlights, c.highlights);
        // The next case puts its button in the same spot, so this one has to go; it also goes
        // before the recorder it reports to.
        button->removeFromParent();
    }
}

TEST_F(WidgetTouch, OnlyAnEnabledShownTouchableWidgetTakesTouches)
{
    struct Case {
        const char* title;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*setUp)(Button*, Node* parent);
    };
    const Case cases[] = {
        {"touch disabled", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, Node* parent) { parent->setVisible(false); }},
        {"outside a clipping parent",
         [](Button*, Node* parent) {
             // The cast holds because the loop below creates the parent as a Layout.
             auto* clip = static_cast<Layout*>(parent);
             clip->setClippingEnabled(true);
             clip->setContentSize(Size(200, 290)); // ends below the button's middle
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Made anew for each case, since some cases hide or clip the parent itself.
        Layout* parent = Layout::create();
        parent->setContentSize(Size(640, 1136));
        scene->addChild(parent);
        Button* button = addButton(parent);
        Recorder heard;
        heard.listen(button);
        c.setUp(button, parent);
        press({200, 300});
        release({200, 300});
        EXPECT_EQ(heard.joined(), "");
        parent->removeFromParent();
    }
}

TEST_F(WidgetTouch, TheWidgetOnTopTakesTheTouchAndSwallowsIt)
{
    Button* below = addButton(scene);
    // Covers x 170..270 against 150..250 for the first, so x 210 hits both and x 155 only the
    // lower one. Being added later puts it on top.
    Button* above = addButton(scene, {220, 300});
    Recorder heardBelow;
    Recorder heardAbove;
    heardBelow.listen(below);
    heardAbove.listen(above);

    press({210, 300});
    release({210, 300});
    EXPECT_EQ(heardAbove.joined(), "began ended");
    EXPECT_EQ(heardBelow.joined(), "");

    // Where only the lower one is, it hears the touch.
    press({155, 300});
    release({155, 300});
    EXPECT_EQ(heardBelow.joined(), "began ended");

    // Without swallowing, both hear it, the upper first.
    above->setSwallowTouches(false);
    // One shared list, as separate recorders could not show the order between the two widgets.
    std::vector<std::string> order;
    below->addTouchEventListener([&](Ref*, Type t) { order.push_back(std::string("below ") + name(t)); });
    above->addTouchEventListener([&](Ref*, Type t) { order.push_back(std::string("above ") + name(t)); });
    press({210, 300});
    release({210, 300});
    EXPECT_EQ(order, (std::vector<std::string>{"above began", "below began", "above ended", "below ended"}));
}

TEST_F(WidgetTouch, HitTestFollowsScaleRotationAndParents)
{
    Layout* parent = Layout::create();
    parent->setPosition(Vec2(100, 100));
    parent->setScale(2);
    scene->addChild(parent);
    Button* button = addButton(parent, {50, 50}); // 100 x 50 at scale 2: x 100..300, y 150..250 in the world
    button->setRotation(90);                      // turned: 50 wide, 100 high -> x 150..250, y 100..300
    // The button's centre is at 100 + 2 * 50 = 200 on both axes. (200, 290) is inside only with
    // the rotation and (290, 200) only without it, while (160, 110) lies near a corner of the
    // turned shape.
    EXPECT_TRUE(button->hitTest({200, 290}));
    EXPECT_FALSE(button->hitTest({290, 200}));
    EXPECT_TRUE(button->hitTest({160, 110}));
}

TEST_F(WidgetTouch, ACallbackMayRemoveItsOwnWidget)
{
    Button* button = addButton(scene);
    int ended = 0;
    button->addTouchEventListener([&](Ref* sender, Type type) {
        // Waits for the end of the tap, so the widget leaves the scene while its own event is
        // still being delivered.
        if (type == Type::Ended) {
            ++ended;
            static_cast<Node*>(sender)->removeFromParent();
        }
    });
    press({200, 300});
    release({200, 300});
    // Completes a frame without passing any time, to show that the scene still runs after the
    // removal.
    director()->tick(0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The same tap again finds no button, so the count must stay at 1.
    press({200, 300});
    release({200, 300});
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTouch, TouchPositionsAreKeptForHandlers)
{
    Button* button = addButton(scene);
    press({160, 280});
    move({400, 10});
    // Positions are in the same coordinates as the touches, not relative to the button: (160, 280)
    // and not (10, 5).
    EXPECT_EQ(button->getTouchBeganPosition(), Vec2(160, 280));
    EXPECT_EQ(button->getTouchMovePosition(), Vec2(400, 10));
    // Differs from the last move by a point, so an end position merely copied from the move would
    // show.
    release({401, 11});
    EXPECT_EQ(button->getTouchEndPosition(), Vec2(401, 11));
}

} // namespace
} // namespace engine::ui
