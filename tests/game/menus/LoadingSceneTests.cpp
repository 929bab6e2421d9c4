/*
 * Tests how the loading screen counts finished sheets and when it lets the player go on.
 * HeldLoading records the sheet requests instead of loading them, and the tests feed results back
 * through loadingImgCallBack in chosen orders or with null textures. After the last report they
 * tick one kPollInterval before they expect the start button. The last two tests run the real
 * screen, for the way into the main menu and for the back key.
 */
#include "../ui/UiFixture.h"

#include "LoadingScene.h"
#include "MainView.h"
#include "PopExitView.h"
#include "UIGlobal.h"

#include "engine/base/Create.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <numeric>

namespace uitest {
namespace {

/// A loading screen whose sheets report only when the test says, in any order it likes.
class HeldLoading : public LoadingScene {
public:
    static HeldLoading* create()
    {
        auto* layer = new HeldLoading();
        return engine::finishCreate(layer, layer->init());
    }

    // Plays the end of one load. The index counts in the order of asking, and at() throws if the
    // screen asked for fewer sheets. The image is loaded here, within the call, and passed on with
    // the stem from the request.
    void report(std::size_t index)
    {
        const Sheet& sheet = asked.at(index);
        loadingImgCallBack(engine::TextureCache::getInstance()->addImage(sheet.image), sheet.stem);
    }

    std::vector<Sheet> asked;

protected:
    // Nothing is loaded at this point, so the screen's count stands still until a test calls back.
    void requestSheet(const Sheet& sheet) override { asked.push_back(sheet); }
};

engine::ui::Widget* startButton(const LoadingScene* screen)
{
    return screen->find<engine::ui::Widget>(LoadingScene::kStartButton);
}

class LoadingTest : public UiTest {
protected:
    // The frame cache is a singleton that outlives a test. Frames left in it could satisfy the
    // checks for loaded frame lists without the screen having done anything.
    void SetUp() override
    {
        UiTest::SetUp();
        // The screen itself brings the sheets in.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
};

struct Order {
    const char* name;
    // Positions in HeldLoading::asked, each listed once; the last is held back to the end of the
    // test.
    std::vector<std::size_t> indices;
    /// Frames ticked between two reports.
    int framesBetween;
};

std::vector<Order> orders()
{
    std::vector<std::size_t> forward(LoadingScene::kSheetCount);
    std::iota(forward.begin(), forward.end(), 0);
    std::vector<std::size_t> backward(forward.rbegin(), forward.rend());
    std::vector<std::size_t> shuffled = forward;
    // With fifteen sheets the rotation gives 7 to 14, then 0 to 6. The swap trades 9 and 3, so the
    // order is 7, 8, 3, 10, 11, 12, 13, 14, 0, 1, 2, 9, 4, 5, 6.
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    std::swap(shuffled[2], shuffled[11]);
    return {{"InOrderOneAFrame", forward, 1},
            {"LastAskedFirst", backward, 1},
            {"ShuffledFramesApart", shuffled, 3},
            {"AllInOneFrame", backward, 0}};
}

class LoadingOrder : public LoadingTest, public testing::WithParamInterface<Order> {};

TEST_P(LoadingOrder, StartButtonWaitsForTheFifteenthSheet)
{
    const Order& order = GetParam();
    engine::Scene* scene = engine::Scene::create();
    HeldLoading* loading = HeldLoading::create();
    ASSERT_NE(loading, nullptr);
    scene->addChild(loading);
    run(scene);
    ASSERT_EQ(loading->asked.size(), LoadingScene::kSheetCount);
    EXPECT_STREQ(loading->asked.front().image, "res/effect_die_xpl.png") << "asked in table order";
    ASSERT_NE(startButton(loading), nullptr);
    // Stops one short of the end, so fourteen of fifteen sheets are reported. With framesBetween
    // at 0 no frame passes between them.
    for (std::size_t n = 0; n + 1 < order.indices.size(); ++n) {
        loading->report(order.indices[n]);
        for (int f = 0; f < order.framesBetween; ++f)
            director()->tick(LoadingScene::kPollInterval);
        ASSERT_FALSE(startButton(loading)->isVisible()) << "after " << n + 1 << " sheets";
    }
    // Time alone must not bring up the button.
    wait(0.5);
    EXPECT_FALSE(startButton(loading)->isVisible()) << "fourteen sheets never make fifteen";
    loading->report(order.indices.back());
    // The count is checked before the tick, so it has to rise within the callback itself.
    EXPECT_EQ(loading->getLoadedCount(), static_cast<int>(LoadingScene::kSheetCount));
    director()->tick(LoadingScene::kPollInterval);
    EXPECT_TRUE(startButton(loading)->isVisible());
    for (const LoadingScene::Sheet& sheet : LoadingScene::sheets())
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(std::string(sheet.stem) + ".plist"))
            << sheet.stem;
}

INSTANTIATE_TEST_SUITE_P(Orders, LoadingOrder, testing::ValuesIn(orders()),
                         [](const testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, SheetsThatFailOrHaveNoFrameListStillCount)
{
    expectCompletePackage = false;
    engine::Scene* scene = engine::Scene::create();
    HeldLoading* loading = HeldLoading::create();
    scene->addChild(loading);
    run(scene);
    // Reports thirteen sheets, indices 0 to 12; the two null textures below bring the count to
    // fifteen. If failures did not count, one missing image would keep the player on this screen
    // for good.
    for (std::size_t i = 0; i + 2 < LoadingScene::kSheetCount; ++i)
        loading->report(i);
    loading->loadingImgCallBack(nullptr, "fight/not-there");
    loading->loadingImgCallBack(nullptr, "0");
    director()->tick(LoadingScene::kPollInterval);
    EXPECT_TRUE(startButton(loading)->isVisible());
}

TEST_F(LoadingTest, RealLoadsShowTheButtonAndItLeadsToTheMainMenu)
{
    engine::TextureCache::getInstance()->setWaitForDecodes(true);
    run(LoadingScene::createScene());
    auto* loading = dynamic_cast<LoadingScene*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(startButton(loading)->isVisible());
    wait(0.2);
    ASSERT_TRUE(startButton(loading)->isVisible());
    EXPECT_FALSE(loading->getWidgetByNameUI("loading")->isVisible()) << "the caption makes way for the button";
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("btn_settings.png"));

    tap(startButton(loading));
    // Lets the whole fade pass, with a tenth of a second to spare, so that the running scene is
    // not looked at in mid-change.
    wait(LoadingScene::kFadeSeconds + 0.1);
    engine::Scene* menu = director()->getRunningScene();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTag(), MainView::kSceneTag);
    EXPECT_NE(UIGlobal::mainView, nullptr);
}

TEST_F(LoadingTest, BackKeyOpensTheExitWindow)
{
    run(LoadingScene::createScene());
    // Pressed right after the start, with no wait for the sheets: the exit window must not depend
    // on finished loading.
    pressBack();
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopExitView"});
}

} // namespace
} // namespace uitest
