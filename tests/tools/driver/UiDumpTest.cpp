/*
 * Checks the JSON description of what is on screen and where a finger could hit it. The fixture
 * builds one layer whose children differ in name, listener, visibility, drawing order and parent
 * scale. The tests then dump that scene for a given frame size and compare the entries by index,
 * so the order in which nodes are drawn matters as much as their rectangles. Rectangles come out
 * in frame pixels, with y counted from the top.
 */
#include "UiDump.h"

#include "AppDelegate.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/LabelTTF.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace driver {
namespace {

using Json = nlohmann::ordered_json;

// A layer class of its own, since the dump's "scene" entry is expected to hold this class's name
// and not that of the engine scene around it. create() hands the new layer to the autorelease
// pool, so callers do not delete it.
class StartLayer final : public engine::Layer {
public:
    static StartLayer* create()
    {
        auto* layer = new StartLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

class UiDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        director = engine::Director::getInstance();
        director->setDesignResolutionSize(AppDelegate::kDesignSize.width, AppDelegate::kDesignSize.height,
                                          engine::ResolutionPolicy::NoBorder);
        scene = engine::Scene::create();
        screen = StartLayer::create();
        scene->addChild(screen, 0);

        // Centred on (320, 568) and 200 by 100 in size, the button spans x 220 to 420 and y 518 to
        // 618 in design points.
        auto* start = engine::ui::Button::create();
        start->setName("Btn_start");
        start->setTag(7);
        start->setContentSize({200, 100});
        start->setAnchorPoint({0.5f, 0.5f});
        start->setPosition(320, 568);
        start->setTitleText("Start");
        screen->addChild(start, 1);

        auto* title = engine::ui::Text::create("Ironhold");
        title->setName("Txt_title");
        screen->addChild(title, 2);

        // Added third but with order -1, so it has to come first in the list.
        auto* behind = engine::LabelTTF::create("behind", "fonts/DejaVuSans.ttf", 20);
        behind->setName("Lbl_behind");
        behind->setPosition(0, 0);
        screen->addChild(behind, -1);

        // The hidden node has neither name nor listener and gets no entry itself, yet its child
        // does. It passes on its scale and its invisibility: the 10 by 10 button covers 100 to 120
        // on both axes.
        engine::Node* hidden = engine::Node::create();
        hidden->setVisible(false);
        hidden->setScale(2);
        hidden->setPosition(100, 100);
        screen->addChild(hidden, 3);
        auto* close = engine::ui::Button::create();
        close->setName("Btn_close");
        close->setContentSize({10, 10});
        close->setAnchorPoint({0, 0});
        close->setEnabled(false);
        hidden->addChild(close);

        // Neither a name nor a listener: not something a finger could aim at.
        screen->addChild(engine::Node::create(), 4);

        // A plain node listening to touches counts although it has no name.
        engine::Node* catcher = engine::Node::create();
        catcher->setContentSize({640, 1136});
        screen->addChild(catcher, 5);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);

        director->runWithScene(scene);
        director->tick(0);
    }
    void TearDown() override { engine::resetProcess(); }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    StartLayer* screen = nullptr;
};

TEST_F(UiDumpTest, ListsNamedAndListeningNodesInDrawingOrderInFramePixels)
{
    // Half the design size: every rectangle halves, y counted from the top.
    director->setFrameSize(320, 568);
    // The popup names are handed in by the caller and come back unchanged under "popups".
    const Json dump = uiDump(scene, 320, 568, {"PopStartGameView"});
    EXPECT_EQ(dump["frame"], Json::parse(R"({"w":320,"h":568})"));
    EXPECT_EQ(dump["scene"], "driver::(anonymous namespace)::StartLayer");
    EXPECT_EQ(dump["popups"], Json::parse(R"(["PopStartGameView"])"));
    EXPECT_FALSE(dump.contains("cells")) << "no board, no cells";

    const Json& widgets = dump["widgets"];
    // ASSERT stops the test here if the count is wrong, because the indexes below reach 4 and
    // reading past the end of a const JSON array is not checked.
    ASSERT_EQ(widgets.size(), 5u) << widgets.dump(1);
    EXPECT_EQ(widgets[0]["name"], "Lbl_behind") << "drawn below its parent's other children";
    EXPECT_EQ(widgets[0]["text"], "behind");
    EXPECT_EQ(widgets[0]["class"], "engine::LabelTTF");
    EXPECT_EQ(widgets[0]["touchable"], false);

    // The left edge 220 halves to 110, and the top edge, 1136 - 618 = 518 from the top, halves to
    // 259. An ordered_json compares its keys in order, so this also fixes the order of the fields.
    EXPECT_EQ(widgets[1], Json::parse(R"({"name":"Btn_start","class":"engine::ui::Button","tag":7,
        "x":110,"y":259,"w":100,"h":50,"visible":true,"enabled":true,"touchable":true,"text":"Start"})"));
    EXPECT_EQ(widgets[2]["name"], "Txt_title");
    EXPECT_EQ(widgets[2]["text"], "Ironhold");

    const Json& close = widgets[3];
    EXPECT_EQ(close["name"], "Btn_close");
    EXPECT_EQ(close["visible"], false) << "a hidden parent hides it";
    EXPECT_EQ(close["enabled"], false);
    // A button without a title gives null, not an empty string.
    EXPECT_EQ(close["text"], nullptr);
    EXPECT_EQ(close["w"], 10) << "scaled twice by its parent, halved by the frame";
    EXPECT_EQ(close["x"], 50);
    // The upper edge is at 120 design points, or 60 pixels from the bottom: 568 - 60 = 508.
    EXPECT_EQ(close["y"], 568 - 50 - 10);

    EXPECT_EQ(widgets[4]["name"], "");
    EXPECT_EQ(widgets[4]["class"], "engine::Node");
    EXPECT_EQ(widgets[4]["touchable"], true);
    EXPECT_EQ(widgets[4]["w"], 320);
}

TEST_F(UiDumpTest, APausedListenerIsNotTouchable)
{
    // Pausing the node pauses its listener, but the button keeps its entry and its place in the
    // list. The frame is the design size here, so x stays at 220.
    screen->getChildByName("Btn_start")->pause();
    const Json dump = uiDump(scene, 640, 1136, {});
    EXPECT_EQ(dump["widgets"][1]["name"], "Btn_start");
    EXPECT_EQ(dump["widgets"][1]["touchable"], false);
    EXPECT_EQ(dump["widgets"][1]["x"], 220);
}

// Runs without the fixture, so it resets the process state itself, before and after. A null scene
// must still give a dump with an empty scene name and an empty widget list.
TEST(UiDumpEmptyTest, WithoutASceneTheDumpIsEmpty)
{
    engine::resetProcess();
    const Json dump = uiDump(nullptr, 640, 1136, {});
    EXPECT_EQ(dump["scene"], "");
    EXPECT_TRUE(dump["widgets"].empty());
    engine::resetProcess();
}

} // namespace
} // namespace driver
