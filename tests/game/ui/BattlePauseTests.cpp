/*
 * Checks that open windows stop the battle clock and that it runs again after the last one closes.
 * The fixture starts a battle and registers a listener that counts clock ticks; the tests compare
 * that count across stretches of waiting.
 */
#include "UiFixture.h"

#include "BoardView.h"
#include "MapBoard.h"
#include "UIGlobal.h"

namespace uitest {
namespace {

/// Counts the battle clock's ticks.
class ClockTrace final : public BattleTrace::Listener {
public:
    void onClockTick() override { ++ticks; }
    void onPopup(const std::string&, bool) override {}
    int ticks = 0;
};

class BattlePauseTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Registered after the base SetUp, so that cannot replace it, and before the scene runs.
        BattleTrace::setListener(&clock);
        run(BoardView::scene(1, 1, 1));
        ASSERT_NE(MapBoard::getInstance(), nullptr);
        if (!MapBoard::getInstance()->isStarted())
            MapBoard::getInstance()->start();
    }

    /// Clock ticks during `seconds` of play.
    int ticksDuring(double seconds)
    {
        // The counter is never reset, so the difference leaves out ticks from earlier steps.
        const int before = clock.ticks;
        wait(seconds);
        return clock.ticks - before;
    }

    void closeTopByItsButton()
    {
        tap(top()->find<engine::ui::Widget>("Btn_close"));
        wait(0.25);
    }

    ClockTrace clock;
};

TEST_F(BattlePauseTest, TwoWindowsKeepTheBattleFrozenUntilBothHaveClosed)
{
    EXPECT_GT(ticksDuring(1), 0);
    ASSERT_TRUE(PublicPopWin::showSettingWin({}, true));
    // Opened second, so it lies on top and closes first, leaving the settings window to hold the
    // pause.
    ASSERT_TRUE(PublicPopWin::showAboutWin({}));
    EXPECT_TRUE(MapBoard::getInstance()->isPaused());
    EXPECT_EQ(ticksDuring(1), 0);
    closeTopByItsButton();
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSetting"});
    EXPECT_TRUE(MapBoard::getInstance()->isPaused());
    EXPECT_EQ(ticksDuring(1), 0);
    closeTopByItsButton();
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_FALSE(MapBoard::getInstance()->isPaused());
    EXPECT_GT(ticksDuring(1), 0);
}

TEST_F(BattlePauseTest, AResultWindowPausesWithoutTheGrid)
{
    ASSERT_TRUE(PublicPopWin::showReachAchieveWin(1));
    EXPECT_TRUE(MapBoard::getInstance()->isPaused());
    EXPECT_EQ(UIGlobal::boardView->isBoardPause(), 1);
    EXPECT_EQ(ticksDuring(1), 0);
}

} // namespace
} // namespace uitest
