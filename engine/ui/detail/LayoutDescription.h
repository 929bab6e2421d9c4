#pragma once

#include "engine/base/Math.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/Timeline.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

enum class NodeKind {
    Node,
    Sprite,
    Widget,
    Layout,
    Button,
    ImageView,
    LoadingBar,
    Text,
    TextBMFont,
    TextAtlas,
    PageView,
    ScrollView,
    File,
};

/// True for the kinds that become widgets (and may be the root of a widget tree).
bool isWidgetKind(NodeKind kind);

/// One node of a layout file as written, checked but not yet built. Common properties are optional
/// so that a nested file's root keeps its own values where the including node says nothing.
struct NodeDescription {
    NodeKind kind = NodeKind::Node;

    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<std::uint8_t> opacity;
    std::optional<Color3B> color;
    std::optional<int> z;

    std::optional<bool> touchEnabled;
    std::optional<bool> enabled;
    std::optional<bool> bright;
    std::optional<bool> swallowTouches;

    /// Sprite, ImageView and LoadingBar image; Button normal image; Layout background.
    ImageSource image;
    ImageSource pressedImage;
    ImageSource disabledImage;
    std::optional<Rect> capInsets;
    std::optional<Color3B> backgroundColor;
    std::uint8_t backgroundOpacity = 255;
    bool clip = false;

    /// Text of labels and the button title; font file of labels and the title.
    std::string text;
    std::string font;
    float fontSize = 24.0f;
    std::optional<Color3B> titleColor;
    std::string atlas;
    Size glyphSize;
    char firstChar = '0';

    bool fillsFromRight = false;
    float percent = 100.0f;

    std::vector<NodeDescription> pages;
    int page = 0;
    std::optional<Size> innerSize;

    std::string file;
    bool mergeTimeline = false;

    std::vector<NodeDescription> children;
    std::vector<Track> tracks;
};

/// A whole layout file: the tree and how its timeline is played.
struct LayoutFile {
    NodeDescription root;
    /// Last frame of the timeline (the last keyframe unless the file says otherwise).
    int duration = 0;
    /// Named ranges of frames, from and to.
    std::map<std::string, std::pair<int, int>, std::less<>> animations;
};

/// The limits every layout file must respect; see docs/layout-format.md.
struct LayoutLimits {
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 10000;
    static constexpr int kMaxKeyframes = 100000;
    static constexpr int kMaxFrame = 1000000;
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr float kMaxScale = 1000.0f;
    static constexpr int kMaxFileNesting = 8;
};

/// Parses and checks a layout file. On failure gives nothing and says why in `error`.
[[nodiscard]] std::optional<LayoutFile> parseLayout(std::string_view text, std::string& error);

} // namespace engine::ui
