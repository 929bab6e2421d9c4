/*
 * Shows a window whose labels are filled from a property list. init loads the layout, loadRes
 * binds both closing buttons and fills the texts, and only when that succeeds does openPOP drop
 * the panel in.
 */
#include "PopAboutView.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

PopAboutView* PopAboutView::create()
{
    auto* window = new PopAboutView();
    return engine::finishCreate(window, window->init());
}

bool PopAboutView::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopAboutView", 1, 0);
    return loadRes() && openPOP(true);
}

bool PopAboutView::loadRes()
{
    if (!bindCloseWin("Btn_close") || !bindCloseWin("Btn_confirm"))
        return false;
    fillTexts();
    return true;
}

void PopAboutView::fillTexts()
{
    const engine::ValueMap texts = engine::FileUtils::getInstance()->getValueMapFromFile(kTextsFile);
    if (texts.empty())
        return;
    for (const char* key : kTextKeys) {
        const engine::Value& text = engine::valueAt(texts, key);
        engine::Node* label = find<engine::Node>(key);
        // A key without a string or without a widget is skipped on its own, so the remaining
        // labels are still filled.
        if (text.getType() != engine::Value::Type::String || !label)
            continue;
        if (!setLabelText(label, text.asString()))
            engine::log("PopAboutView: \"%s\" is no text widget; it stays as laid out", key);
    }
}
