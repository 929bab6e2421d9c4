#pragma once

#include "BaseUI.h"

#include <functional>

/// The equipment bar along the bottom of the main menu and the defeat window: the three gun and three
/// fort slots of the next battle, the back button and the way to the upgrade screen.
/// For now a stand-in: it shows the equipped slots and runs the back action; equipping comes later.
class PopBottomView : public BaseUI {
public:
    static constexpr float kHeight = 125;

    /// Autoreleased; null when the layout is missing. `backCallFunc` may be empty.
    static PopBottomView* create(std::function<void()> backCallFunc);

    bool init() override;
    bool loadRes() override;

    std::function<void()> backCallFunc;

protected:
    PopBottomView() = default;

private:
    void addSlots();
};
