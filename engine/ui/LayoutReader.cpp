/*
 * Builds a tree of nodes from layout text or a layout file, together with a timeline for its
 * keyframes. The text is parsed into descriptions first; a recursive builder then creates each
 * node, sets its properties, adds its contents and finally hands over its tracks, going into
 * nested files on the way. A node that cannot be built gives up the whole tree, and the first
 * reason noted is logged. The widget entry points return the root alone, the scene ones the
 * timeline as well.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/detail/LayoutDescription.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/detail/NodeImage.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::ui {

namespace {

void logFailure(std::string_view source, std::string_view why)
{
    log("layout: %.*s: %.*s", static_cast<int>(source.size()), source.data(), static_cast<int>(why.size()),
        why.data());
}

/// Turns checked descriptions into nodes, following nested files.
class Builder {
public:
    // `_files` is the stack of files being built, outermost first; nested() uses it to detect
    // cycles and to limit the depth.
    Builder(TimelineAction* timeline, std::string source) : _timeline(timeline) { _files.push_back(std::move(source)); }

    const std::string& error() const { return _error; }

    RefPtr<Node> build(const NodeDescription& description)
    {
        RefPtr<Node> node = create(description);
        if (!node)
            return nullptr;
        // The order matters: addContents() reads the size set here for a scroll view, and the
        // parent reads the z-order when it adds the finished node.
        applyCommon(description, node.get());
        if (!addContents(description, node.get()))
            return nullptr;
        for (const Track& track : description.tracks)
            _timeline->addTrack(node.get(), track);
        return node;
    }

    bool fail(std::string why)
    {
        // The first reason is kept, so a later one cannot hide the original cause while the
        // recursion unwinds.
        if (_error.empty())
            _error = std::move(why);
        return false;
    }

private:
    /// Named before its images load, so a missing image is logged under the widget's name.
    template <class T>
    static RefPtr<T> named(const NodeDescription& d)
    {
        RefPtr<T> node = T::create();
        if (d.name)
            node->setName(*d.name);
        return node;
    }

    RefPtr<Node> create(const NodeDescription& d)
    {
        switch (d.kind) {
        case NodeKind::Node:
            return Node::create();
        case NodeKind::Sprite:
            return createImageNode(d.image);
        case NodeKind::Widget:
            return Widget::create();
        case NodeKind::Layout:
            return createLayout(d);
        case NodeKind::Button:
            return createButton(d);
        case NodeKind::ImageView: {
            RefPtr<ImageView> view = named<ImageView>(d);
            if (d.capInsets)
                view->setCapInsets(*d.capInsets);
            view->loadTexture(d.image);
            return view;
        }
        case NodeKind::LoadingBar: {
            RefPtr<LoadingBar> bar = named<LoadingBar>(d);
            if (d.capInsets)
                bar->setCapInsets(*d.capInsets);
            bar->loadTexture(d.image);
            bar->setPercent(d.percent);
            bar->setDirection(d.fillsFromRight ? LoadingBar::Direction::Right : LoadingBar::Direction::Left);
            return bar;
        }
        case NodeKind::Text:
            return Text::create(d.text, d.font, d.fontSize);
        case NodeKind::TextBMFont:
            return TextBMFont::create(d.text, d.font);
        case NodeKind::TextAtlas:
            return TextAtlas::create(d.text, d.atlas, d.glyphSize, d.firstChar);
        case NodeKind::PageView:
            return PageView::create();
        case NodeKind::ScrollView:
            return ScrollView::create();
        case NodeKind::File:
            return nested(d);
        }
        return nullptr;
    }

    static RefPtr<Node> createLayout(const NodeDescription& d)
    {
        RefPtr<Layout> layout = named<Layout>(d);
        // Insets go in before the picture: loaded without them, it would give a layout that has no
        // size the picture's size.
        if (d.capInsets)
            layout->setBackGroundImageCapInsets(*d.capInsets);
        layout->setBackGroundImage(d.image);
        if (d.backgroundColor)
            layout->setBackGroundColor(*d.backgroundColor);
        layout->setBackGroundColorOpacity(d.backgroundOpacity);
        layout->setClippingEnabled(d.clip);
        return layout;
    }

    static RefPtr<Node> createButton(const NodeDescription& d)
    {
        RefPtr<Button> button = named<Button>(d);
        if (d.capInsets)
            button->setCapInsets(*d.capInsets);
        // The result is not used: a picture that cannot be found is logged and left out, and the
        // build goes on.
        button->loadTextures(d.image, d.pressedImage, d.disabledImage);
        // Font, size and colour are stored first, so setTitleText() creates the title with them.
        if (!d.font.empty())
            button->setTitleFontName(d.font);
        button->setTitleFontSize(d.fontSize);
        if (d.titleColor)
            button->setTitleColor(*d.titleColor);
        if (!d.text.empty())
            button->setTitleText(d.text);
        return button;
    }

    RefPtr<Node> nested(const NodeDescription& d)
    {
        // Only files still open are on the stack, so a file may be used twice side by side but not
        // inside itself, directly or through others.
        if (std::find(_files.begin(), _files.end(), d.file) != _files.end()) {
            fail("\"" + d.file + "\" includes itself");
            return nullptr;
        }
        // The outer file counts as one entry, so a limit of 3 would allow three levels below it:
        // the stack then holds 4 and the next file is refused.
        if (static_cast<int>(_files.size()) > LayoutLimits::kMaxFileNesting) {
            fail("files nested deeper than " + std::to_string(LayoutLimits::kMaxFileNesting));
            return nullptr;
        }
        FileUtils* files = FileUtils::getInstance();
        if (!files->isFileExist(d.file)) {
            MissingAssets::record("layout", d.file);
            fail("nested file \"" + d.file + "\" not found");
            return nullptr;
        }
        std::string why;
        auto layout = parseLayout(files->getStringFromFile(d.file), why);
        if (!layout) {
            fail("nested file \"" + d.file + "\": " + why);
            return nullptr;
        }
        // Keyframes of a nested file play with this file only when it asks for them.
        RefPtr<TimelineAction> own = TimelineAction::create();
        // Tracks go to whatever `_timeline` points at, so swapping it redirects the whole nested
        // tree, merged files further down included. Tracks put into `own` are not passed on to the
        // caller.
        TimelineAction* outer = _timeline;
        if (!d.mergeTimeline)
            _timeline = own.get();
        _files.push_back(d.file);
        RefPtr<Node> root = build(layout->root);
        // The stack and the timeline are restored even when the build failed, and before build()
        // adds this node's own tracks to the outer timeline.
        _files.pop_back();
        _timeline = outer;
        // A merged file can only lengthen the timeline: 60 outside and 90 inside give 90, while 40
        // inside leaves 60. Its named animations are not taken over.
        if (root && d.mergeTimeline)
            _timeline->setDuration(std::max(_timeline->getDuration(), layout->duration));
        return root;
    }

    // Only fields present in the description are applied, so a File node keeps what the nested
    // root set for itself, except where the outer file gives a value. This runs after the pictures
    // are loaded, so a given size replaces one taken from a picture.
    static void applyCommon(const NodeDescription& d, Node* node)
    {
        if (d.name)
            node->setName(*d.name);
        if (d.tag)
            node->setTag(*d.tag);
        if (d.anchor)
            node->setAnchorPoint(*d.anchor);
        if (d.size)
            node->setContentSize(*d.size);
        if (d.position)
            node->setPosition(*d.position);
        if (d.scale)
            node->setScale(d.scale->x, d.scale->y);
        if (d.rotation)
            node->setRotation(*d.rotation);
        if (d.visible)
            node->setVisible(*d.visible);
        if (d.opacity)
            node->setOpacity(*d.opacity);
        if (d.color)
            node->setColor(*d.color);
        if (d.z)
            node->setLocalZOrder(*d.z);
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            if (d.touchEnabled)
                widget->setTouchEnabled(*d.touchEnabled);
            if (d.enabled)
                widget->setEnabled(*d.enabled);
            if (d.bright)
                widget->setBright(*d.bright);
            if (d.swallowTouches)
                widget->setSwallowTouches(*d.swallowTouches);
        }
    }

    bool addContents(const NodeDescription& d, Node* node)
    {
        // Without an inner size the scrolled area is as large as the view.
        if (auto* scroll = dynamic_cast<ScrollView*>(node))
            scroll->setInnerContainerSize(d.innerSize.value_or(scroll->getContentSize()));
        if (auto* pages = dynamic_cast<PageView*>(node)) {
            for (const NodeDescription& page : d.pages) {
                RefPtr<Node> built = build(page);
                if (!built)
                    return false;
                // The built node is tested, not the description's kind, since a page may be a
                // nested file with a root of another type.
                auto* widget = dynamic_cast<Widget*>(built.get());
                if (!widget)
                    return fail("a page must be a widget (usually a Layout)");
                pages->addPage(widget);
            }
            pages->setCurrentPageIndex(d.page);
        }
        for (const NodeDescription& child : d.children) {
            RefPtr<Node> built = build(child);
            if (!built)
                return false;
            // The z-order is read from the node, so one set by a nested file's root counts when
            // the outer file gives none.
            node->addChild(built.get(), built->getLocalZOrder());
        }
        return true;
    }

    TimelineAction* _timeline;
    std::vector<std::string> _files;
    std::string _error;
};

SceneFile load(std::string_view text, std::string_view source, bool widgetRoot)
{
    std::string why;
    auto layout = parseLayout(text, why);
    if (!layout) {
        logFailure(source, why);
        return {};
    }
    // widgetFromText() casts the root to Widget relying on this test.
    if (widgetRoot && !isWidgetKind(layout->root.kind)) {
        logFailure(source, "the root of a widget tree must be a widget");
        return {};
    }
    SceneFile scene;
    scene.timeline = TimelineAction::create();
    scene.timeline->setDuration(layout->duration);
    for (const auto& [name, range] : layout->animations)
        scene.timeline->addAnimation(name, range.first, range.second);
    Builder builder(scene.timeline.get(), std::string(source));
    scene.root = builder.build(layout->root);
    if (!scene.root) {
        logFailure(source, builder.error());
        return {};
    }
    return scene;
}

std::string readLayoutFile(std::string_view path, bool& found)
{
    FileUtils* files = FileUtils::getInstance();
    // `found` is reported apart from the text because an empty file also reads as an empty string;
    // that one goes on to the parser.
    found = files->isFileExist(path);
    if (!found) {
        MissingAssets::record("layout", path);
        logFailure(path, "file not found");
        return {};
    }
    return files->getStringFromFile(path);
}

} // namespace

Widget* LayoutReader::widgetFromText(std::string_view text, std::string_view source)
{
    SceneFile scene = load(text, source, true);
    if (!scene)
        return nullptr;
    auto* widget = static_cast<Widget*>(scene.root.get());
    // `scene` drops its reference on return. The extra retain keeps the widget alive and
    // autorelease hands that reference to the pool, so a caller who wants to keep the widget must
    // retain it or add it to a parent.
    widget->retain();
    widget->autorelease();
    return widget;
}

SceneFile LayoutReader::sceneFromText(std::string_view text, std::string_view source)
{
    return load(text, source, false);
}

Widget* LayoutReader::widgetFromFile(std::string_view path)
{
    bool found = false;
    std::string text = readLayoutFile(path, found);
    return found ? widgetFromText(text, path) : nullptr;
}

SceneFile LayoutReader::sceneFromFile(std::string_view path)
{
    bool found = false;
    std::string text = readLayoutFile(path, found);
    return found ? sceneFromText(text, path) : SceneFile{};
}

} // namespace engine::ui
