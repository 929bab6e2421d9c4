#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/TimelineAction.h"
#include "engine/ui/Widget.h"

#include <string_view>

namespace engine::ui {

/// A scene file once built: its node tree and the timeline that animates it. The caller adds the
/// root where it belongs and runs the timeline (gotoFrameAndPlay, then runAction on any node that
/// lives as long as the tree).
struct SceneFile {
    RefPtr<Node> root;
    RefPtr<TimelineAction> timeline;

    explicit operator bool() const { return root != nullptr; }
};

/// Builds layout files (docs/layout-format.md) into nodes and widgets. Every failure (a missing file,
/// bad JSON, a broken rule, a missing nested file) gives null and one log line naming the file; a
/// missing file is also recorded as a missing "layout".
class LayoutReader {
public:
    /// A widget tree, as the game asks for "ui_export/<name>.ExportJson"; the root must be a widget.
    /// Autoreleased.
    [[nodiscard]] static Widget* widgetFromFile(std::string_view path);
    /// A scene file, as the game asks for "UI/<name>.csb".
    [[nodiscard]] static SceneFile sceneFromFile(std::string_view path);

    /// The same from text already in memory; `source` names it in log lines.
    [[nodiscard]] static Widget* widgetFromText(std::string_view text, std::string_view source);
    [[nodiscard]] static SceneFile sceneFromText(std::string_view text, std::string_view source);
};

} // namespace engine::ui
