/*
 * Loads a screen's layout, finds nodes in it by name and wires buttons, keys and events to
 * callbacks. A screen calls initWidget or initWidgetUI first; until one succeeds the lookups give
 * null. The root pointers are bare, and the loaded tree hangs on the layer as its child.
 */
#include "BaseUI.h"

#include "SoundMgr.h"
#include "UIGlobal.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TimelineAction.h"

#include <string>

BaseUI::BaseUI() : winSize(engine::Director::getInstance()->getWinSize()) {}

// Defaulted here because the header only declares TimelineAction, and releasing the RefPtr member
// needs the full type.
BaseUI::~BaseUI() = default;

bool BaseUI::initWidget(std::string_view name, int zOrder, int tag)
{
    engine::ui::Widget* root =
        engine::ui::LayoutReader::widgetFromFile("ui_export/" + std::string(name) + ".ExportJson");
    if (!root)
        return false;
    rootWidget = root;
    addChild(root, zOrder, tag);
    return true;
}

void BaseUI::initWidgetUI(std::string_view name, int zOrder, int tag)
{
    engine::ui::SceneFile file = engine::ui::LayoutReader::sceneFromFile("UI/" + std::string(name) + ".csb");
    if (!file)
        return;
    // `file` keeps the root alive until addChild takes it over; the timeline is no child and needs
    // a reference of its own.
    rootNode = file.root.get();
    _timeline = file.timeline;
    addChild(rootNode, zOrder, tag);
}

engine::ui::Widget* BaseUI::getWidgetByName(std::string_view name) const
{
    return rootWidget ? engine::ui::findWidgetByName(rootWidget, name) : nullptr;
}

engine::Node* BaseUI::getWidgetByNameUI(std::string_view name) const
{
    return rootNode ? seekNodeByName(rootNode, name) : nullptr;
}

engine::Node* BaseUI::seekNodeByName(engine::Node* node, std::string_view name)
{
    if (!node)
        return nullptr;
    if (node->getName() == name)
        return node;
    // With duplicate names the first in tree order wins: a match deep inside the first child beats
    // a second child of that name.
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = seekNodeByName(child, name))
            return found;
    return nullptr;
}

void BaseUI::bindButton(engine::ui::Widget* button, std::function<void()> action, bool clickSound, float pressScale)
{
    using Type = engine::ui::Widget::TouchEventType;
    button->setTouchEnabled(true);
    button->addTouchEventListener([button, action = std::move(action), clickSound, pressScale](engine::Ref*, Type type) {
        switch (type) {
        case Type::Began: button->setScale(pressScale); break;
        case Type::Canceled: button->setScale(1.0f); break;
        case Type::Ended:
            button->setScale(1.0f);
            if (clickSound)
                SoundMgr::getInstance()->playSound(SoundButton);
            if (action)
                action();
            break;
        case Type::Moved: break;
        }
    });
}

bool BaseUI::contains(const engine::Node* node, engine::Vec2 worldPoint)
{
    const engine::Vec2 local = node->convertToNodeSpace(worldPoint);
    const engine::Size size = node->getContentSize();
    // The edges count as inside: a 100 by 40 node takes (100, 40) and refuses (100.5, 10).
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool BaseUI::setLabelText(engine::Node* label, const std::string& text)
{
    // A null label fails every cast and gives false, so a failed lookup can be passed straight in.
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label))
        atlas->setString(text);
    else if (auto* font = dynamic_cast<engine::ui::TextBMFont*>(label))
        font->setString(text);
    else if (auto* plain = dynamic_cast<engine::ui::Text*>(label))
        plain->setString(text);
    else
        return false;
    return true;
}

void BaseUI::listenForBackKey()
{
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::Back)
            UIGlobal::onPressReturn();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// `call` must not be empty: unlike the action in bindButton it is run without a test. The event
// itself is not passed on.
void BaseUI::listenForEvent(const char* name, std::function<void()> call)
{
    auto* listener = engine::EventListenerCustom::create(name, [call = std::move(call)](engine::EventCustom*) { call(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
