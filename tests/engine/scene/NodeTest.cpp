/*
 * Checks how nodes place, order, draw, tint, run and release their subtrees, with a real director
 * and one running scene behind them. Transform tests compare points mapped between node and world
 * space with results worked out by hand. Recorder nodes log drawing, entering and exiting, which
 * makes the order of a walk through the tree visible. Timer and action tests advance time only
 * through the director's tick, and a node that leaves the tree there is held by a RefPtr, because
 * those ticks also drain the autorelease pool.
 */
#include "engine/actions/Actions.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/LayerColor.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Rotations go through rounded sines and cosines, so exact equality would be too strict.
// Neighbouring floats near 300 lie about 3e-5 apart, well below this tolerance.
constexpr float kEps = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

// Gives each test a scene that is already running, so a node added to it enters at once, without
// waiting for a tick.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        // Makes the scene the running one without letting any time pass, so timers and actions in
        // the tests start from zero.
        director->tick(0);
    }
    void TearDown() override { engine::resetProcess(); }

    Director* director = nullptr;
    Scene* scene = nullptr;
};

// The local point is measured from the node's bottom-left corner, not from its anchor; the world
// point is where it must land.
struct TransformCase {
    const char* name;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    float rotation;
    Vec2 local;
    Vec2 world;
};

class NodeTransform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// A point is taken relative to the anchor, scaled, turned clockwise and then moved to the
// position. In scale_then_rotate, (1, 1) scales to (2, 1), turns by 180 degrees to (-2, -1) and
// lands at (3, 4). In rotation_about_the_anchor, (100, 50) is 50 right of the anchor, which a
// quarter turn makes 50 below it: (200, 150).
TEST_P(NodeTransform, MapsNodePointsToWorldAndBack)
{
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    scene->addChild(node);
    expectNear(node->convertToWorldSpace(c.local), c.world);
    // The way back must undo scale and rotation in the opposite order, so the same case also
    // checks the inverse.
    expectNear(node->convertToNodeSpace(c.world), c.local);
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"origin_is_bottom_left", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, {0, 0}, {10, 20}},
        TransformCase{"anchor_sits_at_position", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {50, 25}, {200, 300}},
        TransformCase{"corner_with_centre_anchor", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {0, 0}, {150, 275}},
        TransformCase{"scale_about_the_anchor", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 3, 0, {100, 50}, {300, 375}},
        TransformCase{"rotation_is_clockwise", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {0, -10}},
        TransformCase{"rotation_about_the_anchor", {100, 100}, {0.5f, 0.5f}, {200, 200}, 1, 1, 90, {100, 50}, {200, 150}},
        TransformCase{"scale_then_rotate", {10, 10}, {0, 0}, {5, 5}, 2, 1, 180, {1, 1}, {3, 4}},
        TransformCase{"top_right_anchor", {40, 20}, {1, 1}, {0, 0}, 1, 1, 0, {0, 0}, {-40, -20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedTransformsCompose)
{
    Node* parent = Node::create();
    parent->setContentSize({100, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(320, 568);
    parent->setRotation(90);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(60, 50); // 10 right of the parent's centre
    parent->addChild(child);
    scene->addChild(parent);
    // The child is 10 right of the parent's anchor. The parent's scale makes that 20 and its
    // clockwise quarter turn points it down, so the world point is 568 - 20 = 548 high.
    expectNear(child->convertToWorldSpace({0, 0}), {320, 548});
    expectNear(child->convertToNodeSpace({320, 548}), {0, 0});
    // The AR variants measure from the anchor instead of the bottom-left corner, so the parent's
    // own position maps to zero.
    expectNear(parent->convertToNodeSpaceAR({320, 568}), {0, 0});
    expectNear(parent->convertToWorldSpaceAR({0, 0}), {320, 568});
}

// The node has no parent here, which shows that the box depends on its own size, anchor, position,
// scale and rotation alone.
TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace)
{
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 200);
    Rect plain = node->getBoundingBox();
    EXPECT_EQ(plain, Rect(150, 175, 100, 50));
    node->setRotation(90);
    node->setScale(2);
    // Scaling makes the node 200 x 100, and the quarter turn swaps that to 100 x 200. Centred on
    // (200, 200), the box starts at (150, 100).
    Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.origin.x, 150, kEps);
    EXPECT_NEAR(turned.origin.y, 100, kEps);
    EXPECT_NEAR(turned.size.width, 100, kEps);
    EXPECT_NEAR(turned.size.height, 200, kEps);
}

TEST_F(NodeTest, LayersAndScenesPlaceTheirOriginAndCoverTheScreen)
{
    Layer* layer = Layer::create();
    layer->setPosition(10, 20);
    scene->addChild(layer);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
    EXPECT_EQ(layer->getContentSize(), director->getVisibleSize());
    expectNear(scene->convertToWorldSpace({0, 0}), {0, 0});
    // The four-part colour is split: its alpha becomes the layer's opacity and the rest its
    // colour.
    LayerColor* shade = LayerColor::create({10, 20, 30, 128}, 50, 60);
    EXPECT_EQ(shade->getContentSize(), Size(50, 60));
    EXPECT_EQ(shade->getOpacity(), 128);
    EXPECT_EQ(shade->getColor(), (Color3B{10, 20, 30}));
}

// Lists the tags in the order in which the parent holds its children, so a test can compare the
// whole order at once.
std::vector<int> tagsOf(const Node* parent)
{
    std::vector<int> tags;
    for (const Node* child : parent->getChildren())
        tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival)
{
    Node* parent = Node::create();
    struct Add {
        int z;
        int tag;
    };
    for (Add add : {Add{1, 1}, Add{-1, 2}, Add{0, 3}, Add{1, 4}, Add{0, 5}, Add{-1, 6}})
        parent->addChild(Node::create(), add.z, add.tag);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 6, 3, 5, 1, 4}));
    // A new z counts as a new arrival: last among its equals.
    parent->getChildByTag(3)->setLocalZOrder(0);
    // Setting tag 3 to the z it already had moved it behind tag 5. Tag 1 now leaves the front
    // group and joins the -1 group after 2 and 6.
    parent->getChildByTag(1)->setLocalZOrder(-1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 6, 1, 5, 3, 4}));
}

// Logs when it is drawn, entered or exited, and draws nothing itself. Its destructor writes
// nothing, so a log local to the test body is enough as long as no recorder is still running when
// the body ends.
class Recorder : public Node {
public:
    static Recorder* create(std::string name, std::vector<std::string>& log)
    {
        auto* node = new Recorder(std::move(name), log);
        node->autorelease();
        return node;
    }
    void draw(Renderer&, const AffineTransform&) override { _log.push_back(_id); }
    void onEnter() override
    {
        // The base call takes the children in first, so a child's line comes before its parent's.
        // onExit follows the same order.
        Node::onEnter();
        _log.push_back("enter " + _id);
    }
    void onExit() override
    {
        Node::onExit();
        _log.push_back("exit " + _id);
    }

private:
    Recorder(std::string name, std::vector<std::string>& log) : _id(std::move(name)), _log(log) {}
    std::string _id;
    std::vector<std::string>& _log;
};

// A child with z 0 already counts as in front of its parent; only negative ones go behind it. An
// invisible node is skipped together with its children, so neither hidden nor under-hidden is
// logged.
TEST_F(NodeTest, VisitDrawsNegativeChildrenThenTheNodeThenTheRest)
{
    std::vector<std::string> log;
    Recorder* root = Recorder::create("root", log);
    root->addChild(Recorder::create("front", log), 2);
    root->addChild(Recorder::create("back", log), -1);
    root->addChild(Recorder::create("middle", log), 0);
    Recorder* hidden = Recorder::create("hidden", log);
    hidden->addChild(Recorder::create("under-hidden", log));
    hidden->setVisible(false);
    root->addChild(hidden, 1);
    Image framebuffer(4, 4);
    Renderer renderer(framebuffer);
    // The root is visited directly and never joins the scene, so the log holds no enter lines.
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "middle", "front"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // The flag belongs to the node that passes its values down, and switching it on reaches the
    // existing children without a draw or a tick.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The two opacities multiply: 128 x 128 / 255 is 64.25, which ends up as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 is now scaled by the child's displayed 64, not by the 128 set on
    // the child, so the parent's share is included.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree)
{
    std::vector<std::string> log;
    Recorder* branch = Recorder::create("branch", log);
    branch->addChild(Recorder::create("leaf", log));
    EXPECT_FALSE(branch->isRunning());
    scene->addChild(branch);
    EXPECT_TRUE(branch->isRunning());
    EXPECT_TRUE(branch->getChildren().at(0)->isRunning());
    branch->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter leaf", "enter branch", "exit leaf", "exit branch"}));
}

TEST_F(NodeTest, RemovalWithCleanupDropsTimersAndActionsOfTheSubtree)
{
    // Holds the branch while it is out of the tree; the branch in turn keeps the leaf alive for
    // the checks below.
    RefPtr<Node> branch = Node::create();
    Node* leaf = Node::create();
    branch->addChild(leaf);
    scene->addChild(branch);
    int runs = 0;
    leaf->schedule([&](float) { ++runs; }, "tick", 0.1f);
    leaf->runAction(MoveBy::create(1, {10, 0}));
    branch->removeFromParentAndCleanup(true);
    EXPECT_FALSE(leaf->isScheduled("tick"));
    EXPECT_EQ(leaf->getNumberOfRunningActions(), 0u);
    // Putting the branch back tells dropped timers from paused ones: a timer that was only paused
    // would fire in the next tick.
    scene->addChild(branch);
    director->tick(0.1f);
    EXPECT_EQ(runs, 0);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReAddingResumes)
{
    // The first tick drains the pool, after which the scene would be the only owner and the
    // removal below would delete the node.
    RefPtr<Node> node = Node::create();
    scene->addChild(node);
    int runs = 0;
    node->schedule([&](float) { ++runs; }, "tick", 0.1f);
    node->runAction(MoveBy::create(1, {10, 0}));
    director->tick(0.1f);
    node->removeFromParentAndCleanup(false);
    for (int i = 0; i < 5; ++i)
        director->tick(0.1f);
    EXPECT_EQ(runs, 1);
    // The move covers 10 in 1 s, so one tick of 0.1 s gives 1. The five ticks outside the tree add
    // nothing, and the tick after the return brings it to 2.
    EXPECT_NEAR(node->getPositionX(), 1, kEps);
    scene->addChild(node);
    director->tick(0.1f);
    EXPECT_EQ(runs, 2);
    EXPECT_NEAR(node->getPositionX(), 2, kEps);
}

TEST_F(NodeTest, TimersOnANodeWaitUntilItRunsAndFollowItsPause)
{
    RefPtr<Node> node = Node::create();
    std::vector<std::string> calls;
    // A repeat count of 1 means one call beyond the first, so this timer fires twice and is then
    // gone.
    node->schedule([&](float) { calls.push_back("repeat"); }, "repeat", 0.2f, 1);
    node->scheduleOnce([&](float) { calls.push_back("once"); }, "once", 0.3f);
    // The node is not in the running tree yet, so this whole second must not count towards either
    // timer.
    director->tick(1);
    EXPECT_TRUE(calls.empty());
    scene->addChild(node);
    director->tick(0.1f);
    director->tick(0.1f);
    node->pause();
    for (int i = 0; i < 5; ++i)
        director->tick(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"repeat"});
    // Both timers stand at 0.2 s of running time here. The next tick reaches 0.3 s and fires once,
    // the one after reaches 0.4 s and fires the second repeat.
    node->resume();
    director->tick(0.1f);
    director->tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"repeat", "once", "repeat"}));
    EXPECT_FALSE(node->isScheduled("repeat"));
}

// Adds up the time steps it is given, so a missed, doubled or late update shows in the total.
class Counter : public Node {
public:
    static Counter* create()
    {
        auto* node = new Counter();
        node->autorelease();
        return node;
    }
    void update(float dt) override { total += dt; }
    float total = 0;
};

TEST_F(NodeTest, ScheduleUpdateCallsUpdateEveryFrame)
{
    Counter* counter = Counter::create();
    scene->addChild(counter);
    counter->scheduleUpdate();
    director->tick(0.25f);
    director->tick(0.5f);
    counter->unscheduleUpdate();
    director->tick(1);
    // The last tick of 1 s comes after the update was unscheduled, so only 0.25 + 0.5 remains.
    EXPECT_FLOAT_EQ(counter->total, 0.75f);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndName)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("wasp"), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    parent->removeChildByTag(7); // nothing left with that tag
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // No tick has drained the pool since b was created, so b is still alive and can be asked for
    // its parent.
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsAnAssertion)
{
    // While this object is in scope a failed engine assertion surfaces as an AssertionError, which
    // both checks below rely on.
    ThrowingAsserts asserts;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_THROW(scene->addChild(child), AssertionError);
    EXPECT_THROW(parent->addChild(nullptr), AssertionError);
}

} // namespace
