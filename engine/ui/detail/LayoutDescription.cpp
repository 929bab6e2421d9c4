/*
 * Reads the JSON text of a layout into a tree of node descriptions, refusing whatever it does not
 * know. Size and nesting are checked on the raw text, then the JSON is parsed, and Parser walks
 * the result from the root node down. Each node reads its kind first, because the kind decides
 * which other keys it may have. The first problem ends the walk: its place and cause go into the
 * caller's error string, and false travels back up through the callers. Node and keyframe counts
 * run across the whole file, so one parser serves one file.
 */
#include "engine/ui/detail/LayoutDescription.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

using Json = nlohmann::json;

// Ties a kind to its spelling in the file. The table is read both ways: kind looks up by name, and
// kindName looks up by kind for messages.
struct KindName {
    NodeKind kind;
    std::string_view name;
};

// Names must match exactly, including case. A kind without an entry here cannot be used in a file,
// because kind refuses its name.
constexpr std::array kKindNames{
    KindName{NodeKind::Node, "Node"},           KindName{NodeKind::Sprite, "Sprite"},
    KindName{NodeKind::Widget, "Widget"},       KindName{NodeKind::Layout, "Layout"},
    KindName{NodeKind::Button, "Button"},       KindName{NodeKind::ImageView, "ImageView"},
    KindName{NodeKind::LoadingBar, "LoadingBar"}, KindName{NodeKind::Text, "Text"},
    KindName{NodeKind::TextBMFont, "TextBMFont"}, KindName{NodeKind::TextAtlas, "TextAtlas"},
    KindName{NodeKind::PageView, "PageView"},   KindName{NodeKind::ScrollView, "ScrollView"},
    KindName{NodeKind::File, "File"},
};

// Ties an animatable property to its key under "keys".
struct PropertyName {
    TrackProperty property;
    std::string_view name;
};

// A property without an entry here is reported as one that cannot be animated. A new one also
// needs a case in keyValue.
constexpr std::array kPropertyNames{
    PropertyName{TrackProperty::Position, "position"}, PropertyName{TrackProperty::Scale, "scale"},
    PropertyName{TrackProperty::Rotation, "rotation"}, PropertyName{TrackProperty::Opacity, "opacity"},
    PropertyName{TrackProperty::Visible, "visible"},   PropertyName{TrackProperty::Frame, "frame"},
};

// Cheap guard before the real parse: deep nesting is refused without building any of it.
bool nestingWithin(std::string_view text, int limit)
{
    // Counts the open brackets and braces outside strings. With a limit of 2, [[1]] passes and
    // [[[1]]] is refused at its third bracket.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it still count as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            // Brackets and braces are not matched against each other; the real parse refuses text
            // where they do not pair up.
            --depth;
        }
    }
    return true;
}

// Walks parsed JSON and fills a LayoutFile. Its reading methods share one contract: true means the
// value was valid and stored, false means fail has already written the error, so a caller only has
// to pass false on. The "where" and "at" arguments carry the path to the value for that message,
// such as root/children[1]/size.
class Parser {
public:
    // The string is held by reference, so it must outlive the parser.
    explicit Parser(std::string& error) : _error(error) {}

    bool file(const Json& json, LayoutFile& out)
    {
        if (!json.is_object())
            return fail("file", "the file must be a JSON object");
        // Only remembered in the loop and read after it, because its duration has to replace the
        // one worked out from the finished root.
        const Json* timeline = nullptr;
        bool haveRoot = false;
        for (const auto& [key, value] : json.items()) {
            if (key == "root") {
                if (!node(value, "root", 1, out.root))
                    return false;
                haveRoot = true;
            } else if (key == "timeline") {
                timeline = &value;
            } else {
                return fail("file", "unknown key \"" + key + "\"");
            }
        }
        if (!haveRoot)
            return fail("file", "missing \"root\"");
        // Default duration: tracks ending at 30 and 45 give 45. A "duration" of 60 in the timeline
        // settings then overwrites it with 60, and without that key 45 stays.
        out.duration = lastKeyframe(out.root);
        return !timeline || timelineSettings(*timeline, out);
    }

private:
    // The constant false lets a caller report and leave in one statement.
    bool fail(const std::string& where, const std::string& what)
    {
        _error = where + ": " + what;
        return false;
    }

    // The highest keyframe number in this node and all nodes below it, or 0 when nothing is
    // animated. The recursion is bounded because node has already limited the depth of the tree.
    static int lastKeyframe(const NodeDescription& node)
    {
        int last = 0;
        for (const Track& track : node.tracks)
            last = std::max(last, track.lastFrame());
        // Pages are kept apart from children, so both lists have to be searched.
        for (const auto* list : {&node.children, &node.pages})
            for (const NodeDescription& child : *list)
                last = std::max(last, lastKeyframe(child));
        return last;
    }

    // Both keys may be left out. The duration already in "out" then stays as file computed it.
    bool timelineSettings(const Json& json, LayoutFile& out)
    {
        const std::string where = "timeline";
        if (!json.is_object())
            return fail(where, "expected an object");
        for (const auto& [key, value] : json.items()) {
            if (key == "duration") {
                // The value is not compared with the keyframes, so a file may set a duration
                // shorter than its last keyframe.
                if (!integer(value, where + "/duration", 0, LayoutLimits::kMaxFrame, out.duration))
                    return false;
            } else if (key == "animations") {
                if (!animations(value, where + "/animations", out))
                    return false;
            } else {
                return fail(where, "unknown key \"" + key + "\"");
            }
        }
        return true;
    }

    bool animations(const Json& json, const std::string& where, LayoutFile& out)
    {
        if (!json.is_object())
            return fail(where, "expected an object of name: [from, to]");
        for (const auto& [name, range] : json.items()) {
            const std::string at = where + "/" + name;
            int from = 0;
            int to = 0;
            if (!range.is_array() || range.size() != 2)
                return fail(at, "expected [from, to]");
            // Both ends are bounded by kMaxFrame and not compared with the duration.
            if (!integer(range[0], at, 0, LayoutLimits::kMaxFrame, from) ||
                !integer(range[1], at, 0, LayoutLimits::kMaxFrame, to))
                return false;
            // Equal ends are allowed: [12, 12] is a range of one frame.
            if (to < from)
                return fail(at, "the range ends before it starts");
            out.animations.emplace(name, std::make_pair(from, to));
        }
        return true;
    }

    // Fills one description and, through "children" and "pages", everything below it. The root has
    // depth 1 and each list adds one. Limits come before the content, so a node too many is
    // refused before its keys are read.
    bool node(const Json& json, const std::string& where, int depth, NodeDescription& out)
    {
        if (depth > LayoutLimits::kMaxDepth)
            return fail(where, "nodes nested deeper than " + std::to_string(LayoutLimits::kMaxDepth));
        // Counts the root, children and pages of the whole file together, not per parent.
        if (++_nodes > LayoutLimits::kMaxNodes)
            return fail(where, "more than " + std::to_string(LayoutLimits::kMaxNodes) + " nodes");
        if (!json.is_object())
            return fail(where, "a node must be an object");
        // Read ahead of the loop, because the keys are not walked in the order they were written
        // and the checks below depend on the kind.
        if (!kind(json, where, out.kind))
            return false;
        for (const auto& [key, value] : json.items()) {
            if (key == "kind")
                continue;
            const std::string at = where + "/" + key;
            bool known = false;
            // Three groups are asked in turn, and "known" tells the outcomes apart. True with
            // "known" set means the key was taken, true with it cleared means the next group
            // should try, and false means the key was recognised but its value was bad. For
            // "title" on a Button, the first two groups pass and kindProperty takes it.
            if (!commonProperty(key, value, at, depth, out, known))
                return false;
            if (!known && isWidgetKind(out.kind) && !widgetProperty(key, value, at, out, known))
                return false;
            if (!known && !kindProperty(key, value, at, depth, out, known))
                return false;
            if (!known)
                return fail(where, "unknown key \"" + key + "\" for a " + kindName(out.kind));
        }
        // Has to wait until all keys are read, since a missing one can only be noticed then.
        return required(where, out);
    }

    bool kind(const Json& json, const std::string& where, NodeKind& out)
    {
        // The key is optional, and a node without it is a plain Node. A kind that is present but
        // not a string is an error, not a default.
        auto it = json.find("kind");
        if (it == json.end()) {
            out = NodeKind::Node;
            return true;
        }
        if (!it->is_string())
            return fail(where + "/kind", "expected a string");
        const auto& name = it->get_ref<const std::string&>();
        auto found = std::find_if(kKindNames.begin(), kKindNames.end(),
                                  [&](const KindName& k) { return k.name == name; });
        if (found == kKindNames.end())
            return fail(where + "/kind", "unknown kind \"" + name + "\"");
        out = found->kind;
        return true;
    }

    static std::string kindName(NodeKind kind)
    {
        for (const KindName& k : kKindNames)
            if (k.kind == kind)
                return std::string(k.name);
        // Reached only by a kind that has no entry in the table.
        return "node";
    }

    // Checks the fields a kind cannot do without. They are tested by content, so a key given with
    // an empty string fails in the same way as a missing key.
    bool required(const std::string& where, const NodeDescription& out)
    {
        switch (out.kind) {
        case NodeKind::TextBMFont:
            if (out.font.empty())
                return fail(where, "a TextBMFont needs \"font\"");
            break;
        case NodeKind::TextAtlas:
            // optionalSize lets zero through, so a glyph size of [0, 16] is stopped only here.
            if (out.atlas.empty() || out.glyphSize.width <= 0 || out.glyphSize.height <= 0)
                return fail(where, "a TextAtlas needs \"atlas\" and a positive \"glyphSize\"");
            break;
        case NodeKind::File:
            if (out.file.empty())
                return fail(where, "a File node needs \"file\"");
            break;
        default:
            break;
        }
        return true;
    }

    bool commonProperty(const std::string& key, const Json& value, const std::string& at, int depth,
                        NodeDescription& out, bool& known)
    {
        // Set in advance so that each matching key can return directly. Only a key that matches
        // nothing reaches the end, where it is cleared.
        known = true;
        constexpr float c = LayoutLimits::kMaxCoordinate;
        if (key == "name")
            return optionalString(value, at, out.name);
        // A double holds each int exactly, so the full range of tags can be checked without
        // rounding.
        if (key == "tag")
            return optionalInteger(value, at, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max(), out.tag);
        if (key == "position")
            return optionalPair(value, at, -c, c, out.position);
        if (key == "anchor")
            return optionalPair(value, at, -c, c, out.anchor);
        if (key == "size")
            return optionalSize(value, at, out.size);
        if (key == "scale") {
            // Goes through a local so that out.scale stays unset when the value is refused.
            // Rotation below does the same.
            Vec2 scale;
            if (!scaleValue(value, at, scale))
                return false;
            out.scale = scale;
            return true;
        }
        if (key == "rotation") {
            float rotation = 0;
            if (!number(value, at, -c, c, rotation))
                return false;
            out.rotation = rotation;
            return true;
        }
        if (key == "visible")
            return optionalBool(value, at, out.visible);
        if (key == "opacity")
            return byte(value, at, out.opacity);
        if (key == "color")
            return colour(value, at, out.color);
        if (key == "z")
            return optionalInteger(value, at, -1000000, 1000000, out.z);
        // Hands on this node's own depth; nodeList adds the level for its entries.
        if (key == "children")
            return nodeList(value, at, depth, out.children);
        if (key == "keys")
            return tracks(value, at, out);
        known = false;
        return true;
    }

    // Keys shared by the widget kinds. node asks here only when isWidgetKind holds, so
    // "touchEnabled" on a Sprite ends up as an unknown key.
    bool widgetProperty(const std::string& key, const Json& value, const std::string& at,
                        NodeDescription& out, bool& known)
    {
        known = true;
        if (key == "touchEnabled")
            return optionalBool(value, at, out.touchEnabled);
        if (key == "enabled")
            return optionalBool(value, at, out.enabled);
        if (key == "bright")
            return optionalBool(value, at, out.bright);
        if (key == "swallowTouches")
            return optionalBool(value, at, out.swallowTouches);
        known = false;
        return true;
    }

    // Keys that depend on the kind. Several kinds store different keys in the same field, so a
    // field's meaning has to be read together with the kind. A key that belongs to another kind
    // leaves the switch and is reported as unknown.
    bool kindProperty(const std::string& key, const Json& value, const std::string& at, int depth,
                      NodeDescription& out, bool& known)
    {
        known = true;
        switch (out.kind) {
        case NodeKind::Sprite:
        case NodeKind::ImageView:
            if (key == "image")
                return image(value, at, out.image);
            // A Sprite shares this case but has no cap insets, so there the key falls through to
            // unknown.
            if (key == "capInsets" && out.kind == NodeKind::ImageView)
                return insets(value, at, out.capInsets);
            break;
        case NodeKind::Layout:
            if (key == "background")
                return image(value, at, out.image);
            if (key == "backgroundColor")
                return colour(value, at, out.backgroundColor);
            if (key == "backgroundOpacity")
                return byte(value, at, out.backgroundOpacity);
            if (key == "capInsets")
                return insets(value, at, out.capInsets);
            if (key == "clip")
                return boolean(value, at, out.clip);
            break;
        case NodeKind::Button:
            // The normal image uses the general image field, as a Layout's background does; the
            // other two states have fields of their own.
            if (key == "normal")
                return image(value, at, out.image);
            if (key == "pressed")
                return image(value, at, out.pressedImage);
            if (key == "disabled")
                return image(value, at, out.disabledImage);
            if (key == "capInsets")
                return insets(value, at, out.capInsets);
            // Title text, font and size share their fields with the text kinds.
            if (key == "title")
                return string(value, at, out.text);
            if (key == "titleFont")
                return string(value, at, out.font);
            if (key == "titleFontSize")
                return number(value, at, 1.0f, 1000.0f, out.fontSize);
            if (key == "titleColor")
                return colour(value, at, out.titleColor);
            break;
        case NodeKind::LoadingBar:
            if (key == "image")
                return image(value, at, out.image);
            if (key == "direction")
                return direction(value, at, out.fillsFromRight);
            // The percentage is kept on the 0 to 100 scale, both ends included, and not turned
            // into a fraction.
            if (key == "percent")
                return number(value, at, 0.0f, 100.0f, out.percent);
            if (key == "capInsets")
                return insets(value, at, out.capInsets);
            break;
        case NodeKind::Text:
        case NodeKind::TextBMFont:
        case NodeKind::TextAtlas:
            if (key == "text")
                return string(value, at, out.text);
            // A TextAtlas has no "font" key, so the test sends it on to its own keys below.
            if (key == "font" && out.kind != NodeKind::TextAtlas)
                return string(value, at, out.font);
            if (key == "fontSize" && out.kind == NodeKind::Text)
                return number(value, at, 1.0f, 1000.0f, out.fontSize);
            // atlasProperty clears "known" itself for a key it does not have, so its answer can be
            // returned as it is.
            if (out.kind == NodeKind::TextAtlas)
                return atlasProperty(key, value, at, out, known);
            break;
        case NodeKind::PageView:
            if (key == "pages")
                return nodeList(value, at, depth, out.pages);
            // Keys are walked in sorted order, so "page" comes before "pages" and the number of
            // pages is not known yet. The index is therefore checked only against the node limit.
            if (key == "page")
                return integer(value, at, 0, LayoutLimits::kMaxNodes, out.page);
            break;
        case NodeKind::ScrollView:
            if (key == "innerSize")
                return optionalSize(value, at, out.innerSize);
            if (key == "direction") {
                // The one accepted value is checked but not stored, since there is no choice to
                // remember.
                if (value != Json("vertical"))
                    return fail(at, "only \"vertical\" scrolling is supported");
                return true;
            }
            break;
        case NodeKind::File:
            if (key == "file")
                return string(value, at, out.file);
            if (key == "mergeTimeline")
                return boolean(value, at, out.mergeTimeline);
            break;
        // These kinds have no keys beyond the shared ones.
        case NodeKind::Node:
        case NodeKind::Widget:
            break;
        }
        known = false;
        return true;
    }

    // The keys only a TextAtlas has. "known" arrives as true and is cleared when none of them
    // matches.
    bool atlasProperty(const std::string& key, const Json& value, const std::string& at,
                       NodeDescription& out, bool& known)
    {
        if (key == "atlas")
            return string(value, at, out.atlas);
        if (key == "glyphSize") {
            std::optional<Size> size;
            if (!optionalSize(value, at, size))
                return false;
            // Holds a value here, because optionalSize sets it whenever it returns true.
            out.glyphSize = *size;
            return true;
        }
        if (key == "firstChar") {
            // The size counts bytes of UTF-8, so a character outside ASCII takes two or more and
            // is refused, as is an empty string.
            if (!value.is_string() || value.get_ref<const std::string&>().size() != 1)
                return fail(at, "expected a string of one character");
            out.firstChar = value.get_ref<const std::string&>()[0];
            return true;
        }
        known = false;
        return true;
    }

    // Reads an array of nodes for "children" or "pages". The second entry of the root's children
    // is parsed at depth 2 under the path root/children[1].
    bool nodeList(const Json& value, const std::string& at, int depth, std::vector<NodeDescription>& out)
    {
        if (!value.is_array())
            return fail(at, "expected an array of nodes");
        out.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The entry is created first and filled in place. The recursion adds only to the
            // entry's own lists, so the reference to it stays valid throughout the call.
            out.emplace_back();
            if (!node(value[i], at + "[" + std::to_string(i) + "]", depth + 1, out.back()))
                return false;
        }
        return true;
    }

    // Makes one track for each property. A parsed JSON object holds each key once, so a node
    // cannot get two tracks for the same property from here.
    bool tracks(const Json& value, const std::string& at, NodeDescription& out)
    {
        if (!value.is_object())
            return fail(at, "expected an object of property: [keyframes]");
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& name = it.key();
            const Json& keys = it.value();
            auto found = std::find_if(kPropertyNames.begin(), kPropertyNames.end(),
                                      [&](const PropertyName& p) { return p.name == name; });
            if (found == kPropertyNames.end())
                return fail(at, "\"" + name + "\" cannot be animated");
            // Joins the node only once its keyframes have all been accepted, so a track stored
            // here has at least one.
            Track track;
            track.property = found->property;
            if (!keyframes(keys, at + "/" + name, track))
                return false;
            out.tracks.push_back(std::move(track));
        }
        return true;
    }

    // Keeps the two rules a Track relies on: at least one keyframe, and strictly increasing frame
    // numbers.
    bool keyframes(const Json& value, const std::string& at, Track& track)
    {
        if (!value.is_array() || value.empty())
            return fail(at, "expected a non-empty array of keyframes");
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string where = at + "[" + std::to_string(i) + "]";
            // The count covers all tracks of all nodes in the file, not just this one.
            if (++_keyframes > LayoutLimits::kMaxKeyframes)
                return fail(where, "more than " + std::to_string(LayoutLimits::kMaxKeyframes) + " keyframes");
            const Json* frame = nullptr;
            const Json* key = nullptr;
            // Two spellings mean the same: [30, [10, 20]] and {"frame": 30, "value": [10, 20]}.
            // Requiring exactly two members in the object form also refuses extra keys.
            if (value[i].is_array() && value[i].size() == 2) {
                frame = &value[i][0];
                key = &value[i][1];
            } else if (value[i].is_object() && value[i].size() == 2 && value[i].contains("frame") &&
                       value[i].contains("value")) {
                frame = &value[i]["frame"];
                key = &value[i]["value"];
            } else {
                return fail(where, "expected {\"frame\": n, \"value\": v} or [n, v]");
            }
            Keyframe keyframe;
            // The property decides how the value is read, so the same [10, 20] suits a position
            // and fails for a rotation.
            if (!integer(*frame, where, 0, LayoutLimits::kMaxFrame, keyframe.frame) ||
                !keyValue(*key, where, track.property, keyframe))
                return false;
            // Equal numbers are refused as well: 0, 10, 10 fails at the third keyframe. The first
            // may lie at a later frame than 0.
            if (!track.keys.empty() && keyframe.frame <= track.keys.back().frame)
                return fail(where, "frame numbers must increase");
            track.keys.push_back(std::move(keyframe));
        }
        return true;
    }

    // Fills only the field that belongs to the property; the others keep the defaults of Keyframe.
    bool keyValue(const Json& value, const std::string& at, TrackProperty property, Keyframe& out)
    {
        constexpr float c = LayoutLimits::kMaxCoordinate;
        switch (property) {
        case TrackProperty::Position:
            return pair(value, at, -c, c, out.number);
        case TrackProperty::Scale:
            return scaleValue(value, at, out.number);
        case TrackProperty::Rotation:
            return number(value, at, -c, c, out.number.x);
        case TrackProperty::Opacity:
            // Fractions such as 127.5 are accepted here, whereas a node's own "opacity" key takes
            // whole numbers only.
            return number(value, at, 0.0f, 255.0f, out.number.x);
        case TrackProperty::Visible:
            return boolean(value, at, out.flag);
        case TrackProperty::Frame:
            return image(value, at, out.image);
        }
        return fail(at, "unknown property");
    }

    // Both limits are included. The check is done on the double, before narrowing, so a value too
    // large for a float is refused instead of becoming infinite.
    bool number(const Json& value, const std::string& at, float min, float max, float& out)
    {
        if (!value.is_number())
            return fail(at, "expected a number");
        double v = value.get<double>();
        // Comparisons with NaN are false, so the range tests alone would let it through.
        if (!std::isfinite(v) || v < min || v > max)
            return fail(at, "number out of range");
        out = static_cast<float>(v);
        return true;
    }

    // Judges the value and not its spelling: 30.0 is accepted as 30, while 30.5 is refused.
    bool integer(const Json& value, const std::string& at, int min, int max, int& out)
    {
        if (!value.is_number())
            return fail(at, "expected a whole number");
        double v = value.get<double>();
        if (!std::isfinite(v) || v != std::floor(v))
            return fail(at, "expected a whole number");
        // Must come before the cast, because converting a double outside the range of int is
        // undefined behaviour.
        if (v < min || v > max)
            return fail(at, "number out of range");
        out = static_cast<int>(v);
        return true;
    }

    // The optional is set only on success, so an empty one tells later code that the file did not
    // give the key. The other optional readers work the same way.
    bool optionalInteger(const Json& value, const std::string& at, int min, int max, std::optional<int>& out)
    {
        int v = 0;
        if (!integer(value, at, min, max, v))
            return false;
        out = v;
        return true;
    }

    bool boolean(const Json& value, const std::string& at, bool& out)
    {
        if (!value.is_boolean())
            return fail(at, "expected true or false");
        out = value.get<bool>();
        return true;
    }

    bool optionalBool(const Json& value, const std::string& at, std::optional<bool>& out)
    {
        bool v = false;
        if (!boolean(value, at, v))
            return false;
        out = v;
        return true;
    }

    bool string(const Json& value, const std::string& at, std::string& out)
    {
        if (!value.is_string())
            return fail(at, "expected a string");
        out = value.get<std::string>();
        return true;
    }

    bool optionalString(const Json& value, const std::string& at, std::optional<std::string>& out)
    {
        std::string v;
        if (!string(value, at, v))
            return false;
        out = std::move(v);
        return true;
    }

    // Reads an array of exactly "count" numbers, all within the same limits. The caller's buffer
    // needs room for that many, and it may be partly filled when a later number fails.
    bool numbers(const Json& value, const std::string& at, std::size_t count, float min, float max, float* out)
    {
        if (!value.is_array() || value.size() != count)
            return fail(at, "expected an array of " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i)
            if (!number(value[i], at, min, max, out[i]))
                return false;
        return true;
    }

    // Collects into a buffer first, so "out" changes only when both numbers are valid.
    bool pair(const Json& value, const std::string& at, float min, float max, Vec2& out)
    {
        float v[2] = {};
        if (!numbers(value, at, 2, min, max, v))
            return false;
        out = {v[0], v[1]};
        return true;
    }

    bool optionalPair(const Json& value, const std::string& at, float min, float max, std::optional<Vec2>& out)
    {
        Vec2 v;
        if (!pair(value, at, min, max, v))
            return false;
        out = v;
        return true;
    }

    // Width and height may be zero but not negative.
    bool optionalSize(const Json& value, const std::string& at, std::optional<Size>& out)
    {
        Vec2 v;
        if (!pair(value, at, 0.0f, LayoutLimits::kMaxCoordinate, v))
            return false;
        out = Size(v.x, v.y);
        return true;
    }

    // One number scales both axes, so 2 becomes (2, 2), while [2, -1] sets them separately.
    // Negative factors are within the limits.
    bool scaleValue(const Json& value, const std::string& at, Vec2& out)
    {
        constexpr float s = LayoutLimits::kMaxScale;
        if (value.is_number()) {
            float v = 0;
            if (!number(value, at, -s, s, v))
                return false;
            out = {v, v};
            return true;
        }
        return pair(value, at, -s, s, out);
    }

    /// 0 .. 255 into a plain or an optional byte.
    template <class Byte>
    bool byte(const Json& value, const std::string& at, Byte& out)
    {
        // Read as an int first, so 256 is refused instead of wrapping to 0.
        int v = 0;
        if (!integer(value, at, 0, 255, v))
            return false;
        out = static_cast<std::uint8_t>(v);
        return true;
    }

    // Takes exactly three whole numbers from 0 to 255. They are collected before "out" is touched,
    // so a bad third one leaves no half-set colour.
    bool colour(const Json& value, const std::string& at, std::optional<Color3B>& out)
    {
        if (!value.is_array() || value.size() != 3)
            return fail(at, "expected [r, g, b]");
        int rgb[3] = {};
        for (std::size_t i = 0; i < 3; ++i)
            if (!integer(value[i], at, 0, 255, rgb[i]))
                return false;
        out = Color3B{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                      static_cast<std::uint8_t>(rgb[2])};
        return true;
    }

    // The four numbers go to Rect in the order they are written, and none may be negative.
    bool insets(const Json& value, const std::string& at, std::optional<Rect>& out)
    {
        float v[4] = {};
        if (!numbers(value, at, 4, 0.0f, LayoutLimits::kMaxCoordinate, v))
            return false;
        out = Rect(v[0], v[1], v[2], v[3]);
        return true;
    }

    // Reduces the two words to one flag: "right" gives true and "left" gives false.
    bool direction(const Json& value, const std::string& at, bool& fromRight)
    {
        if (value == Json("left") || value == Json("right")) {
            fromRight = value == Json("right");
            return true;
        }
        return fail(at, "expected \"left\" or \"right\"");
    }

    // A plain string leaves it to ImageSource::guess to tell a frame from a file. The object form
    // states it outright, for names where the guess would be wrong.
    bool image(const Json& value, const std::string& at, ImageSource& out)
    {
        if (value.is_string()) {
            out = ImageSource::guess(value.get<std::string>());
            return true;
        }
        // Exactly one member is required, which makes begin valid and rules out giving both
        // "frame" and "file".
        if (value.is_object() && value.size() == 1) {
            auto it = value.begin();
            if ((it.key() == "frame" || it.key() == "file") && it->is_string() &&
                !it->get_ref<const std::string&>().empty()) {
                auto kind = it.key() == "file" ? ImageSource::Kind::File : ImageSource::Kind::Frame;
                out = {it->get<std::string>(), kind};
                return true;
            }
        }
        return fail(at, "expected an image name, {\"frame\": name} or {\"file\": name}");
    }

    // The caller's string; it is written only when something fails.
    std::string& _error;
    // Running totals for the limits. They are not reset, so a second file read by the same parser
    // would start from the first one's counts.
    int _nodes = 0;
    int _keyframes = 0;
};

} // namespace

// Lists the kinds that are not widgets, so a newly added kind counts as a widget and accepts the
// widget keys unless it is named here.
bool isWidgetKind(NodeKind kind)
{
    return kind != NodeKind::Node && kind != NodeKind::Sprite && kind != NodeKind::File;
}

// Runs the cheap checks on the raw text first, so text that is too big or too deep is refused
// before JSON values are built. On success "error" is left as it was, so the returned optional is
// what tells success from failure.
std::optional<LayoutFile> parseLayout(std::string_view text, std::string& error)
{
    if (text.size() > LayoutLimits::kMaxBytes) {
        error = "file: larger than " + std::to_string(LayoutLimits::kMaxBytes) + " bytes";
        return std::nullopt;
    }
    // Each level of nodes is an object and its children array, keyframes add three more.
    if (!nestingWithin(text, 2 * LayoutLimits::kMaxDepth + 8)) {
        error = "file: nested too deeply";
        return std::nullopt;
    }
    // With exceptions off, bad text comes back as a discarded value, which has to be tested before
    // use.
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        error = "file: not valid JSON";
        return std::nullopt;
    }
    // Filled locally and returned only when the whole file was accepted, so a caller does not see
    // a half-read layout.
    LayoutFile layout;
    Parser parser(error);
    if (!parser.file(json, layout))
        return std::nullopt;
    return layout;
}

} // namespace engine::ui
