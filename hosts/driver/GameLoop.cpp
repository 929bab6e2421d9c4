/*
 * Runs game time in whole fixed steps, each framed by the session's calls before and after the
 * director's tick.
 */
#include "GameLoop.h"

#include "Session.h"

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"

namespace driver {

int GameLoop::advance(double realSeconds)
{
    const int steps = _clock.advance(realSeconds);
    for (int i = 0; i < steps; ++i)
        step();
    return steps;
}

void GameLoop::prepare() { _session.beforeFrame(seconds()); }

void GameLoop::step()
{
    prepare();
    engine::Director::getInstance()->tick(static_cast<float>(_clock.step()));
    engine::Clock::advance(_clock.step());
    // Counted after prepare(), so the first step is prepared at 0 seconds.
    ++_steps;
    _session.afterFrame();
}

} // namespace driver
