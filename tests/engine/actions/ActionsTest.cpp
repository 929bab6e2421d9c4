/*
 * Runs actions on nodes of a live scene and checks where they end, in which frame, and what
 * becomes of them when they are stopped, paused, repeated, cloned or removed by their own
 * callbacks. Time moves only through the director's tick, mostly in steps of 0.1 s, so a duration
 * translates directly into a number of frames. One table-driven test covers the end states of the
 * single actions; the others look at timing, order and object lifetime.
 */
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
        // A tick of no length lets the scene enter without using up any action time. Actions on a
        // node outside the running scene wait, so without it the first counted frame could be
        // lost.
        director->tick(0); // the scene enters
    }
    void TearDown() override { engine::resetProcess(); }

    // At the default step, 10 ticks make one second.
    void ticks(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            director->tick(dt);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// One row of the end state table. The action comes from a function because the table is built when
// the tests are registered, before SetUp has reset the process.
struct EndStateCase {
    const char* name;
    std::function<void(Node*)> setUp;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> checkHalfway;
    std::function<void(Node*)> checkEnd;
};

class ActionEndState : public ActionsTest, public ::testing::WithParamInterface<EndStateCase> {};

// Looks at the node after 5, 9 and 10 of the 10 frames. The action must still be running after the
// ninth and be gone after the tenth, so ending a frame early or late fails even if the end value
// is right.
TEST_P(ActionEndState, ReachesItsEndInExactlyItsDuration)
{
    const EndStateCase& c = GetParam();
    c.setUp(node);
    node->runAction(c.make());
    ticks(5);
    c.checkHalfway(node);
    ticks(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended early";
    ticks(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "1 s at 0.1 s frames is 10 frames";
    c.checkEnd(node);
}

// For rows that have nothing to set up or check, such as the plain delay, where only the duration
// matters.
void none(Node*) {}

// The halfway values are the middle of the way unless the action is eased: ScaleBy goes from 2 to
// 2 * 1.5 = 3 and passes 2.5. RotateTo turns the shorter way, so 350 to 30 is +40 degrees, passing
// 370 and ending at 390, while 0 to 270 is -90, passing -45. In the Spawn row the move is done
// after 0.5 s, but the whole lasts as long as its longest part, the fade of 1 s.
INSTANTIATE_TEST_SUITE_P(
    Tweens, ActionEndState,
    ::testing::Values(
        EndStateCase{"MoveTo", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveTo::create(1, {110, -10}); },
                     [](Node* n) { EXPECT_NEAR(n->getPositionX(), 60, 1e-3); },
                     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, -10)); }},
        EndStateCase{"MoveBy", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveBy::create(1, {100, -20}); },
                     [](Node* n) { EXPECT_NEAR(n->getPositionY(), 0, 1e-3); },
                     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, -10)); }},
        EndStateCase{"ScaleTo", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 3, 0.5f); },
                     [](Node* n) { EXPECT_NEAR(n->getScaleX(), 2, 1e-4); },
                     [](Node* n) {
                         // The axes have separate targets, so both are checked: x grows from 1 to
                         // 3 while y shrinks from 1 to 0.5.
                         EXPECT_FLOAT_EQ(n->getScaleX(), 3);
                         EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
                     }},
        EndStateCase{"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 1.5f); },
                     [](Node* n) { EXPECT_NEAR(n->getScaleY(), 2.5f, 1e-4); },
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3); }},
        EndStateCase{"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, 360); },
                     [](Node* n) { EXPECT_NEAR(n->getRotation(), 210, 1e-3); },
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 390); }},
        EndStateCase{"RotateToTakesTheShortWay", [](Node* n) { n->setRotation(350); },
                     [] { return RotateTo::create(1, 30); },
                     [](Node* n) { EXPECT_NEAR(n->getRotation(), 370, 1e-3); },
                     [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 30, 1e-3); }},
        EndStateCase{"RotateToBackwards", [](Node* n) { n->setRotation(0); }, [] { return RotateTo::create(1, 270); },
                     [](Node* n) { EXPECT_NEAR(n->getRotation(), -45, 1e-3); },
                     [](Node* n) { EXPECT_NEAR(n->getRotation(), -90, 1e-3); }},
        EndStateCase{"FadeTo", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(1, 55); },
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 155); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 55); }},
        EndStateCase{"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
                     [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        EndStateCase{"FadeOut", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(1); },
                     [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        EndStateCase{"TintTo", [](Node* n) { n->setColor(Color3B::WHITE); }, [] { return TintTo::create(1, 0, 191, 250); },
                     [](Node* n) { EXPECT_NEAR(n->getColor().r, 128, 1); },
                     [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{0, 191, 250})); }},
        EndStateCase{"DelayTime", none, [] { return DelayTime::create(1); }, none, none},
        EndStateCase{"EaseExponentialIn", [](Node* n) { n->setPosition(0, 0); },
                     [] { return EaseExponentialIn::create(MoveTo::create(1, {100, 0})); },
                     [](Node* n) { EXPECT_LT(n->getPositionX(), 10); },
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 100); }},
        EndStateCase{"EaseExponentialOut", [](Node* n) { n->setScale(0); },
                     [] { return EaseExponentialOut::create(ScaleTo::create(1, 1.5f)); },
                     [](Node* n) { EXPECT_GT(n->getScale(), 1.4f); },
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.5f); }},
        EndStateCase{"Spawn", [](Node* n) { n->setPosition(0, 0); },
                     [] { return Spawn::create(MoveBy::create(0.5f, {50, 0}), FadeOut::create(1)); },
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 50); },
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, ALongMoveAtSixtyFramesASecondEndsExactlyOnItsEnd)
{
    // Sixty steps of 1/60 s add up to a little under 1 s in float; the move must still land exactly.
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {600, 0}));
    ticks(60, 1.0f / 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Compared exactly on purpose: a tolerance would hide a move that stops just short of its end.
    EXPECT_EQ(node->getPositionX(), 600.0f);
}

TEST_F(ActionsTest, ElasticOutOvershootsAndSettlesOnTheEnd)
{
    node->setScale(0);
    node->runAction(EaseElasticOut::create(ScaleTo::create(1, 1), 0.4f));
    // The peak is collected frame by frame, since the overshoot is over by the time the action
    // ends and the final scale alone would not show it.
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        director->tick(0.1f);
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceRunsCallbacksAtTheirExactFrames)
{
    std::vector<std::pair<std::string, int>> calls;
    int frame = 0;
    // The name is captured by value because the callback runs long after mark has returned; the
    // list and the frame counter are captured by reference, so each callback sees the frame it
    // runs in.
    auto mark = [&](const char* name) { return CallFunc::create([&calls, &frame, name] { calls.emplace_back(name, frame); }); };
    node->runAction(Sequence::create(mark("start"), MoveBy::create(0.5f, {10, 0}), mark("moved"),
                                     DelayTime::create(0.3f), mark("waited"), Hide::create(), mark("end"), nullptr));
    for (frame = 1; frame <= 10; ++frame)
        director->tick(0.1f);
    using Call = std::pair<std::string, int>;
    // "start" takes no time and runs in the first frame. The move ends after 0.5 s in frame 5 and
    // the delay 0.3 s later in frame 8. Hide is instant, so "end" falls into frame 8 as well.
    EXPECT_EQ(calls, (std::vector<Call>{{"start", 1}, {"moved", 5}, {"waited", 8}, {"end", 8}}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionsTest, SequenceCatchesUpEveryStepInOneLongFrame)
{
    std::string order;
    node->runAction(Sequence::create(CallFunc::create([&] { order += "a"; }), MoveBy::create(0.2f, {5, 0}),
                                     CallFunc::create([&] { order += "b"; }), MoveBy::create(0.2f, {5, 0}),
                                     CallFunc::create([&] { order += "c"; })));
    // One frame of 1 s covers the whole 0.4 s sequence. No step may be skipped: each callback runs
    // once, in order, and the two moves add up to 5 + 5 = 10.
    director->tick(1.0f);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionsTest, RepeatRunsTheInnerActionTheGivenNumberOfTimes)
{
    std::vector<int> frames;
    int frame = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { frames.push_back(frame); })), 3));
    for (frame = 1; frame <= 10; ++frame)
        director->tick(0.1f);
    // Each round lasts 0.2 s, which is two frames, so the callback comes in frames 2, 4 and 6 and
    // the remaining four frames add nothing.
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatZeroTimesDoesNothing)
{
    int calls = 0;
    Repeat* none = Repeat::create(CallFunc::create([&] { ++calls; }), 0);
    // A count of 0 still has to give a real action, one that finishes without touching its inner
    // action.
    ASSERT_NE(none, nullptr);
    node->runAction(none);
    ticks(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RunningTheSameActionTwiceIsRefused)
{
    LogCapture logs;
    Node* other = Node::create();
    scene->addChild(other);
    // The RefPtr keeps the action alive after it finishes on the first node, so that it can be
    // started again below.
    RefPtr<MoveBy> move = MoveBy::create(1, {10, 0});
    node->runAction(move);
    other->runAction(move);
    EXPECT_TRUE(logs.contains("already running"));
    ticks(10);
    EXPECT_EQ(node->getPositionX(), 10);
    // The refused call must leave both sides alone: the first node finishes its move and the
    // second has not moved at all.
    EXPECT_EQ(other->getPositionX(), 0);
    other->runAction(move); // finished actions may run again
    ticks(10);
    EXPECT_EQ(other->getPositionX(), 10);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftOverTime)
{
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    ticks(15);
    // 1.5 s at 360 degrees a second is 540. The second turn starts from where the first one ended,
    // so the angle is not reset to 0 between rounds.
    EXPECT_NEAR(node->getRotation(), 540, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatForeverOfASequenceKeepsItsRhythm)
{
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++calls; }))));
    ticks(30);
    // 30 frames of 0.1 s hold exactly 10 rounds of 0.3 s. Losing a frame at each restart would
    // give fewer.
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionsTest, TagsFindAndStopActions)
{
    // runAction hands back the action it was given, which allows tagging it after it has started.
    Action* move = node->runAction(MoveBy::create(1, {10, 0}));
    move->setTag(7);
    node->runAction(FadeOut::create(1))->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    ticks(10);
    // The move was stopped before its first frame, so the node never left 0, while the fade with
    // the other tag ran to its end.
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, StopAllActionsLeavesTheNodeWhereItIs)
{
    node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(RotateBy::create(1, 90));
    ticks(5);
    node->stopAllActions();
    ticks(5);
    // Stopping after half of the second leaves half of the way, 5 and 45 degrees; actions are
    // dropped, not jumped to their end.
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4);
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsFollowAPausedNode)
{
    node->runAction(MoveBy::create(1, {10, 0}));
    ticks(3);
    node->pause();
    ticks(20);
    // The 20 ticks of the pause must not count: 3 frames before it and 7 after it make up the 10
    // the move needs.
    EXPECT_NEAR(node->getPositionX(), 3, 1e-4);
    node->resume();
    ticks(7);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionsTest, ActionsOnANodeOutsideTheSceneWaitUntilItEnters)
{
    // No parent holds this node yet, so the RefPtr has to keep it alive through the ticks.
    RefPtr<Node> loose = Node::create();
    loose->runAction(MoveBy::create(1, {10, 0}));
    ticks(5);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    ticks(10);
    EXPECT_EQ(loose->getPositionX(), 10);
}

TEST_F(ActionsTest, RunningActionRetainsItsTarget)
{
    unsigned before = node->getReferenceCount();
    node->runAction(DelayTime::create(0.5f));
    // Only a rise is asked for, not by how much. The exact check comes after the action has ended,
    // when the count must be back where it was.
    EXPECT_GT(node->getReferenceCount(), before);
    ticks(5);
    EXPECT_EQ(node->getReferenceCount(), before);
}

TEST_F(ActionsTest, NodeMayRemoveItselfFromItsOwnCallback)
{
    // Counted before the node exists, so the same number at the end means that the node, its
    // actions and their callbacks have been freed.
    std::size_t baseline = Ref::liveCount();
    Node* doomed = Node::create();
    scene->addChild(doomed);
    bool ranAfter = false;
    doomed->runAction(Sequence::create(CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                       CallFunc::create([&] { ranAfter = true; })));
    // A second action on the same node, still running when the callback removes it, so the removal
    // has to stop this one too.
    doomed->runAction(MoveBy::create(1, {5, 5}));
    ticks(3);
    EXPECT_FALSE(ranAfter) << "removal with cleanup stops the rest of the sequence";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Objects waiting in the autorelease pool still count as alive, so it is emptied before the
    // comparison.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAfterItsTurn)
{
    Node* child = Node::create();
    scene->addChild(child);
    child->runAction(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()));
    ticks(2);
    EXPECT_EQ(child->getParent(), scene);
    ticks(1);
    // Asks the scene and not the child, because the child may already be freed once it is out of
    // its parent. The one left is the fixture's node.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionsTest, CallbackMayStopAllActionsOfItsNode)
{
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] {
            ++calls;
            // Stops the very action that is calling, along with the move beside it. The running
            // update has to survive that and must not begin another round.
            node->stopAllActions();
        }))));
    node->runAction(MoveBy::create(1, {10, 0}));
    ticks(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TargetsKeepTheirOrderWhileOthersFinishAndComeBack)
{
    // Each of six nodes notes its name every frame for as many frames as its lifetime.
    std::string order;
    std::vector<Node*> nodes;
    auto note = [&](char name, int frames) {
        // Each round is one frame of 0.1 s, so the number of rounds is the number of frames in
        // which the name appears.
        return Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&order, name] { order += name; })),
                              static_cast<unsigned>(frames));
    };
    const int lifetimes[] = {3, 1, 4, 1, 2, 5};
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        nodes.back()->runAction(note(static_cast<char>('a' + i), lifetimes[i]));
    }
    std::vector<std::string> frames;
    for (int frame = 0; frame < 6; ++frame) {
        order.clear();
        ticks(1);
        frames.push_back(order);
        if (frame == 2)
            nodes[1]->runAction(note('b', 2)); // back after it finished: now the last of all
    }
    // The lifetimes of a to f are 3, 1, 4, 1, 2 and 5. Those that finish drop out without
    // disturbing the others: b and d after the first frame, e after the second, a after the third.
    // Then b comes back for two frames and stands behind c and f, not in its old second place,
    // which gives "cfb" and "fb".
    EXPECT_EQ(frames, (std::vector<std::string>{"abcdef", "acef", "acf", "cfb", "fb", ""}));
}

TEST_F(ActionsTest, CloneRunsIndependentlyOnAnotherNode)
{
    Node* other = Node::create();
    scene->addChild(other);
    RefPtr<Sequence> original = Sequence::create(MoveBy::create(0.5f, {10, 0}), FadeTo::create(0.5f, 100));
    // Cloned before the original has run, and held by a RefPtr because it is not started until
    // half a second later.
    RefPtr<Action> copy = original->clone();
    node->runAction(original);
    ticks(5);
    other->runAction(copy);
    ticks(5);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(other->getPositionX(), 10);
    // The original has already faded to 100, but the copy has only done its move. A shared
    // progress would have changed this node's opacity too.
    EXPECT_EQ(other->getOpacity(), 255);
    ticks(5);
    EXPECT_EQ(other->getOpacity(), 100);
}

TEST_F(ActionsTest, FinishedActionsAreReleased)
{
    std::size_t baseline = Ref::liveCount();
    node->runAction(Sequence::create(MoveBy::create(0.2f, {1, 1}), CallFunc::create([] {}), Show::create()));
    ticks(3);
    // The sequence is over after two frames. With it gone, its move, callback and Show must be
    // freed as well.
    EXPECT_EQ(Ref::liveCount(), baseline);
}

} // namespace
