/*
 * Drives a small node tree in a running scene with ticks of 0.1 s and compares timer counts and x
 * positions around pauseNode and resumeNode. Each node has its own timer and its own move action,
 * so a node that pausing or resuming fails to reach shows up by its index. One test pauses the
 * whole tree, the other a branch whose parent and sibling must go on.
 */
#include "Common.h"

#include "../GameProcessReset.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PauseNodeTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetGameProcess();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        // root -> (a -> a1, b); every node counts its own timer and moves by its own action.
        root = engine::Node::create();
        a = engine::Node::create();
        a1 = engine::Node::create();
        b = engine::Node::create();
        scene->addChild(root);
        root->addChild(a);
        a->addChild(a1);
        root->addChild(b);
        director->tick(0); // the scene enters
        for (engine::Node* node : nodes()) {
            node->schedule([this, node](float) { ++ticks[indexOf(node)]; }, "count", 0.1f);
            // 100 units in 10 s is 10 units a second. No test runs for more than 4 s, so the
            // action is never finished and a standing node means a paused one.
            node->runAction(engine::MoveBy::create(10, {100, 0}));
        }
    }

    void TearDown() override { resetGameProcess(); }

    // This order fixes the slots of ticks: root 0, a 1, a1 2, b 3.
    std::vector<engine::Node*> nodes() const { return {root, a, a1, b}; }
    // Expects a node from nodes(); another one would give 4, which is outside ticks.
    std::size_t indexOf(engine::Node* node) const
    {
        auto list = nodes();
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), node) - list.begin());
    }

    // Adding 0.5 rounds to the nearest whole number of ticks, so a product slightly below 10 still
    // gives 10 ticks for one second.
    void run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i)
            director->tick(0.1f);
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr;
    int ticks[4] = {0, 0, 0, 0};
};

TEST_F(PauseNodeTest, PausingATreeStopsEveryTimerAndActionBelowIt)
{
    run(1);
    const std::vector<int> before(std::begin(ticks), std::end(ticks));
    std::vector<float> xs;
    for (engine::Node* node : nodes()) {
        EXPECT_GT(node->getPositionX(), 0) << indexOf(node);
        xs.push_back(node->getPositionX());
    }

    pauseNode(root);
    run(2);
    EXPECT_EQ(std::vector<int>(std::begin(ticks), std::end(ticks)), before);
    for (engine::Node* node : nodes())
        EXPECT_FLOAT_EQ(node->getPositionX(), xs[indexOf(node)]) << indexOf(node);

    resumeNode(root);
    run(1);
    for (engine::Node* node : nodes()) {
        EXPECT_GT(ticks[indexOf(node)], before[indexOf(node)]) << indexOf(node);
        EXPECT_GT(node->getPositionX(), xs[indexOf(node)]) << indexOf(node);
    }
}

TEST_F(PauseNodeTest, PausingASubtreeLeavesItsSiblingsRunning)
{
    // Paused before any time has passed, so the counts and the position of the paused branch must
    // be exactly zero.
    pauseNode(a);
    run(1);
    EXPECT_EQ(ticks[indexOf(a)], 0);
    EXPECT_EQ(ticks[indexOf(a1)], 0);
    EXPECT_GT(ticks[indexOf(root)], 0);
    EXPECT_GT(ticks[indexOf(b)], 0);
    EXPECT_FLOAT_EQ(a1->getPositionX(), 0);
    EXPECT_GT(b->getPositionX(), 0);
}

} // namespace
