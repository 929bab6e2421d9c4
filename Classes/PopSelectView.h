#pragma once

#include "PopStandIn.h"

/// Stage selection of one scene.
/// For now a stand-in that opens, shows its title and closes.
class PopSelectView : public PopStandIn {
public:
    /// Autoreleased; null when the layout is missing.
    static PopSelectView* create(int sceneId);

    const char* className() const override { return "PopSelectView"; }

    int sceneId{};

protected:
    PopSelectView() = default;
};
