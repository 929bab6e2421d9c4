#pragma once

#include "engine/ui/ImageView.h"

/// One wave on the HUD's wave track: its icon (child tag 1) and a flash (tag 2) that blinks while the
/// wave is the current one.
class WaveFight : public engine::ui::ImageView {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kFlashTag = 2;

    /// Autoreleased, anchored in the middle.
    static WaveFight* create(bool isBoss);

    bool isBoss = false;

protected:
    WaveFight() = default;
    bool init() override;
};
