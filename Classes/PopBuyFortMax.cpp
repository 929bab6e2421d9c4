/*
 * Offers one more fort slot for gold, showing the present limit, the next one and the price. init
 * fills the labels and binds the buttons through loadRes before the window opens; confirm closes
 * it and tries the purchase.
 */
#include "PopBuyFortMax.h"

#include "Pay.h"

#include "engine/base/Create.h"

#include <optional>
#include <string>

PopBuyFortMax* PopBuyFortMax::create(int fortLimit)
{
    auto* window = new PopBuyFortMax();
    // Set before init, because loadRes reads the limit for its labels and price.
    window->fortLimit = fortLimit;
    return engine::finishCreate(window, window->init());
}

bool PopBuyFortMax::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopBuyFortMax", 1, 0);
    return loadRes() && openPOP(true);
}

bool PopBuyFortMax::loadRes()
{
    engine::Node* now = find<engine::Node>("max_fnt");
    engine::Node* next = find<engine::Node>("max_fnt_0");
    engine::Node* price = find<engine::Node>("glod_fnt");
    confirmButton = find<engine::ui::Widget>("Btn_confirm");
    if (!now || !next || !price || !confirmButton || !bindCloseWin("Btn_close"))
        return false;
    // Past the last priced limit the labels stay as laid out.
    if (std::optional<int> cost = Pay::fortLimitPrice(fortLimit)) {
        setLabelText(now, std::to_string(fortLimit));
        setLabelText(next, std::to_string(fortLimit + 1));
        setLabelText(price, std::to_string(*cost));
    }
    confirmButton->setTouchEnabled(true);
    confirmButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
        switch (type) {
        case TouchType::Began: confirmButton->setScale(kConfirmPressScale); break;
        case TouchType::Canceled: confirmButton->setScale(1.0f); break;
        case TouchType::Ended: confirm(); break;
        case TouchType::Moved: break;
        }
    });
    return true;
}

// The window closes whether or not the purchase succeeds. The call-back runs only after
// buyFortLimit reports success, so a refused purchase does not let the opener go on.
void PopBuyFortMax::confirm()
{
    confirmButton->setScale(1.0f);
    close(confirmButton, TouchType::Ended);
    if (Pay::buyFortLimit(fortLimit) && callFunc)
        callFunc();
}
