/*
 * Checks the step that turns layout JSON into a LayoutFile of plain descriptions, without creating
 * any node or loading any image. Text goes through the parse helper, which returns either the
 * layout or nothing plus an error message. The tests compare the described properties, keyframes
 * and timeline settings for good input, and for bad input look for a phrase in the message.
 * Further tests cover the limits on depth, node count and size, and which fields stay unset when
 * the file leaves them out.
 */
#include "engine/ui/detail/LayoutDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::ui {
namespace {

// Lets a test leave out the error text, which parseLayout itself requires. When errorOut is given
// it is overwritten on success as well as on failure, so one string can serve several calls
// without keeping an old message.
std::optional<LayoutFile> parse(const std::string& text, std::string* errorOut = nullptr)
{
    std::string error;
    auto layout = parseLayout(text, error);
    if (errorOut)
        *errorOut = error;
    return layout;
}

TEST(LayoutDescription, ReadsEveryKindWithItsProperties)
{
    // One node of each kind sits under a single root, and the checks below find them by position.
    // A new child belongs at the end of the list, or the indexes after it shift.
    const char* text = R"({
      "root": { "kind": "Layout", "name": "root", "size": [640, 1136], "backgroundColor": [0, 0, 0],
        "backgroundOpacity": 128, "clip": true,
        "children": [
          { "kind": "Button", "name": "Btn_close", "tag": 7, "position": [560, 1000], "z": 3,
            "normal": "close.png", "pressed": {"file": "pop/close_on.png"}, "title": "OK",
            "titleFontSize": 30, "enabled": false },
          { "kind": "ImageView", "name": "panel", "image": "res/panel.png", "capInsets": [10, 10, 20, 20],
            "size": [300, 200], "scale": [2, 3], "rotation": 45, "opacity": 100, "color": [255, 0, 0] },
          { "kind": "LoadingBar", "name": "bar", "image": "hp.png", "direction": "right", "percent": 40,
            "capInsets": [2, 2, 6, 6] },
          { "kind": "TextAtlas", "name": "gold", "text": "12:345", "atlas": "num/gold_num.png",
            "glyphSize": [19, 21], "firstChar": "0" },
          { "kind": "PageView", "name": "page_view", "size": [600, 800], "page": 1,
            "pages": [ { "kind": "Layout", "name": "p1" }, { "kind": "Layout", "name": "p2" } ] },
          { "kind": "ScrollView", "name": "ScrollView_1", "size": [600, 700], "innerSize": [600, 1260],
            "direction": "vertical", "children": [ { "name": "tagView1" } ] },
          { "kind": "File", "name": "fire", "file": "UI/Loading/logoFire.csb", "mergeTimeline": true }
        ] }
    })";
    std::string error;
    auto layout = parse(text, &error);
    ASSERT_TRUE(layout) << error;
    // Fields such as size, tag and opacity are optional, and an unset optional equals no plain
    // value. The comparisons below therefore also show that the field was set.
    const NodeDescription& root = layout->root;
    EXPECT_EQ(root.kind, NodeKind::Layout);
    EXPECT_EQ(root.size, Size(640, 1136));
    EXPECT_EQ(root.backgroundColor, Color3B::BLACK);
    EXPECT_EQ(root.backgroundOpacity, 128);
    EXPECT_TRUE(root.clip);
    ASSERT_EQ(root.children.size(), 7u);

    const NodeDescription& button = root.children[0];
    EXPECT_EQ(button.kind, NodeKind::Button);
    EXPECT_EQ(button.tag, 7);
    EXPECT_EQ(button.z, 3);
    // A bare string without a slash is read as a sprite frame. The pressed picture is written as
    // an object with "file", which states the kind outright.
    EXPECT_EQ(button.image, (ImageSource{"close.png", ImageSource::Kind::Frame}));
    EXPECT_EQ(button.pressedImage, (ImageSource{"pop/close_on.png", ImageSource::Kind::File}));
    EXPECT_TRUE(button.disabledImage.empty());
    EXPECT_EQ(button.text, "OK");
    EXPECT_EQ(button.enabled, false);
    EXPECT_FALSE(button.anchor) << "anchors left out stay unset so the kind's default applies";

    const NodeDescription& image = root.children[1];
    // Here the picture is a bare string, and the slash in "res/panel.png" is what makes it a file.
    EXPECT_TRUE(image.image.isFile());
    EXPECT_EQ(image.capInsets, Rect(10, 10, 20, 20));
    EXPECT_EQ(image.scale, Vec2(2, 3));
    EXPECT_EQ(image.opacity, 100);
    EXPECT_EQ(image.color, Color3B::RED);

    // The word "right" ends up as a flag; leaving it out or writing anything but "left" or "right"
    // is a different matter, and the table of refusals below covers a wrong word.
    EXPECT_TRUE(root.children[2].fillsFromRight);
    EXPECT_FLOAT_EQ(root.children[2].percent, 40);
    EXPECT_EQ(root.children[2].capInsets, Rect(2, 2, 6, 6));
    EXPECT_EQ(root.children[3].glyphSize, Size(19, 21));
    // Pages are kept apart from children, so code that walks only the children of a page view does
    // not meet them.
    EXPECT_EQ(root.children[4].pages.size(), 2u);
    EXPECT_EQ(root.children[4].page, 1);
    EXPECT_EQ(root.children[5].innerSize, Size(600, 1260));
    EXPECT_EQ(root.children[5].children.at(0).name, "tagView1");
    EXPECT_EQ(root.children[6].file, "UI/Loading/logoFire.csb");
    EXPECT_TRUE(root.children[6].mergeTimeline);
}

TEST(LayoutDescription, KeyframesInBothFormsAndTheTimelineSettings)
{
    // A keyframe may be written as [frame, value] or as an object with "frame" and "value", and
    // the position track mixes both. A single number for scale stands for both axes, so 1 becomes
    // (1, 1).
    const char* text = R"({
      "root": { "children": [ { "kind": "Sprite", "name": "flame", "image": "fire_1.png",
        "keys": {
          "position": [ [0, [50, 130]], {"frame": 30, "value": [50, 150]} ],
          "scale": [ [0, 1], [10, [2, 3]] ],
          "visible": [ [0, true], [20, false] ],
          "frame": [ [0, "fire_1.png"], [12, {"file": "res/fire_2.png"}] ]
        } } ] },
      "timeline": { "animations": { "idle": [0, 48], "burst": [49, 60] } }
    })";
    std::string error;
    auto layout = parse(text, &error);
    ASSERT_TRUE(layout) << error;
    const auto& tracks = layout->root.children.at(0).tracks;
    ASSERT_EQ(tracks.size(), 4u);
    // The value comes from the second position key at frame 30. The animation "burst" runs up to
    // 60, but named ranges do not lengthen the duration.
    EXPECT_EQ(layout->duration, 30) << "the last keyframe of the file";
    EXPECT_EQ(layout->animations.at("idle"), std::make_pair(0, 48));
    EXPECT_EQ(layout->animations.at("burst"), std::make_pair(49, 60));
    // The tracks are searched by property, so the test does not depend on the order in which the
    // parser stores them.
    for (const Track& track : tracks) {
        if (track.property == TrackProperty::Scale) {
            EXPECT_EQ(track.keys[0].number, Vec2(1, 1));
            EXPECT_EQ(track.keys[1].number, Vec2(2, 3));
        }
        if (track.property == TrackProperty::Frame) {
            EXPECT_TRUE(track.keys[1].image.isFile());
        }
    }

    // This file has no keyframes, which on its own would give a duration of 0, so 48 can only come
    // from the timeline setting.
    auto withDuration = parse(R"({"root": {}, "timeline": {"duration": 48}})");
    ASSERT_TRUE(withDuration);
    EXPECT_EQ(withDuration->duration, 48);
}

TEST(LayoutDescription, RefusesMalformedFilesWithAReasonThatSaysWhere)
{
    struct Case {
        const char* text;
        // A part of the expected message, not all of it. Where it names a place, the path uses
        // slashes and zero-based indexes: root/children[1]/z is the z of the second child.
        const char* reason;
    };
    // A key that is valid for one kind is still refused on another: "percent" belongs to a
    // LoadingBar and fails on a Sprite. Ranges hold for keyframes as well as for plain properties,
    // so opacity 256 and an opacity key of 300 both fail. Keyframes have to rise strictly, which
    // is why two keys at frame 5 are an error. An animation may not run backwards, as [5, 1]
    // would.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"root\": {}", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {"{}", "missing \"root\""},
        {R"({"root": {}, "extra": 1})", "unknown key \"extra\""},
        {R"({"root": 5})", "root: a node must be an object"},
        {R"({"root": {"kind": "Gizmo"}})", "unknown kind \"Gizmo\""},
        {R"({"root": {"kind": 3}})", "root/kind: expected a string"},
        {R"({"root": {"nmae": "x"}})", "unknown key \"nmae\""},
        {R"({"root": {"kind": "Sprite", "touchEnabled": true}})", "unknown key \"touchEnabled\" for a Sprite"},
        {R"({"root": {"kind": "Sprite", "percent": 3}})", "unknown key \"percent\""},
        {R"({"root": {"position": [1]}})", "root/position: expected an array of 2 numbers"},
        {R"({"root": {"position": ["1", 2]}})", "root/position: expected a number"},
        {R"({"root": {"position": [1e30, 2]}})", "root/position: number out of range"},
        {R"({"root": {"size": [-5, 2]}})", "root/size: number out of range"},
        {R"({"root": {"scale": 5000}})", "root/scale: number out of range"},
        {R"({"root": {"opacity": 256}})", "root/opacity: number out of range"},
        {R"({"root": {"tag": 1.5}})", "root/tag: expected a whole number"},
        {R"({"root": {"color": [1, 2]}})", "root/color: expected [r, g, b]"},
        {R"({"root": {"visible": "yes"}})", "root/visible: expected true or false"},
        {R"({"root": {"children": {}}})", "root/children: expected an array of nodes"},
        {R"({"root": {"children": [{}, {"z": "top"}]}})", "root/children[1]/z: expected a whole number"},
        {R"({"root": {"kind": "TextBMFont"}})", "needs \"font\""},
        {R"({"root": {"kind": "TextAtlas", "atlas": "a.png"}})", "positive \"glyphSize\""},
        {R"({"root": {"kind": "TextAtlas", "atlas": "a.png", "glyphSize": [1, 1], "firstChar": "01"}})",
         "one character"},
        {R"({"root": {"kind": "File"}})", "needs \"file\""},
        {R"({"root": {"kind": "ImageView", "image": 3}})", "expected an image name"},
        {R"({"root": {"kind": "ImageView", "image": {"frame": "a", "file": "b"}}})", "expected an image name"},
        {R"({"root": {"kind": "ImageView", "image": {"atlas": "a"}}})", "expected an image name"},
        {R"({"root": {"kind": "ImageView", "capInsets": [1, 2, 3]}})", "expected an array of 4 numbers"},
        {R"({"root": {"kind": "LoadingBar", "direction": "up"}})", "expected \"left\" or \"right\""},
        {R"({"root": {"kind": "LoadingBar", "percent": 101}})", "number out of range"},
        {R"({"root": {"kind": "ScrollView", "direction": "horizontal"}})", "only \"vertical\""},
        {R"({"root": {"keys": {"colour": [[0, 1]]}}})", "\"colour\" cannot be animated"},
        {R"({"root": {"keys": {"opacity": []}}})", "non-empty array of keyframes"},
        {R"({"root": {"keys": {"opacity": [[0, 1, 2]]}}})", "expected {\"frame\": n"},
        {R"({"root": {"keys": {"opacity": [{"frame": 0}]}}})", "expected {\"frame\": n"},
        {R"({"root": {"keys": {"opacity": [[-1, 1]]}}})", "number out of range"},
        {R"({"root": {"keys": {"opacity": [[5, 1], [5, 2]]}}})", "frame numbers must increase"},
        {R"({"root": {"keys": {"opacity": [[0, 300]]}}})", "number out of range"},
        {R"({"root": {"keys": {"visible": [[0, 1]]}}})", "expected true or false"},
        {R"({"root": {"keys": {"position": [[0, 1]]}}})", "expected an array of 2 numbers"},
        {R"({"root": {}, "timeline": []})", "timeline: expected an object"},
        {R"({"root": {}, "timeline": {"animations": {"a": [5, 1]}}})", "ends before it starts"},
        {R"({"root": {}, "timeline": {"animations": {"a": 5}}})", "expected [from, to]"},
        {R"({"root": {}, "timeline": {"speed": 2}})", "unknown key \"speed\""},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the trace prints the JSON text that a failed check belongs
        // to.
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parse(c.text, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error was: " << error;
    }
}

// Builds a chain of nodes in which the root counts as the first level. Depth 1 gives {"root": {}}
// and depth 2 gives {"root": {"children": [{}]}}, so both loops go round depth - 1 times and every
// opening has its closing.
std::string nestedNodes(int depth)
{
    std::string text = R"({"root": )";
    for (int i = 1; i < depth; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text + "}";
}

TEST(LayoutDescription, EnforcesItsLimits)
{
    EXPECT_TRUE(parse(nestedNodes(LayoutLimits::kMaxDepth)));
    std::string error;
    // Each node level adds an object and an array, so 65 levels make 130 levels of JSON. The
    // message must still be the one about nodes, which means the general guard against deep JSON,
    // tested next, has to allow more than that.
    EXPECT_FALSE(parse(nestedNodes(LayoutLimits::kMaxDepth + 1), &error));
    // The number is written out here and again for the node count below, so changing either
    // constant in LayoutLimits means changing the text in this test too.
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    // Far deeper than any parser should recurse into.
    EXPECT_FALSE(parse(std::string(100000, '[') + std::string(100000, ']'), &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;

    std::string many = R"({"root": {"children": [)";
    // The root is a node as well, so kMaxNodes children make one more than the limit. The comma is
    // left out before the first child to keep the JSON valid, otherwise the text would fail for
    // another reason.
    for (int i = 0; i < LayoutLimits::kMaxNodes; ++i)
        many += i ? ",{}" : "{}";
    EXPECT_FALSE(parse(many + "]}}", &error));
    EXPECT_NE(error.find("more than 10000 nodes"), std::string::npos) << error;

    // The name alone fills the permitted number of bytes, and the JSON around it takes the text
    // over the limit.
    std::string huge = R"({"root": {"name": ")" + std::string(LayoutLimits::kMaxBytes, 'a') + "\"}}";
    EXPECT_FALSE(parse(huge, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST(LayoutDescription, DefaultsLeaveEverythingOptionalUnset)
{
    auto layout = parse(R"({"root": {}})");
    ASSERT_TRUE(layout);
    const NodeDescription& root = layout->root;
    EXPECT_EQ(root.kind, NodeKind::Node);
    // An optional counts as true once it holds anything, even 0 or false. A parser that wrote a
    // default into one of these fields would fail here, and the code that builds nodes could no
    // longer tell "not given" from "given as the default".
    EXPECT_FALSE(root.name || root.tag || root.position || root.anchor || root.size || root.scale ||
                 root.rotation || root.visible || root.opacity || root.color || root.z);
    EXPECT_EQ(layout->duration, 0);
}

} // namespace
} // namespace engine::ui
