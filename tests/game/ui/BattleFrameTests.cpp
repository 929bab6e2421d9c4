/*
 * Renders one frozen battle frame as a whole and again in two and three bands, and requires
 * identical pixels. The scene is not ticked between those renders, so a difference can come only
 * from the banding.
 */
#include "UiFixture.h"

#include "BoardView.h"
#include "MapBoard.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace uitest {
namespace {

class BattleFrameTest : public UiTest {};

TEST_F(BattleFrameTest, BandsOnThreadsOfTheirOwnDrawTheBattleByteForByte)
{
    director()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::NoBorder);
    run(BoardView::scene(2, 6, 1));
    ASSERT_NE(MapBoard::getInstance(), nullptr);
    if (!MapBoard::getInstance()->isStarted())
        MapBoard::getInstance()->start();
    // 200 steps of 0.1 s make 20 s of play.
    for (int step = 0; step < 200; ++step)
        director()->tick(0.1f);
    // Enemies on the road, the HUD, and a window's dark cover over it all.
    for (bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "with the settings window" : "the board");
        if (withWindow) {
            // The window stays open, so the bare board has to be the first round.
            ASSERT_TRUE(PublicPopWin::showSettingWin({}, true));
            wait(0.5);
        }
        engine::Image whole(640, 1136);
        engine::renderScene(director()->getRunningScene(), whole, 1);
        // Guards against comparing two blank images: over 363520 of the 727040 pixels must differ
        // from the first one.
        EXPECT_GT(std::count_if(whole.data(), whole.data() + 640 * 1136,
                                [&](engine::Pixel p) { return p != whole.data()[0]; }),
                  640 * 1136 / 2);
        for (int bands : {2, 3}) {
            engine::Image banded(640, 1136);
            engine::renderScene(director()->getRunningScene(), banded, bands);
            EXPECT_TRUE(std::equal(whole.data(), whole.data() + 640 * 1136, banded.data())) << bands << " bands";
        }
    }
}

} // namespace
} // namespace uitest
