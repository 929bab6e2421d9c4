#pragma once

#include "PopBase.h"

/// Offered when a build would pass the fort limit: one more fort slot for gold. On a purchase the
/// opener's call-back runs, so the build that hit the limit goes on.
class PopBuyFortMax : public PopBase {
public:
    /// The confirm button's press feedback.
    static constexpr float kConfirmPressScale = 1.1f;

    /// Autoreleased; null when the layout or one of its widgets is missing.
    static PopBuyFortMax* create(int fortLimit);

    const char* className() const override { return "PopBuyFortMax"; }
    bool loadRes() override;

    /// What the confirm button does on release: the window flies out and, when the gold is there, one
    /// more slot is bought and the opener's call-back runs.
    void confirm();

    /// The limit the window was opened with.
    int fortLimit = 0;

protected:
    PopBuyFortMax() = default;
    bool init() override;

private:
    engine::ui::Widget* confirmButton = nullptr;
};
