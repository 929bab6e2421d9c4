/*
 * Drives the director frame by frame and checks when scenes change, which life-cycle calls they
 * get, how frame and design sizes relate, and that reference-counted objects are gone when they
 * should be. runWithScene and replaceScene only name the next scene; the change happens in the
 * following tick, which also drains the autorelease pool. Logging scenes write their calls into
 * the fixture's log, so the order of exit, release and entry can be compared as a list. Leak
 * checks compare Ref::liveCount() with a count taken earlier in the same test.
 */
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/LayerColor.h"
#include "engine/content/TransitionFade.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Resets the process before and after each test, so scenes, timers and sizes do not carry over
// from one test to the next.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        // Read before the director is fetched, so whatever its creation adds is not part of the
        // baseline.
        baseline = Ref::liveCount();
        director = Director::getInstance();
    }
    void TearDown() override { engine::resetProcess(); }

    void ticks(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            director->tick(dt);
    }

    std::size_t baseline = 0;
    Director* director = nullptr;
    // Outlives TearDown, where the last scenes are released and still write here.
    std::vector<std::string> log;
};

/// A scene that writes its life-cycle calls into a shared log.
class LoggingScene : public Scene {
public:
    // The new scene is left to the autorelease pool, so it needs an owner, such as the director,
    // before the next tick ends. It keeps a reference to the log, not a copy, so the log has to
    // outlive it.
    static LoggingScene* create(std::string name, std::vector<std::string>& log)
    {
        auto* scene = new LoggingScene(std::move(name), log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        Scene::onEnter();
        _log.push_back(_id + " enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        _log.push_back(_id + " shown");
    }
    void onExit() override
    {
        Scene::onExit();
        _log.push_back(_id + " exit");
    }
    // Written by the destructor, so it marks the moment the last reference goes, which can be
    // later than the exit.
    ~LoggingScene() override { _log.push_back(_id + " released"); }

private:
    LoggingScene(std::string name, std::vector<std::string>& log) : _id(std::move(name)), _log(log) {}
    std::string _id;
    std::vector<std::string>& _log;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame)
{
    director->runWithScene(LoggingScene::create("A", log));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->tick(0.1f);
    ASSERT_NE(director->getRunningScene(), nullptr);
    LoggingScene* b = LoggingScene::create("B", log);
    director->replaceScene(b);
    EXPECT_NE(director->getRunningScene(), b) << "not before the next frame";
    log.clear();
    director->tick(0.1f);
    EXPECT_EQ(director->getRunningScene(), b);
    // The first tick already drained the pool and left the director as A's only owner, so A is
    // deleted during the change itself, before B enters.
    EXPECT_EQ(log, (std::vector<std::string>{"A exit", "A released", "B enter", "B shown"}));
}

TEST_F(DirectorTest, TheLastReplaceBeforeAFrameWins)
{
    director->runWithScene(LoggingScene::create("A", log));
    director->replaceScene(LoggingScene::create("B", log));
    director->tick(0.1f);
    // A never enters, so it never exits either; it goes with the frame's autorelease drain.
    EXPECT_EQ(log, (std::vector<std::string>{"B enter", "B shown", "A released"}));
}

TEST_F(DirectorTest, LiveRefsReturnToBaselineAfterAReplacedScene)
{
    director->runWithScene(Scene::create());
    director->tick(0.1f);
    // Taken after a tick, when the pool is empty, so the count covers just what one plain running
    // scene needs.
    std::size_t withOneScene = Ref::liveCount();
    Scene* busy = Scene::create();
    // The timers and the endless actions do not finish by themselves, so the counts below only
    // come back if dropping the scene releases them too.
    for (int i = 0; i < 20; ++i) {
        Node* child = Node::create();
        child->schedule([](float) {}, "t", 0.1f);
        child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        busy->addChild(child);
    }
    busy->addChild(LayerColor::create({0, 0, 0, 128}));
    director->replaceScene(busy);
    ticks(3);
    EXPECT_GT(Ref::liveCount(), withOneScene);
    director->replaceScene(Scene::create());
    // This single tick must both drop the busy scene and drain the pool; a reference left for a
    // later frame would fail the check.
    director->tick(0.1f);
    EXPECT_EQ(Ref::liveCount(), withOneScene);
    engine::resetProcess();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(DirectorTest, FadeTransitionLastsHalfASecondThenTheNewSceneRuns)
{
    director->runWithScene(LoggingScene::create("A", log));
    director->tick(0.1f);
    LoggingScene* b = LoggingScene::create("B", log);
    // With steps of 0.1 s the ticks end at 0.1, 0.2, 0.3, 0.4 and 0.5 s, so the half-way point at
    // 0.25 s falls between the second and the third.
    auto* fade = TransitionFade::create(TransitionFade::DEFAULT_DURATION, b);
    ASSERT_NE(fade, nullptr);
    log.clear();
    director->replaceScene(fade);
    director->tick(0.1f); // the transition starts; B enters hidden
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_EQ(log, std::vector<std::string>{"B enter"});
    EXPECT_FALSE(b->isVisible());
    ticks(1); // 0.2 s in: the old scene is still being faded out
    EXPECT_FALSE(b->isVisible());
    ticks(1); // past half-way, B shows through the colour
    EXPECT_TRUE(b->isVisible());
    ticks(2); // 0.5 s: the fade is done and hands over at the next frame
    // B is told that it is shown as soon as the fade ends, one frame before it becomes the running
    // scene.
    EXPECT_EQ(log, (std::vector<std::string>{"B enter", "A exit", "A released", "B shown"}));
    EXPECT_EQ(director->getRunningScene(), fade);
    director->tick(0.1f);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(b->isRunning());
    engine::resetProcess();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(DirectorTest, ReplacingDuringAFadeExitsBothScenes)
{
    director->runWithScene(LoggingScene::create("A", log));
    director->tick(0.1f);
    director->replaceScene(TransitionFade::create(0.5f, LoggingScene::create("B", log)));
    // At 0.2 s of 0.5 s B has entered and A has not yet exited, so the interrupted fade has two
    // scenes to take down.
    ticks(2);
    director->replaceScene(LoggingScene::create("C", log));
    director->tick(0.1f);
    // The tick has drained the pool, so the director's reference is the only one left on C.
    EXPECT_EQ(director->getRunningScene()->getReferenceCount(), 1u);
    // Each line is searched for on its own, which leaves the order of the calls open.
    for (const char* line : {"A exit", "B exit", "A released", "B released", "C enter"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    engine::resetProcess();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

// The visible size and origin are in design units, measured against the 640 x 1136 design set in
// the test.
struct ViewportCase {
    Size frame;
    Size visible;
    Vec2 origin;
};

class Viewport : public DirectorTest, public ::testing::WithParamInterface<ViewportCase> {};

// The scale is the larger of the two frame-to-design ratios, so the design fills the frame and the
// excess is cut equally on both sides. For a 1080 x 2400 frame the ratios are 1.6875 and 2.1127,
// so the visible width is 1080 / 2.1127 = 511.2 and the origin (640 - 511.2) / 2 = 64.4.
TEST_P(Viewport, NoBorderCoversTheFrameAndCropsTheDesign)
{
    const ViewportCase& c = GetParam();
    director->setDesignResolutionSize(640, 1136, ResolutionPolicy::NoBorder);
    director->setFrameSize(c.frame.width, c.frame.height);
    EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 0.01);
    EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 0.01);
    EXPECT_NEAR(director->getVisibleOrigin().x, c.origin.x, 0.01);
    EXPECT_NEAR(director->getVisibleOrigin().y, c.origin.y, 0.01);
    EXPECT_EQ(director->getWinSize(), Size(640, 1136));
    // The frame's top-left pixel is the visible area's top-left corner.
    Vec2 topLeft = director->convertFrameToDesign({0, 0});
    EXPECT_NEAR(topLeft.x, c.origin.x, 0.01);
    // Frame y runs down and design y runs up, so frame row 0 is the top of the visible area:
    // 141.33 + 853.33 = 994.66 for the tablet.
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Frames, Viewport,
                         ::testing::Values(ViewportCase{{640, 1136}, {640, 1136}, {0, 0}},
                                           // Slightly wider than the design: a sliver of width is cropped.
                                           ViewportCase{{540, 960}, {639.0f, 1136}, {0.5f, 0}},
                                           // A tall phone: the sides are cropped.
                                           ViewportCase{{1080, 2400}, {511.2f, 1136}, {64.4f, 0}},
                                           // A tablet: top and bottom are cropped.
                                           ViewportCase{{1536, 2048}, {640, 853.33f}, {0, 141.33f}}));

TEST_F(DirectorTest, FrameAndDesignSizesFollowEachOtherUntilNamed)
{
    EXPECT_EQ(director->getWinSize(), Size());
    EXPECT_EQ(director->getVisibleSize(), Size()) << "nothing to show before either is named";
    EXPECT_EQ(director->getFrameScale(), 1.0f);
    director->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    EXPECT_EQ(director->getFrameSize(), Size(320, 480)) << "a host that names no frame gets the design size";
    EXPECT_EQ(director->getVisibleSize(), Size(320, 480));

    engine::resetProcess();
    // The reset drops the sizes set above, and the director is fetched anew instead of using the
    // pointer taken before it.
    director = Director::getInstance();
    director->setFrameSize(200, 100);
    EXPECT_EQ(director->getWinSize(), Size(200, 100)) << "a game that names no design size gets the frame";
    EXPECT_EQ(director->getFrameScale(), 1.0f);
}

TEST_F(DirectorTest, AStoppedLoopTicksNothing)
{
    director->runWithScene(Scene::create());
    director->tick(0.1f);
    int runs = 0;
    director->getScheduler()->schedule([&](float) { ++runs; }, this, 0.1f, false, "t");
    director->stopAnimation();
    ticks(5);
    EXPECT_EQ(runs, 0);
    // Ticks of a stopped loop do not count as frames, so only the one before the stop is there.
    EXPECT_EQ(director->getTotalFrames(), 1u);
    director->startAnimation();
    ticks(2);
    // The 0.5 s spent stopped is not made up later: two ticks of 0.1 s give two runs, not seven.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

TEST_F(DirectorTest, TickDrainsTheAutoreleasePool)
{
    // Nothing takes this node, so the pool holds its only reference. No scene has been set either,
    // and the tick must drain all the same.
    Node::create();
    EXPECT_GT(AutoreleasePool::getInstance().size(), 0u);
    director->tick(0.1f);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(DirectorTest, SceneTagIsReadableFromTheRunningScene)
{
    Scene* battle = Scene::create();
    battle->setTag(2);
    director->runWithScene(battle);
    // A step of zero seconds still carries out the pending scene change.
    director->tick(0);
    EXPECT_EQ(director->getRunningScene()->getTag(), 2);
}

} // namespace
