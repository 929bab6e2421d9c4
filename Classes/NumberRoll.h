#pragma once

#include "engine/actions/Action.h"

#include <functional>
#include <string>

/// Counts a number up from 0 on a label over the action's duration: the results show gold rolling in.
/// The last frame always shows the exact number.
class NumberRoll : public engine::ActionInterval {
public:
    using Show = std::function<void(const std::string& text)>;

    /// Autoreleased. `show` writes the text on the label.
    static NumberRoll* create(float duration, int target, Show show);

    void update(float t) override;
    engine::RefPtr<engine::Action> clone() const override;

    int getTarget() const { return _target; }

protected:
    NumberRoll() = default;

private:
    int _target = 0;
    int _shown = -1;
    Show _show;
};
