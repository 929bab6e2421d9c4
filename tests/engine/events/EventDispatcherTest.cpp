/*
 * Builds a running scene for each fixture test, then feeds raw touches, keys, ticks and scene
 * changes through the Director, and custom events straight into its dispatcher. Listener callbacks
 * append to a log, and each test compares that log as a whole, so a missing call, an extra call
 * and a wrong order all fail. Touch tests mostly get their listeners from touchNode and their
 * input from tap. Process state is reset around each test, because the Director and its dispatcher
 * are shared by the whole process.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/ProcessState.h"
#include "engine/content/TransitionFade.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        director = Director::getInstance();
        dispatcher = director->getEventDispatcher();
        scene = Scene::create();
        director->runWithScene(scene);
        // A zero-length tick processes one frame before the test body starts, without moving time
        // for anything that measures it.
        director->tick(0);
    }
    void TearDown() override { engine::resetProcess(); }

    /// A node in the scene with a touch listener that records every call as "<name> <phase>".
    EventListenerTouchOneByOne* touchNode(Node* parent, const std::string& name, int z, bool claims, bool swallows,
                                          Node** made = nullptr)
    {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name is captured by value because the callback outlives this call. The claims flag
        // becomes the return value, which decides whether the listener hears the later phases of
        // the touch.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            calls.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back(name + " cancelled"); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        if (made)
            *made = node;
        return listener;
    }

    // Sends one whole touch under id 1: down at the given point, then moved and lifted 5 to the
    // right, so the default goes from (100, 100) to (105, 100). The recording callbacks ignore the
    // position, so the log depends only on order, claims and swallowing.
    void tap(Vec2 at = {100, 100})
    {
        director->handleTouchBegan(1, at);
        director->handleTouchMoved(1, at + Vec2(5, 0));
        director->handleTouchEnded(1, at + Vec2(5, 0));
    }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(EventsTest, TheNodeDrawnOnTopAsksFirst)
{
    // No listener claims or swallows, so the touch reaches all seven and the log shows the full
    // order. Drawing goes behind, low, later-low, child-below-parent, parent, child, high, and the
    // expected list is exactly the reverse. Of two siblings with equal z, the one added later is
    // asked first, and a child with negative z comes after its parent.
    touchNode(scene, "low", 0, false, false);
    touchNode(scene, "high", 5, false, false);
    touchNode(scene, "behind", -1, false, false);
    touchNode(scene, "later-low", 0, false, false);
    Node* parent = nullptr;
    touchNode(scene, "parent", 1, false, false, &parent);
    touchNode(parent, "child-below-parent", -1, false, false);
    touchNode(parent, "child", 0, false, false);
    director->handleTouchBegan(1, {10, 10});
    EXPECT_EQ(calls, (Calls{"high began", "child began", "parent began", "child-below-parent began",
                            "later-low began", "low began", "behind began"}));
}

TEST_F(EventsTest, ASwallowingClaimHidesTheTouchFromTheRest)
{
    // The lower node would claim if it were asked. It has no entry at all, so a swallowing claim
    // by the higher node ends the search during the began phase, and the later phases follow the
    // claim.
    touchNode(scene, "under", 0, true, false);
    touchNode(scene, "over", 1, true, true);
    tap();
    EXPECT_EQ(calls, (Calls{"over began", "over moved", "over ended"}));
}

TEST_F(EventsTest, ANonSwallowingClaimLetsOthersClaimToo)
{
    touchNode(scene, "under", 0, true, false);
    touchNode(scene, "over", 1, true, false);
    tap();
    // Both claimers stay in the same top-to-bottom order in each phase, and a phase reaches both
    // of them before the next one starts.
    EXPECT_EQ(calls, (Calls{"over began", "under began", "over moved", "under moved", "over ended", "under ended"}));
}

TEST_F(EventsTest, OnlyClaimersHearMovesAndEnds)
{
    touchNode(scene, "claims", 0, true, false);
    // This listener is set to swallow but returns false from began. Swallowing takes effect only
    // together with a claim, so the node below is still asked.
    touchNode(scene, "declines", 1, false, true);
    tap();
    EXPECT_EQ(calls, (Calls{"declines began", "claims began", "claims moved", "claims ended"}));
}

TEST_F(EventsTest, CancelGoesToTheClaimer)
{
    touchNode(scene, "claims", 0, true, true);
    director->handleTouchBegan(3, {1, 1});
    director->handleTouchCancelled(3, {1, 1});
    // The cancel has ended the claim on id 3, so this move finds nobody to go to and the log stays
    // at two entries.
    director->handleTouchMoved(3, {2, 2});
    EXPECT_EQ(calls, (Calls{"claims began", "claims cancelled"}));
}

TEST_F(EventsTest, ABeganForAnIdStillDownCancelsTheOldTouchFirst)
{
    touchNode(scene, "claims", 0, true, true);
    director->handleTouchBegan(2, {1, 1});
    // Id 2 was never lifted, so the first touch has to be closed with a cancel before the second
    // began. The claimer thus sees two complete sequences, one ending in cancelled and the other
    // in ended.
    director->handleTouchBegan(2, {5, 5});
    director->handleTouchEnded(2, {5, 5});
    EXPECT_EQ(calls, (Calls{"claims began", "claims cancelled", "claims began", "claims ended"}));
}

// Negative priorities are asked before listeners tied to nodes and positive ones after them, in
// ascending order on both sides: -5, -1, scene, 1, 2. Registration runs in a different order, so
// the result can't come from insertion order.
TEST_F(EventsTest, FixedPrioritiesGoAroundTheSceneGraph)
{
    touchNode(scene, "scene", 0, false, false);
    auto fixed = [this](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            calls.push_back(name);
            // Returning false leaves the touch unclaimed, so all five listeners get their turn.
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    };
    fixed("plus-two", 2);
    fixed("minus-one", -1);
    fixed("plus-one", 1);
    fixed("minus-five", -5);
    director->handleTouchBegan(1, {1, 1});
    EXPECT_EQ(calls, (Calls{"minus-five", "minus-one", "scene began", "plus-one", "plus-two"}));
}

TEST_F(EventsTest, TouchCarriesDesignLocations)
{
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen.push_back(touch->getLocation());
        // Without this claim the moves would not be delivered, and only the first location would
        // be recorded.
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getLocation());
        seen.push_back(touch->getStartLocation());
    };
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
    director->handleTouchBegan(4, {10, 20});
    director->handleTouchMoved(4, {30, 40});
    director->handleTouchMoved(4, {50, 60});
    // Began gives (10, 20). Each move then adds previous, current and start: (10, 20), (30, 40),
    // (10, 20) for the first and (30, 40), (50, 60), (10, 20) for the second. Previous follows the
    // last event, while start stays where the touch went down.
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {30, 40}, {10, 20}, {30, 40}, {50, 60}, {10, 20}}));
}

TEST_F(EventsTest, ListenersOfPausedOrDetachedNodesHearNothing)
{
    Node* paused = nullptr;
    touchNode(scene, "paused", 0, true, false, &paused);
    paused->pause();
    // The node has no parent to hold it yet, so this reference keeps it alive until it joins the
    // scene.
    RefPtr<Node> loose = Node::create();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
        calls.push_back("loose");
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, loose);
    tap();
    EXPECT_TRUE(calls.empty());
    paused->resume();
    // Both nodes have z 0, and the loose one joins later, so it is asked first. It claims without
    // swallowing, which lets the resumed node hear the whole tap. It adds one entry only, because
    // it has no callback for the later phases.
    scene->addChild(loose);
    tap();
    EXPECT_EQ(calls, (Calls{"loose", "paused began", "paused moved", "paused ended"}));
}

TEST_F(EventsTest, ANodesListenersGoWhenTheNodeIsDestroyed)
{
    // The count is compared with a baseline, so listeners registered before the test don't matter.
    std::size_t before = dispatcher->listenerCount();
    Node* node = nullptr;
    touchNode(scene, "doomed", 0, true, true, &node);
    EXPECT_EQ(dispatcher->listenerCount(), before + 1);
    node->removeFromParent();
    // The count is read only after a tick, which leaves room for the node to be released at the
    // end of a frame. The raw node pointer must not be used from here on.
    director->tick(0);
    EXPECT_EQ(dispatcher->listenerCount(), before);
    tap();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventsTest, AClaimerMayRemoveItsNodeWhileTheTouchGoesOn)
{
    Node* node = nullptr;
    auto* listener = touchNode(scene, "self-removing", 0, true, true, &node);
    // Replaces the recording callback set by touchNode, which is why the log ends in plain
    // "ended". The node leaves the scene while its own listener is still being called, so the
    // dispatcher has to survive that. The second tap then adds nothing.
    listener->onTouchEnded = [this, node](Touch*, Event*) {
        calls.push_back("ended");
        node->removeFromParent();
    };
    tap();
    director->tick(0);
    tap();
    EXPECT_EQ(calls, (Calls{"self-removing began", "self-removing moved", "ended"}));
}

TEST_F(EventsTest, KeysCarryTheirPhoneCodes)
{
    Node* node = Node::create();
    scene->addChild(node);
    auto* keys = EventListenerKeyboard::create();
    std::vector<std::pair<int, bool>> seen;
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { seen.emplace_back(static_cast<int>(code), true); };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { seen.emplace_back(static_cast<int>(code), false); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, node);
    director->handleKeyPressed(EventKeyboard::KeyCode::Back);
    director->handleKeyReleased(EventKeyboard::KeyCode::Back);
    // Menu is released without having been pressed, and the release is still delivered. The
    // dispatcher doesn't require pairs.
    director->handleKeyReleased(EventKeyboard::KeyCode::Menu);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{6, true}, {6, false}, {18, false}}));
}

TEST_F(EventsTest, CustomEventsCarryAnOptionalInteger)
{
    std::vector<std::optional<int>> seen;
    dispatcher->addCustomEventListener("DC_Gold", [&](EventCustom* event) { seen.push_back(event->getPayload()); });
    dispatcher->addCustomEventListener("Other", [&](EventCustom*) { seen.push_back(-1); });
    dispatcher->dispatchCustomEvent("DC_Gold", 250);
    // Without a number the payload arrives as an empty optional, which the listener can tell apart
    // from a real 0. The name "Nobody" has no listener, and dispatching it does nothing.
    dispatcher->dispatchCustomEvent("DC_Gold");
    dispatcher->dispatchCustomEvent("Nobody");
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{250, std::nullopt}));
}

// Changes made inside a callback follow two rules: a listener removed before its turn isn't
// called, and one added has to wait for the next dispatch. In the first dispatch "second" is
// removed in time and "self" still runs once. In the second dispatch only "first" and the listener
// added earlier are heard, while the one added during that dispatch waits again.
TEST_F(EventsTest, ListenersMayBeRemovedAndAddedDuringADispatch)
{
    std::vector<std::string> order;
    EventListenerCustom* second = nullptr;
    dispatcher->addCustomEventListener("E", [&](EventCustom*) {
        order.push_back("first");
        dispatcher->removeEventListener(second);
        dispatcher->addCustomEventListener("E", [&](EventCustom*) { order.push_back("added"); });
    });
    second = dispatcher->addCustomEventListener("E", [&](EventCustom*) { order.push_back("second"); });
    EventListenerCustom* self = nullptr;
    // The callback reads self by reference, because the pointer is assigned only after the
    // callback has been handed over.
    self = dispatcher->addCustomEventListener("E", [&](EventCustom*) {
        order.push_back("self");
        dispatcher->removeEventListener(self);
    });
    dispatcher->dispatchCustomEvent("E");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "self"}));
    order.clear();
    dispatcher->dispatchCustomEvent("E");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventsTest, AListenerRemovedAndAddedAgainDuringADispatchWaitsForTheNextEvent)
{
    // This counter hides the fixture's string log of the same name inside the test.
    int calls = 0;
    EventListenerCustom* again = EventListenerCustom::create("E", [&](EventCustom*) { ++calls; });
    bool readd = true;
    dispatcher->addCustomEventListener("E", [&](EventCustom*) {
        // The exchange yields true once and false afterwards, so the removal and re-adding happen
        // in the first dispatch only.
        if (!std::exchange(readd, false))
            return;
        dispatcher->removeEventListener(again);
        dispatcher->addEventListenerWithFixedPriority(again, 1);
    });
    dispatcher->addEventListenerWithFixedPriority(again, 1);
    dispatcher->dispatchCustomEvent("E");
    EXPECT_EQ(calls, 0);
    dispatcher->dispatchCustomEvent("E");
    dispatcher->dispatchCustomEvent("E");
    // The first dispatch gives 0 calls and the next two give one each. A stale entry left by the
    // removal would make it 4, and the listener count of 2 would also be wrong.
    EXPECT_EQ(calls, 2) << "once per event, not once per entry";
    EXPECT_EQ(dispatcher->listenerCount(), 2u);
}

TEST_F(EventsTest, RemovingEveryListenerOfANameInsideItsDispatchStopsTheRest)
{
    int calls = 0;
    dispatcher->addCustomEventListener("onGuideDone", [&](EventCustom*) {
        ++calls;
        dispatcher->removeCustomEventListeners("onGuideDone");
    });
    dispatcher->addCustomEventListener("onGuideDone", [&](EventCustom*) { ++calls; });
    dispatcher->addCustomEventListener("CloseWinEvent", [&](EventCustom*) { calls += 100; });
    dispatcher->dispatchCustomEvent("onGuideDone");
    dispatcher->dispatchCustomEvent("onGuideDone");
    // The first callback raises the counter to 1 and removes both listeners of the name, so
    // neither the rest of this dispatch nor the second one adds to it. The listener of the other
    // name survives and brings the total to 101.
    EXPECT_EQ(calls, 1);
    dispatcher->dispatchCustomEvent("CloseWinEvent");
    EXPECT_EQ(calls, 101);
}

TEST_F(EventsTest, NeitherSceneOfAFadeHearsTouches)
{
    touchNode(scene, "old", 0, true, true);
    Scene* next = Scene::create();
    touchNode(next, "new", 0, true, true);
    director->replaceScene(TransitionFade::create(0.5f, next));
    director->tick(0.1f);
    director->handleTouchBegan(1, {1, 1});
    director->handleTouchEnded(1, {1, 1});
    EXPECT_TRUE(calls.empty());
    // With the earlier tick this makes 0.6 s for a fade of 0.5 s, so the fade is over even if the
    // float steps add up slightly short.
    for (int i = 0; i < 5; ++i)
        director->tick(0.1f);
    ASSERT_EQ(director->getRunningScene(), next);
    director->handleTouchBegan(1, {1, 1});
    EXPECT_EQ(calls, Calls{"new began"});
}

TEST_F(EventsTest, ADisabledListenerIsSkipped)
{
    auto* listener = touchNode(scene, "off", 0, true, true);
    listener->setEnabled(false);
    tap();
    EXPECT_TRUE(calls.empty());
}

} // namespace

// Runs without the fixture, so it resets the process itself at both ends. The nodes never enter a
// scene, which shows that the query depends only on the tie between listener and node and on the
// enabled flag, not on whether the node is running.
TEST(EventsQueryTest, ANodeHasATouchListenerWhileAnEnabledOneIsTiedToIt)
{
    engine::resetProcess();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    RefPtr<Node> node(Node::create());
    RefPtr<Node> other(Node::create());
    EXPECT_FALSE(dispatcher->hasTouchListener(node.get()));
    auto* keys = EventListenerKeyboard::create();
    dispatcher->addEventListenerWithSceneGraphPriority(keys, node.get());
    EXPECT_FALSE(dispatcher->hasTouchListener(node.get())) << "a key listener is not a touch listener";
    auto* touches = EventListenerTouchOneByOne::create();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, node.get());
    EXPECT_TRUE(dispatcher->hasTouchListener(node.get()));
    EXPECT_FALSE(dispatcher->hasTouchListener(other.get()));
    touches->setEnabled(false);
    EXPECT_FALSE(dispatcher->hasTouchListener(node.get()));
    // Enabled again before the removal, so that the last false can come only from the listener
    // being gone.
    touches->setEnabled(true);
    dispatcher->removeEventListener(touches);
    EXPECT_FALSE(dispatcher->hasTouchListener(node.get()));
    engine::resetProcess();
}
