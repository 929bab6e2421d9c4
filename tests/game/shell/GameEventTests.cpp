/*
 * Registers listeners by event name, dispatches to them and removes them by name, each time in a
 * freshly reset process. The listeners are lambdas that capture locals of the test by reference,
 * so none may be called after its test body has returned. The fixture therefore resets the game on
 * both sides of each test.
 */
#include "GameEvent.h"

#include "../GameProcessReset.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/events/Event.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class GameEventTest : public testing::Test {
protected:
    void SetUp() override { resetGameProcess(); }
    void TearDown() override { resetGameProcess(); }
};

TEST_F(GameEventTest, EveryListenerHearsThePayloadBeforeDispatchReturns)
{
    std::vector<std::optional<int>> first, second;
    GameEvent::addEventListener(GameEvent::DC_Gold, [&](engine::EventCustom* e) { first.push_back(e->getPayload()); });
    GameEvent::addEventListener(GameEvent::DC_Gold, [&](engine::EventCustom* e) { second.push_back(e->getPayload()); });
    // No director tick follows, so delivery put off to a later frame would leave both vectors
    // empty. The second dispatch has no payload and must arrive as nullopt, not as 0.
    GameEvent::dispatch(GameEvent::DC_Gold, 40);
    GameEvent::dispatch(GameEvent::DC_Gold);
    const std::vector<std::optional<int>> expected = {40, std::nullopt};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

TEST_F(GameEventTest, RemovingByNameRemovesEveryScreensListenersOfThatNameOnly)
{
    int gold = 0, star = 0;
    GameEvent::addEventListener(GameEvent::DC_Gold, [&](engine::EventCustom*) { ++gold; }); // one screen
    GameEvent::addEventListener(GameEvent::DC_Gold, [&](engine::EventCustom*) { ++gold; }); // another
    GameEvent::addEventListener(GameEvent::DC_Star, [&](engine::EventCustom*) { ++star; });
    // One call has to drop both DC_Gold listeners; stopping at the first match would leave gold at
    // 1.
    GameEvent::removeEventListener(GameEvent::DC_Gold);
    GameEvent::dispatch(GameEvent::DC_Gold, 1);
    GameEvent::dispatch(GameEvent::DC_Star, 1);
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(star, 1);
}

TEST_F(GameEventTest, AnEventNobodyListensToHasNoEffect)
{
    int heard = 0;
    GameEvent::addEventListener(GameEvent::DC_Star, [&](engine::EventCustom*) { ++heard; });
    GameEvent::dispatch("NobodyListens", 3);
    GameEvent::removeEventListener("NobodyListens");
    EXPECT_EQ(heard, 0);
}

} // namespace
