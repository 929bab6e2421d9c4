#pragma once

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {
class TimelineAction;
}

/// A full-screen layer whose widgets come from a layout file: a widget tree ("ui_export/<name>.ExportJson")
/// or a scene file ("UI/<name>.csb"). Screens find their widgets by name in loadRes.
class BaseUI : public engine::Layer {
public:
    /// Press feedback of ordinary buttons.
    static constexpr float kPressScale = 1.16f;

    /// Looks up the screen's widgets and binds them; false when one the screen needs is missing.
    virtual bool loadRes() { return true; }

    /// Loads "ui_export/" + name + ".ExportJson" into rootWidget and adds it; false when it cannot be read.
    bool initWidget(std::string_view name, int zOrder, int tag);
    /// Loads "UI/" + name + ".csb" into rootNode and adds it. A file that cannot be read leaves rootNode
    /// null, so loadRes finds nothing and fails.
    void initWidgetUI(std::string_view name, int zOrder, int tag);

    /// Searches the widget tree; null without one.
    engine::ui::Widget* getWidgetByName(std::string_view name) const;
    /// Searches the scene-file tree; null without one.
    engine::Node* getWidgetByNameUI(std::string_view name) const;
    /// Depth-first, pre-order, the node itself first.
    static engine::Node* seekNodeByName(engine::Node* node, std::string_view name);

    /// The named node of whichever tree the screen has, if it is a T.
    template <class T>
    T* find(std::string_view name) const
    {
        engine::Node* node = rootNode ? getWidgetByNameUI(name) : getWidgetByName(name);
        return dynamic_cast<T*>(node);
    }

    /// The ordinary button feedback: grow to `pressScale` while pressed, back to 1 on release or cancel;
    /// `action` runs on release, after the click sound when `clickSound` is set.
    static void bindButton(engine::ui::Widget* button, std::function<void()> action, bool clickSound = true,
                           float pressScale = kPressScale);

    /// Whether a point in world space lies on the node's content rectangle (its own space, transforms
    /// applied): what the hand-made touch listeners of the screens accept.
    static bool contains(const engine::Node* node, engine::Vec2 worldPoint);

    /// Sets the text of a character-map, bitmap-font or plain text label; false for any other node.
    static bool setLabelText(engine::Node* label, const std::string& text);

    /// The scene file's timeline, when it has one; the screen decides what to play.
    engine::ui::TimelineAction* getTimeline() const { return _timeline.get(); }

    engine::ui::Widget* rootWidget = nullptr;
    engine::Node* rootNode = nullptr;
    /// The window size when the screen was made.
    engine::Size winSize;

protected:
    BaseUI();
    ~BaseUI() override;

    /// Back-key releases go to UIGlobal::onPressReturn while the screen is on stage.
    void listenForBackKey();
    /// Runs `call` on every immediate event of that name while the screen is on stage. The listener is
    /// tied to the screen and goes with it, never with another screen's listener of the same name.
    void listenForEvent(const char* name, std::function<void()> call);

private:
    engine::RefPtr<engine::ui::TimelineAction> _timeline;
};
