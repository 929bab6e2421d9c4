/*
 * Loads layout files through LayoutReader and checks the live result: the node tree, searches by
 * name, touches, and the timeline that moves nodes. Widget files give a root widget, while scene
 * files give a SceneFile holding a root and a timeline. The fixture first registers the sprite
 * frames, then each test loads a file and looks nodes up by name before checking them. Timelines
 * are either set to a frame directly or run as an action on a node in the scene while the test
 * advances time. The last tests cover files and images that are missing or wrong.
 */
#include "UiFixture.h"

#include "engine/base/Log.h"
#include "engine/content/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <cmath>

namespace engine::ui {
namespace {

class LayoutReading : public testing::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // All four pictures are 20 by 10, which is where the expected size of the "frame" image
        // view comes from. They are registered before a test loads anything, because a picture
        // that cannot be found adds a log line.
        for (const char* name : {"panel.png", "hp.png", "fire_1.png", "fire_2.png"}) {
            Texture2D* texture = Texture2D::create(Image(20, 10, packPixel(255, 0, 0, 255)), name);
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 20, 10)), name);
        }
    }

    // Counts lines that contain the text, not occurrences: a line with two matches adds one. The
    // comparison gives true or false, which is added as 1 or 0.
    static int logLinesAbout(const LogCapture& log, std::string_view text)
    {
        int count = 0;
        for (const std::string& line : log.lines())
            count += line.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(LayoutReading, WidgetTreeSearchFindsTheFirstExactNameDepthFirst)
{
    // This tree is not added to a scene or parent, so the RefPtr is what keeps it alive for the
    // length of the test.
    RefPtr<Widget> root = LayoutReader::widgetFromFile("ui_export/Nested.ExportJson");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_TRUE(root->isTouchEnabled());

    Widget* close = findWidgetByName(root, "Btn_close");
    // Several nodes share almost the same name, so the tag shows which one was found. Tag 1 lies
    // deep in the panel and tag 2 is a direct child of the root; a depth-first search meets tag 1
    // first, while getChildByName sees only tag 2.
    ASSERT_TRUE(close);
    EXPECT_EQ(close->getTag(), 1) << "the one nested deep in the panel comes first, depth-first";
    EXPECT_EQ(findWidgetByName(root, "btn_close")->getTag(), 3) << "names are case-sensitive";
    EXPECT_EQ(findWidgetByName(root, "Btn_close_0")->getTag(), 4) << "no prefix matches";
    EXPECT_EQ(findWidgetByName(root, "Btn_clos"), nullptr);
    EXPECT_EQ(findWidgetByName(root, "label")->getTag(), 5) << "a plain node of that name is passed over";
    EXPECT_EQ(findNodeByName(root, "label")->getParent()->getName(), "panel") << "but a node search stops there";
    EXPECT_EQ(findWidgetByName(root, "root"), root.get());
    EXPECT_EQ(findWidgetByName(nullptr, "root"), nullptr);
    EXPECT_EQ(root->getChildByName("Btn_close")->getTag(), 2) << "a direct child only";

    auto* bar = dynamic_cast<LoadingBar*>(findWidgetByName(root, "LoadingBar_1"));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 25);
    auto* scroll = dynamic_cast<ScrollView*>(findWidgetByName(root, "ScrollView_1"));
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(600, 1260));
    // What the file lists as children of a scroll view is placed in its inner container, not
    // directly under the view. The search by name goes through that container.
    EXPECT_EQ(findNodeByName(scroll, "tagView1")->getParent(), scroll->getInnerContainer());
    auto* pages = dynamic_cast<PageView*>(findWidgetByName(root, "page_view"));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getPage(1)->getName(), "page2");
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(600, 800)) << "pages take the view's size";
    auto* fnt = dynamic_cast<TextBMFont*>(findWidgetByName(root, "num_fnt"));
    ASSERT_TRUE(fnt);
    EXPECT_EQ(fnt->getString(), "12");
    auto* gold = dynamic_cast<TextAtlas*>(findWidgetByName(root, "gold"));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->getString(), "1:234");
    auto* frame = dynamic_cast<ImageView*>(findWidgetByName(root, "frame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getContentSize(), Size(20, 10));
    EXPECT_EQ(frame->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(findWidgetByName(root, "panel")->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(LayoutReading, ButtonsOfALoadedTreeTakeTouchesInTheRunningScene)
{
    Widget* root = LayoutReader::widgetFromFile("ui_export/Nested.ExportJson");
    ASSERT_TRUE(root);
    scene->addChild(root);
    // The page and scroll views are drawn over the panel and would take the touch first.
    findWidgetByName(root, "page_view")->setVisible(false);
    findWidgetByName(root, "ScrollView_1")->setVisible(false);
    Widget* close = findWidgetByName(root, "Btn_close");
    int released = 0;
    // Only Ended adds one, so the count shows a completed press on this button and ignores the
    // other events of the same touch.
    close->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { released += t == Widget::TouchEventType::Ended; });
    // The point is given in the button's own coordinates and converted, so the test needs no
    // knowledge of where the parents place it.
    Vec2 centre = close->convertToWorldSpace(Vec2(20, 20));
    press(centre);
    release(centre);
    EXPECT_EQ(released, 1);
}

TEST_F(LayoutReading, SceneFileTimelineGivesThePropertiesAtEachFrame)
{
    SceneFile loaded = LayoutReader::sceneFromFile("UI/Loading/logoFire.csb");
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded.timeline);
    EXPECT_EQ(loaded.timeline->getDuration(), 48);
    auto* flame = dynamic_cast<ImageView*>(findNodeByName(loaded.root, "flame"));
    ASSERT_TRUE(flame);

    struct Case {
        int frame;
        Vec2 position;
        std::uint8_t opacity;
        float scale;
        float rotation;
        bool visible;
        const char* image;
    };
    // Numbers change evenly between keys: y rises by 2 a frame up to 48 at frame 24 and falls back
    // to 0 at 48. Opacity goes from 255 to 55 over 48 frames, so frame 40 gives 255 - 200 * 40 /
    // 48 = 88.3, stored as 88. Scale reaches 2 at frame 24 and then holds. Visibility and picture
    // cannot be blended, so they switch at their keys.
    const Case cases[] = {
        {0, {0, 0}, 255, 1.0f, 0, true, "fire_1.png"},
        {12, {0, 24}, 205, 1.5f, 24, true, "fire_2.png"},
        {24, {0, 48}, 155, 2.0f, 48, true, "fire_2.png"},
        {36, {0, 24}, 105, 2.0f, 72, true, "fire_1.png"},
        {40, {0, 16}, 88, 2.0f, 80, false, "fire_1.png"},
        {48, {0, 0}, 55, 2.0f, 96, false, "fire_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Sets the properties at once, without running the timeline as an action or advancing
        // time. The frames can therefore be checked one by one.
        loaded.timeline->gotoFrameAndPause(c.frame);
        EXPECT_EQ(loaded.timeline->getCurrentFrame(), c.frame);
        EXPECT_NEAR(flame->getPositionY(), c.position.y, 1e-4);
        EXPECT_EQ(flame->getOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(flame->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(flame->getRotation(), c.rotation);
        EXPECT_EQ(flame->isVisible(), c.visible);
        EXPECT_EQ(flame->getImage().name, c.image);
    }
}

TEST_F(LayoutReading, TimelineRunOnTheScreenLoopsFramesZeroToFortyEight)
{
    SceneFile loaded = LayoutReader::sceneFromFile("UI/Loading/logoFire.csb");
    ASSERT_TRUE(loaded);
    Node* screen = Node::create();
    scene->addChild(screen);
    screen->addChild(loaded.root);
    Node* flame = findNodeByName(loaded.root, "flame");

    // Playing sets the range and the starting frame, but time reaches the timeline only through
    // the action started on the next line. The action runs on the screen node, whose child is the
    // tree being animated.
    loaded.timeline->gotoFrameAndPlay(0, 48, true);
    screen->runAction(loaded.timeline);
    advance(24.0f / 60);
    EXPECT_EQ(loaded.timeline->getCurrentFrame(), 24);
    EXPECT_NEAR(flame->getPositionY(), 48, 1e-4);
    advance(25.0f / 60); // frame 48 is shown, then frame 0 again
    EXPECT_EQ(loaded.timeline->getCurrentFrame(), 0);
    EXPECT_NEAR(flame->getPositionY(), 0, 1e-4);
    EXPECT_TRUE(flame->isVisible()) << "visibility comes back with the loop";
    // Frames 0 to 48 are 49 frames, so one loop lasts 49/60 of a second and not 48/60. Ten whole
    // loops from frame 0 end on frame 0 again; a loop one frame shorter would have drifted by ten.
    advance(49.0f * 10 / 60);
    EXPECT_EQ(loaded.timeline->getCurrentFrame(), 0);
    EXPECT_TRUE(loaded.timeline->isPlaying());

    // Played once, it stops on its last frame and stays there.
    loaded.timeline->gotoFrameAndPlay(10, 20, false);
    advance(1.0f);
    EXPECT_EQ(loaded.timeline->getCurrentFrame(), 20);
    EXPECT_FALSE(loaded.timeline->isPlaying());

    // Leaving the screen stops the timeline with it and frees the tree.
    screen->removeFromParent();
}

TEST_F(LayoutReading, NestedFilesAndNamedAnimations)
{
    SceneFile loaded = LayoutReader::sceneFromFile("UI/Loading.csb");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(findWidgetByName(loaded.root, "Btn_starGame"));
    // The nested tree is found under the name given by the node that includes it.
    Node* logo = loaded.root->getChildByName("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getPosition(), Vec2(320, 700)) << "the including node's properties win";
    EXPECT_FLOAT_EQ(logo->getScale(), 1.5f);
    EXPECT_TRUE(findNodeByName(logo, "flame"));
    Node* still = loaded.root->getChildByName("stillFire");
    ASSERT_TRUE(still);

    EXPECT_TRUE(loaded.timeline->play("idle", true));
    // Both nodes include a tree with a "flame", which is why each is searched from its own parent.
    // At frame 24 the merged flame has reached y 48, while the other stays at 0 because its
    // keyframes are not part of this timeline.
    loaded.timeline->gotoFrameAndPause(24);
    EXPECT_NEAR(findNodeByName(logo, "flame")->getPositionY(), 48, 1e-4) << "merged keyframes play along";
    EXPECT_NEAR(findNodeByName(still, "flame")->getPositionY(), 0, 1e-4) << "unmerged ones do not";

    LogCapture log;
    // Starting an animation jumps to its first frame at once, so 10 can be read without advancing
    // time. An unknown name returns false and is logged.
    EXPECT_TRUE(loaded.timeline->play("flash", false));
    EXPECT_EQ(loaded.timeline->getCurrentFrame(), 10);
    EXPECT_FALSE(loaded.timeline->play("nothing", false));
    EXPECT_TRUE(log.contains("no animation \"nothing\""));
}

TEST_F(LayoutReading, BadFilesGiveNullWithOneLogLine)
{
    struct Case {
        const char* path;
        bool widget;
        const char* logged;
        bool recordedMissing;
    };
    // The last column separates files that are absent, which are recorded as missing, from files
    // that were found but refused. For a nested file it is the inner path that is absent, although
    // the outer file was read. A scene root is a valid layout, but widgetFromFile accepts only a
    // widget as root.
    const Case cases[] = {
        {"ui_export/NotThere.ExportJson", true, "layout: ui_export/NotThere.ExportJson: file not found", true},
        {"UI/NotThere.csb", false, "layout: UI/NotThere.csb: file not found", true},
        {"UI/Broken.csb", false, "layout: UI/Broken.csb: file: not valid JSON", false},
        {"ui_export/SceneRoot.ExportJson", true, "the root of a widget tree must be a widget", false},
        {"UI/Self.csb", false, "\"UI/Self.csb\" includes itself", false},
        {"UI/MissingNested.csb", false, "nested file \"UI/NotThere.csb\" not found", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts each case afresh, so the missing files of earlier cases do not count against
        // later ones that expect none. The log capture comes after it, which keeps lines written
        // during the start out of the count of one.
        startProcess();
        LogCapture log;
        if (c.widget)
            EXPECT_EQ(LayoutReader::widgetFromFile(c.path), nullptr);
        else
            EXPECT_FALSE(LayoutReader::sceneFromFile(c.path));
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(logLinesAbout(log, c.logged), 1) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(!MissingAssets::entries().empty(), c.recordedMissing);
    }
    startProcess();
    LogCapture quiet;
    EXPECT_FALSE(LayoutReader::sceneFromFile("UI/NotThere.csb"));
    // The whole list is compared, so the absent file has to be recorded exactly once, together
    // with its category and the path as it was asked for.
    EXPECT_EQ(MissingAssets::entries(), (std::vector<MissingAssets::Entry>{{"layout", "UI/NotThere.csb"}}));
}

// A missing picture is milder than a bad file: the tree is still built and the problem only
// logged. The size given in the layout holds, so the view measures 30 by 30 with nothing to show,
// and the widgets around it would keep their places.
TEST_F(LayoutReading, AMissingImageStillLoadsTheTree)
{
    LogCapture log;
    SceneFile loaded = LayoutReader::sceneFromText(
        R"({"root": {"kind": "ImageView", "name": "pop_icon", "image": "gone.png", "size": [30, 30]}})", "inline");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.root->getContentSize(), Size(30, 30));
    EXPECT_TRUE(log.contains("pop_icon: no sprite frame \"gone.png\"")) << ::testing::PrintToString(log.lines());
}

} // namespace
} // namespace engine::ui
