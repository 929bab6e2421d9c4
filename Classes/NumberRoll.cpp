/*
 * Turns an action's progress into whole numbers and passes each changed one, as text, to a
 * callback.
 */
#include "NumberRoll.h"

#include "engine/base/Create.h"

#include <algorithm>
#include <cmath>

NumberRoll* NumberRoll::create(float duration, int target, Show show)
{
    auto* roll = new NumberRoll();
    roll->_target = target;
    roll->_show = std::move(show);
    return engine::finishCreate(roll, roll->initWithDuration(duration));
}

void NumberRoll::update(float t)
{
    const double progress = std::clamp(static_cast<double>(t), 0.0, 1.0);
    // Rounding down keeps the target for the end: with target 250, 0.999 gives 249 and 1.0 gives
    // 250.
    const int value = progress >= 1.0 ? _target : static_cast<int>(std::floor(_target * progress));
    if (value == _shown || !_show)
        return;
    _shown = value;
    _show(std::to_string(value));
}

engine::RefPtr<engine::Action> NumberRoll::clone() const
{
    return engine::RefPtr<engine::Action>(create(getDuration(), _target, _show));
}
