/*
 * Checks the path of an input script from text to touches and keys heard in a scene. The parser
 * tests turn text into a list of timed events, sorted by time, and compare it with events built by
 * hand, or look for the expected message when a line is bad. The player tests hand parsed events
 * to a player, move it forward by calling play with rising times, and read what the listeners of a
 * small scene recorded. Positions start as frame pixels counted from the top and arrive as design
 * points counted from the bottom.
 */
#include "Script.h"

#include "AppDelegate.h"

#include "engine/base/ProcessState.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace driver {
namespace {

using Kind = ScriptEvent::Kind;
using Key = engine::EventKeyboard::KeyCode;

std::vector<ScriptEvent> parsed(const std::string& text)
{
    std::istringstream in(text);
    std::vector<ScriptEvent> events;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to return. After a failed parse the caller still gets whatever events were filled in.
    EXPECT_TRUE(parseScript(in, events, error)) << error;
    return events;
}

ScriptEvent finger(double seconds, FingerPhase phase, float x, float y, int line)
{
    // The kind keeps its default here, so the default has to be the touch kind; key() below sets
    // its kind itself.
    ScriptEvent event;
    event.seconds = seconds;
    event.phase = phase;
    event.pixel = {x, y};
    event.line = line;
    return event;
}

ScriptEvent key(double seconds, Key code, int line)
{
    ScriptEvent event;
    event.seconds = seconds;
    event.kind = Kind::Key;
    event.key = code;
    event.line = line;
    return event;
}

TEST(ScriptTest, ReadsEveryKindOfLineInTimeOrder)
{
    const std::vector<ScriptEvent> events = parsed("# build, then look at the menu\n"
                                                   "\n"
                                                   "6.5 tap 320 568   # the pause button\n"
                                                   "2 down 10 20\n"
                                                   "2.25 move 11.5 21\n"
                                                   "3 up 12 22\n"
                                                   "   7 key back\n"
                                                   "6.5 key menu\n");
    const std::vector<ScriptEvent> expected = {
        finger(2, FingerPhase::Down, 10, 20, 4),    finger(2.25, FingerPhase::Move, 11.5f, 21, 5),
        finger(3, FingerPhase::Up, 12, 22, 6),      finger(6.5, FingerPhase::Down, 320, 568, 3),
        finger(6.5, FingerPhase::Up, 320, 568, 3),  key(6.5, Key::Menu, 8),
        key(7, Key::Back, 7),
    };
    EXPECT_EQ(events, expected);
}

TEST(ScriptTest, ADragMovesEverySixtiethOfASecondAndLiftsAtTheEnd)
{
    // Half a second holds 30 moves, at 1 + n/60 s. The down is at index 0, so events[n] is the nth
    // move: events[15] is at 1.25 s, halfway, at x = 100 + 300/2 = 250 and y = 200 + 600/2 = 500.
    // The up shares its time and place with the last move.
    const std::vector<ScriptEvent> events = parsed("1 drag 100 200 400 800 0.5\n");
    ASSERT_EQ(events.size(), 32u); // down, 30 moves, up
    EXPECT_EQ(events.front(), finger(1, FingerPhase::Down, 100, 200, 1));
    EXPECT_EQ(events.back(), finger(1.5, FingerPhase::Up, 400, 800, 1));
    const ScriptEvent& halfway = events[15];
    EXPECT_EQ(halfway.phase, FingerPhase::Move);
    EXPECT_NEAR(halfway.seconds, 1.25, 1e-9);
    EXPECT_NEAR(halfway.pixel.x, 250, 1e-3);
    EXPECT_NEAR(halfway.pixel.y, 500, 1e-3);
    EXPECT_EQ(events[30], finger(1.5, FingerPhase::Move, 400, 800, 1)) << "the last move reaches the end";

    // With no duration there are no moves, but the finger still lifts at the end point.
    const std::vector<ScriptEvent> instant = parsed("0 drag 1 2 3 4 0\n");
    EXPECT_EQ(instant, (std::vector<ScriptEvent>{finger(0, FingerPhase::Down, 1, 2, 1), finger(0, FingerPhase::Up, 3, 4, 1)}));

    // 60 s at 60 moves a second is 3600 moves, plus the down and the up.
    const std::vector<ScriptEvent> longest = parsed("0 drag 1 2 3 4 60\n");
    EXPECT_EQ(longest.size(), 3602u) << "a minute is the longest drag";
}

TEST(ScriptTest, ABadLineIsNamedByItsNumber)
{
    struct Case {
        std::string text;
        std::string says;
    };
    // The expected text is searched for inside the error, so it may be just the start of the
    // message. The cases cover missing, surplus and non-numeric arguments as well as values out of
    // range; 60.01 lies just past the longest drag.
    const std::vector<Case> cases = {
        {"1 tap 1 2\nsoon tap 1 2\n", "line 2: the time 'soon'"},
        {"-1 tap 1 2\n", "line 1: the time '-1'"},
        {"1\n", "line 1: a time wants an action"},
        {"# fine\n1 tap 1\n", "line 2: 'tap' wants X Y"},
        {"1 move 1 2 3\n", "line 1: 'move' wants X Y"},
        {"1 down x 2\n", "line 1: 'down' wants X Y"},
        {"1 up 1 nan\n", "line 1: 'up' wants X Y"},
        {"1 drag 1 2 3 4\n", "line 1: 'drag' wants X1 Y1 X2 Y2 D"},
        {"1 drag 1 2 3 4 -1\n", "line 1: 'drag' wants"},
        // Longer drags once asked for a move every sixtieth of a second until memory ran out.
        {"1 drag 1 2 3 4 60.01\n", "line 1: 'drag' wants"},
        {"2 drag 100 900 0 0 502007\n", "line 1: 'drag' wants"},
        {"1 drag 1 2 3 4 1e300\n", "line 1: 'drag' wants"},
        {"\n\n1 key home\n", "line 3: 'key' wants back or menu"},
        {"1 key\n", "line 1: 'key' wants back or menu"},
        {"1 swipe 1 2\n", "line 1: unknown action 'swipe'"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(parseScript(in, events, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ScriptTest, AMissingFileSaysSo)
{
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(loadScript("no/such/script.txt", events, error));
    EXPECT_NE(error.find("cannot read the script no/such/script.txt"), std::string::npos) << error;
}

/// A scene whose one layer writes down every touch it hears, in design points.
class ScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the director is fetched, so that the pointer kept for the test
        // belongs to the fresh state.
        engine::resetProcess();
        director = engine::Director::getInstance();
        director->setDesignResolutionSize(AppDelegate::kDesignSize.width, AppDelegate::kDesignSize.height,
                                          engine::ResolutionPolicy::NoBorder);
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Builds the callbacks for moved and ended, which return nothing. Began needs its own
        // lambda because it has to return a bool, and true accepts the touch. The phase is kept as
        // a bare pointer, which is fine for string literals.
        auto note = [this](const char* phase) {
            return [this, phase](engine::Touch* touch, engine::Event*) {
                heard.push_back({phase, touch->getLocation()});
            };
        };
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            heard.push_back({"began", touch->getLocation()});
            return true;
        };
        listener->onTouchMoved = note("moved");
        listener->onTouchEnded = note("ended");
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        auto* keys = engine::EventListenerKeyboard::create();
        // Only the release is recorded, so one scripted key press gives one entry.
        keys->onKeyReleased = [this](Key code, engine::Event*) { released.push_back(code); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        director->runWithScene(scene);
        director->tick(0);
    }
    void TearDown() override { engine::resetProcess(); }

    struct Heard {
        std::string phase;
        engine::Vec2 at;
    };

    engine::Director* director = nullptr;
    std::vector<Heard> heard;
    std::vector<Key> released;
};

TEST_F(ScriptPlayerTest, PlaysWhatIsDueAtFramePixelsThroughTheNoBorderFit)
{
    // Half the design size: a pixel is two design points, y turned up.
    director->setFrameSize(320, 568);
    // play takes the script's time, not the time since the last call, and an event is due once
    // that time is reached: nothing at 0.999, both halves of the tap at 1. Pixel (160, 284) lands
    // at x = 160 * 2 = 320 and y = 1136 - 284 * 2 = 568.
    ScriptPlayer player(parsed("1 tap 160 284\n2 key back\n2 drag 0 0 10 568 0.1\n"));
    player.play(0.999);
    EXPECT_TRUE(heard.empty());
    player.play(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_FLOAT_EQ(heard[0].at.x, 320);
    EXPECT_FLOAT_EQ(heard[0].at.y, 568);
    EXPECT_EQ(heard[1].phase, "ended");
    EXPECT_TRUE(released.empty());
    EXPECT_FALSE(player.finished());

    heard.clear();
    // The drag lasts 0.1 s, so its moves run from 2 + 1/60 to 2.1 s. At 2.05 the finger is down
    // and has moved but not lifted. The third move falls right on 2.05, where rounding decides, so
    // the count is only bounded from below.
    player.play(2.05);
    EXPECT_EQ(released, std::vector<Key>{Key::Back});
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front().phase, "began");
    EXPECT_FLOAT_EQ(heard.front().at.y, 1136) << "the top row of pixels is the top of the design";
    EXPECT_EQ(heard.back().phase, "moved");
    player.play(2.1);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(heard.back().phase, "ended");
    // The drag ends at pixel (10, 568), the bottom row: x = 20 and y = 1136 - 568 * 2 = 0.
    EXPECT_FLOAT_EQ(heard.back().at.x, 20);
    EXPECT_FLOAT_EQ(heard.back().at.y, 0);
}

TEST_F(ScriptPlayerTest, AWiderFrameCropsTopAndBottom)
{
    // 1136 x 1136 pixels cover the design's width; the visible design band is 640 high, centred.
    director->setFrameSize(1136, 1136);
    // The larger of the two scales wins, 1136/640 = 1.775, so 1136/1.775 = 640 design points fit
    // in height. That crops 248 at each end, and the top row of pixels lies at y = 1136 - 248 =
    // 888.
    ScriptPlayer player(parsed("0 tap 0 0\n"));
    player.play(0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].at.x, 0, 1e-3);
    EXPECT_NEAR(heard[0].at.y, 1136 - (1136 - 640) / 2.0, 1e-3);
}

} // namespace
} // namespace driver
