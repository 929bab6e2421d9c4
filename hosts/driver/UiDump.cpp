/*
 * Describes the current screen as JSON: its nodes with their boxes in frame pixels, the open
 * popups and, during a battle, the board's cells and equipment. uiDump makes one FrameMapper for
 * the given frame size and shares it between the widget walk and the cells, so all boxes are in
 * the same pixels. WidgetWalk goes through the tree in drawing order and appends to the array it
 * was given, which makes a later entry one drawn above an earlier one.
 */
#include "UiDump.h"

#include "SceneInfo.h"

#include "BoardView.h"
#include "Fort.h"
#include "Gun.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "UIGlobal.h"

#include "engine/content/LabelAtlas.h"
#include "engine/content/LabelBMFont.h"
#include "engine/content/LabelTTF.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <optional>

namespace driver {

namespace {

using Json = nlohmann::ordered_json;

/// Maps a node's own space to frame pixels.
class FrameMapper {
public:
    FrameMapper(int width, int height) : _designToFrame(engine::designToFramebuffer(width, height)) {}

    /// x, y, w, h of the node's content in whole pixels, after every transform.
    void place(const engine::Node& node, Json& out) const
    {
        const engine::Size size = node.getContentSize();
        const engine::Rect box =
            _designToFrame.after(node.getNodeToWorldTransform()).apply(engine::Rect(0, 0, size.width, size.height));
        // The edges are rounded, not the size, so boxes that touch still touch in whole pixels. An
        // edge pair of 10.4 and 20.6 gives x 10 and w 11, though the width itself is 10.2.
        const long x = std::lround(box.getMinX());
        const long y = std::lround(box.getMinY());
        out["x"] = x;
        out["y"] = y;
        out["w"] = std::lround(box.getMaxX()) - x;
        out["h"] = std::lround(box.getMaxY()) - y;
    }

private:
    engine::AffineTransform _designToFrame;
};

// Empty optional when the node is not a Label; a Label without text gives an empty string instead.
template <class Label>
std::optional<std::string> textOf(const engine::Node& node)
{
    if (const auto* label = dynamic_cast<const Label*>(&node))
        return label->getString();
    return std::nullopt;
}

/// The text of a label of any kind, or a button's title; nothing for other nodes.
std::optional<std::string> labelText(const engine::Node& node)
{
    // A button without a title counts as having no text, so its entry gets null and not "".
    if (const auto* button = dynamic_cast<const engine::ui::Button*>(&node))
        return button->getTitleText().empty() ? std::nullopt : std::optional<std::string>(button->getTitleText());
    for (auto text : {textOf<engine::ui::Text>(node), textOf<engine::ui::TextBMFont>(node),
                      textOf<engine::ui::TextAtlas>(node), textOf<engine::LabelTTF>(node),
                      textOf<engine::LabelBMFont>(node), textOf<engine::LabelAtlas>(node)})
        if (text)
            return text;
    return std::nullopt;
}

class WidgetWalk {
public:
    // Keeps references to the mapper and the array, so both must outlive the walk.
    WidgetWalk(const FrameMapper& mapper, Json& out)
        : _mapper(mapper), _dispatcher(*engine::Director::getInstance()->getEventDispatcher()), _out(out)
    {
    }

    /// Children below zero, the node, then the rest: the order they are drawn in.
    void visit(const engine::Node& node, bool shown)
    {
        // Visibility is handed down: below a hidden node everything is listed as not visible,
        // whatever its own flag says.
        shown = shown && node.isVisible();
        const auto& children = node.getChildren().items();
        // Both loops share this iterator, so the second goes on where the first stopped. That
        // relies on children being sorted by z-order: with -1, 0 and 5, the order is -1, the node,
        // 0, 5.
        auto child = children.begin();
        for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child)
            visit(**child, shown);
        describe(node, shown);
        for (; child != children.end(); ++child)
            visit(**child, shown);
    }

private:
    void describe(const engine::Node& node, bool shown)
    {
        const bool listens = _dispatcher.hasTouchListener(&node);
        // Leaves out just this entry; visit still goes on to the node's children.
        if (node.getName().empty() && !listens)
            return;
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(&node);
        Json entry{{"name", node.getName()}, {"class", className(node)}, {"tag", node.getTag()}};
        _mapper.place(node, entry);
        entry["visible"] = shown;
        // Nodes that are not widgets have no such switch and count as enabled.
        entry["enabled"] = !widget || widget->isEnabled();
        // Independent of "visible" and "enabled": a hidden node with a live listener is still
        // touchable here, so a reader has to combine the three.
        entry["touchable"] = listens && node.isRunning() && !node.isPaused();
        const std::optional<std::string> text = labelText(node);
        entry["text"] = text ? Json(*text) : Json(nullptr);
        _out.push_back(std::move(entry));
    }

    const FrameMapper& _mapper;
    const engine::EventDispatcher& _dispatcher;
    Json& _out;
};

Json cells(const FrameMapper& mapper)
{
    Json list = Json::array();
    const MapBoard* board = MapBoard::getInstance();
    // The board test sits in the loop condition, so without a board the result is an empty array.
    for (int index = 0; board && index < MapBoard::kGridCount; ++index) {
        const MapGrid* grid = board->getGridByIndex(index);
        if (!grid)
            continue;
        Json cell{{"index", index}};
        mapper.place(*grid, cell);
        const Fort* fort = grid->getFort();
        // The id comes from the grid and the level from the fort object; the level is 0 when there
        // is none.
        cell["fort"] = grid->getFortId();
        cell["level"] = fort ? fort->getLevel() : 0;
        list.push_back(std::move(cell));
    }
    return list;
}

/// What the battle carries: the gun on the board and its level, the battle's three gun slots and the
/// forts the HUD's fort slots build (0 for an empty slot).
Json equipment(const MapBoard& board)
{
    const Gun* gun = board.getGun();
    Json battle{{"gun", gun ? gun->getId() : 0}, {"gunLevel", gun ? gun->getLevel() : 0}};
    battle["guns"] = board.gunSlots;
    Json forts = Json::array();
    // Slots count from 1. Without a HUD the array stays empty, which differs from a row of zeros
    // for empty slots.
    if (const BoardView* hud = UIGlobal::boardView)
        for (int slot = 1; slot <= BoardView::kFortSlots; ++slot)
            forts.push_back(hud->fortIdOfSlot(slot));
    battle["forts"] = std::move(forts);
    return battle;
}

} // namespace

nlohmann::ordered_json uiDump(const engine::Scene* scene, int frameWidth, int frameHeight,
                              const std::vector<std::string>& popups)
{
    const FrameMapper mapper(frameWidth, frameHeight);
    Json dump{{"frame", {{"w", frameWidth}, {"h", frameHeight}}}, {"scene", screenName(scene)}};
    Json widgets = Json::array();
    // Without a scene, "widgets" is an empty array and "scene" an empty string, so both keys are
    // present either way.
    if (scene)
        WidgetWalk(mapper, widgets).visit(*scene, true);
    dump["widgets"] = std::move(widgets);
    dump["popups"] = popups;
    // Only while the board is on screen: during a battle.
    if (const MapBoard* board = MapBoard::getInstance(); board && board->isRunning()) {
        // Outside a battle these two keys are absent, not empty, so a reader must test for them.
        dump["cells"] = cells(mapper);
        dump["battle"] = equipment(*board);
    }
    return dump;
}

} // namespace driver
