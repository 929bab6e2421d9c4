// Random but repeatable churn from inside call-backs: the tree, timers, actions and listeners change
// while they are being run. Under the sanitizers this finds any use of a node, timer, action or
// listener after it is gone; at the end nothing may be left alive.
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds a random tree whose timers, actions and touch listeners all call act(), which changes
// that same tree while the engine is still running the call-back. One random generator drives
// every choice.
class Churn {
public:
    /// Call-backs run so far, to show the churn kept going.
    int acts = 0;

    explicit Churn(unsigned seed) : _random(seed) {}

    void populate(Node* root, int count)
    {
        for (int i = 0; i < count; ++i)
            addNode(pickNode(root));
    }

private:
    // Gives 0 to sides - 1, so sides must be at least 1. The distribution's algorithm is left to
    // the standard library, so a seed repeats its run with the same library but need not with
    // another.
    int roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(_random); }

    /// A node of the running tree, walked down from the root at random.
    Node* pickNode(Node* root)
    {
        Node* node = root;
        // At each node that has children the walk goes on with a chance of two in three, so it can
        // stop at the root and deep nodes are reached less often.
        while (node->getChildrenCount() > 0 && roll(3) != 0)
            node = node->getChildren().at(static_cast<std::size_t>(roll(static_cast<int>(node->getChildrenCount()))));
        return node;
    }

    Node* root() const { return Director::getInstance()->getRunningScene(); }

    void addNode(Node* parent)
    {
        Node* node = Node::create();
        parent->addChild(node, roll(5) - 2);
        for (int t = 0; t < 2; ++t) {
            std::string key = "k" + std::to_string(t);
            // Interval, repeat count and delay can each come out as zero, so timers due at once
            // and timers that fire a single time are in the mix.
            node->schedule([this](float) { act(); }, key, 0.01f * static_cast<float>(roll(20)),
                           roll(2) ? REPEAT_FOREVER : static_cast<unsigned>(roll(4)), 0.05f * static_cast<float>(roll(4)));
        }
        if (roll(2))
            node->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(0.03f * static_cast<float>(roll(5))), CallFunc::create([this] { act(); }))));
        if (roll(4) == 0) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [this](Touch*, Event*) {
                // The tree may have changed, and this listener's own node may have been removed,
                // before the answer whether to claim the touch is given.
                act();
                return roll(2) == 0;
            };
            listener->onTouchEnded = [this](Touch*, Event*) { act(); };
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }

    // Makes one random change to a node picked anew from the running tree. That node can be the
    // one whose call-back is running or one of its ancestors.
    void act()
    {
        ++acts;
        Node* scene = root();
        if (!scene)
            return;
        Node* node = pickNode(scene);
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        switch (roll(10)) {
        case 0:
            // The scene itself is never removed, as later calls need it as the root of their walk.
            // Removal without cleanup leaves the node's timers and actions paused instead of
            // dropped.
            if (node != scene)
                node->removeFromParentAndCleanup(roll(2) == 0);
            break;
        case 1:
            addNode(node);
            break;
        case 2:
            node->unschedule("k" + std::to_string(roll(2)));
            break;
        case 3:
            node->stopAllActions();
            break;
        case 4:
            roll(2) ? node->pause() : node->resume();
            break;
        // The removal comes 0.05 s later, from inside the action run, by which time the node may
        // already have left the tree.
        case 5:
            node->runAction(Sequence::create(MoveBy::create(0.05f, {1, 1}), RemoveSelf::create(roll(2) == 0)));
            break;
        case 6:
            events->addCustomEventListener("churn", [this](EventCustom*) {
                // One call in three removes all listeners of this event, including the one that is
                // running, in the middle of the dispatch.
                if (roll(3) == 0)
                    Director::getInstance()->getEventDispatcher()->removeCustomEventListeners("churn");
            });
            events->dispatchCustomEvent("churn", roll(100));
            break;
        case 7:
            node->setLocalZOrder(roll(5) - 2);
            break;
        case 8:
            node->unscheduleAllCallbacks();
            break;
        // Reached only for a roll of 9. On the scene a node is added instead, because clearing it
        // would empty the whole tree and end the churn.
        default:
            if (node != scene)
                node->removeAllChildrenWithCleanup(roll(2) == 0);
            else
                addNode(node);
            break;
        }
    }

    std::mt19937 _random;
};

TEST(ReentrancyStress, ChurnFromInsideCallbacksLeavesNothingBehind)
{
    engine::resetProcess();
    std::size_t baseline = Ref::liveCount();
    Director* director = Director::getInstance();
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        Churn churn(seed);
        Scene* scene = Scene::create();
        director->replaceScene(scene);
        // Starts the new scene before it is filled, so the nodes added next enter a running tree.
        director->tick(0);
        churn.populate(scene, 150);
        for (int frame = 0; frame < 600; ++frame) {
            // Since 7 leaves a remainder of 1 when divided by 3, the touch ids on these frames go
            // 0, 1, 2 and round again.
            if (frame % 7 == 0) {
                director->handleTouchBegan(frame % 3, {10, 10});
                director->handleTouchEnded(frame % 3, {10, 10});
            }
            director->tick(1.0f / 60);
        }
        EXPECT_GT(churn.acts, 1000) << "the churn died out early; seed " << seed;
    }
    // The last scene is still running here and has to be taken down before the count can match the
    // baseline.
    engine::resetProcess();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

} // namespace
