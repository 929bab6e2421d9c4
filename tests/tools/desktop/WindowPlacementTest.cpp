/*
 * Exercises two helpers of the game's window. The placement tests write or save a file in a
 * scratch folder and load it back, checking both the values and whether a log line appears. The
 * frame statistics test feeds in made-up frame times and compares the text that comes out.
 */
#include "FrameStats.h"
#include "WindowPlacement.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("ironhold-placement-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& text) const { std::ofstream(folder / WindowPlacement::kFileName) << text; }

    fs::path folder;
};

TEST_F(WindowPlacementTest, ComesBackAsItWasSaved)
{
    WindowPlacement placement;
    // A negative position must survive the round trip, as a window can start left of the screen's
    // origin.
    placement.x = -40;
    placement.y = 25;
    placement.width = 800;
    placement.height = 900;
    ASSERT_TRUE(placement.save(folder.string()));
    const WindowPlacement loaded = WindowPlacement::load(folder.string());
    EXPECT_EQ(loaded.x, -40);
    EXPECT_EQ(loaded.y, 25);
    EXPECT_EQ(loaded.width, 800);
    EXPECT_EQ(loaded.height, 900);
    EXPECT_FALSE(fs::exists(folder / "user.xml")) << "the profile is not where the window is kept";
}

TEST_F(WindowPlacementTest, NoFileIsTheDefaultWindowQuietly)
{
    // The capture has to exist before the load, or a line logged by it would be missed.
    engine::LogCapture log;
    const WindowPlacement loaded = WindowPlacement::load(folder.string());
    EXPECT_FALSE(loaded.x);
    EXPECT_EQ(loaded.width, 540);
    EXPECT_EQ(loaded.height, 960);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WindowPlacementTest, ADamagedFileGivesTheDefaultWindowAndALogLine)
{
    for (const char* text : {"not json", "[]", "{\"width\":800}", "{\"width\":\"800\",\"height\":900}",
                             "{\"width\":10,\"height\":900}", "{\"width\":800,\"height\":99999}",
                             "{\"width\":800.5,\"height\":900}"}) {
        SCOPED_TRACE(text);
        write(text);
        // A new capture for each text, so a line logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        const WindowPlacement loaded = WindowPlacement::load(folder.string());
        EXPECT_EQ(loaded.width, 540);
        EXPECT_EQ(loaded.height, 960);
        EXPECT_TRUE(log.contains("window.json is damaged"));
    }
    // A good size with a position no screen has keeps the size and lets the window system place it.
    write("{\"x\":1e9,\"y\":3,\"width\":600,\"height\":1000}");
    const WindowPlacement placed = WindowPlacement::load(folder.string());
    EXPECT_FALSE(placed.x);
    EXPECT_EQ(placed.width, 600);
}

TEST(FrameStatsTest, GivesTheMedianOfWholeSecondsAndTheRendersShare)
{
    FrameStats stats;
    EXPECT_NE(stats.summary().find("less than a second"), std::string::npos);
    // Three seconds at 60, 50 and 30 frames, rendering 4, 8 and 2 ms a frame.
    for (auto [frames, renderMs] : {std::pair{60, 4.0}, std::pair{50, 8.0}, std::pair{30, 2.0}}) {
        // Overwritten by each add, so the check sees the last one, which fills up the second.
        bool complete = false;
        for (int i = 0; i < frames; ++i)
            complete = stats.add(1.0 / frames, renderMs / 1000);
        EXPECT_TRUE(complete);
    }
    EXPECT_NEAR(stats.lastFps(), 30, 1e-6);
    // The share is measured against a 60 Hz frame: 2 / 16.7 is 12.0 %.
    EXPECT_EQ(stats.line(), "ironhold: 30.0 fps, render 2.00 ms a frame (12.0 % of 16.7 ms)");
    // Each median is taken separately: 50 is the middle of 60, 50 and 30, and 4 the middle of 4, 8
    // and 2, though the second at 50 frames rendered in 8 ms.
    EXPECT_EQ(stats.summary(), "ironhold: median over 3 s: 50.0 fps, render 4.00 ms a frame (24.0 % of 16.7 ms)");
}

} // namespace
} // namespace host
