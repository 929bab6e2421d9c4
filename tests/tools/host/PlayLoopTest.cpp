#include "../ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Taps at screenshot pixels, read off --ui-dump files of the same run: the loading screen's start
// button, marker 1, the guide's shade, stage 1, the start window's confirm; in the battle the guide's
// steps (its shade, the fort dragged onto the guide's cell, the shade again, the air strike's notice,
// the air strike) while the bot plays; after the battle the two gain windows' OK, the success
// window's map button, marker 1 and stage 2.
constexpr const char* kLoopScript = R"(# a new player's first stage and the way to the second
1 tap 320 886
3 tap 280 799
5 tap 320 900
6.5 tap 125 365
8 tap 320 639
14 tap 320 300
20 drag 44 1086 432 712 0.5
32 tap 320 300
40 tap 320 737
57 tap 46 618
102 tap 320 647
106 tap 320 647
111 tap 190 815
114 tap 280 799
117 tap 255 365
119 tap 320 639
)";

// With that profile and nobody defending: launch, marker 1, stage 2, start; the gun's kills reach a
// cup, whose notice is tapped away; the wall falls; a tap on the defeat window brings level selection
// back, and stage 2 starts again.
constexpr const char* kRetryScript = R"(1 tap 320 886
3 tap 280 799
5 tap 255 365
7 tap 320 639
136.5 tap 320 568
257 tap 320 675
260 tap 255 365
262 tap 320 639
)";

class PlayLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ironhold-loop-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string common() const
    {
        return "--data-dir '" + (dir / "data").string() + "' --package '" + IRONHOLD_PACKAGE_DIR + "'";
    }

    ToolRun play(const char* script, const std::string& bot, int frames) const
    {
        std::ofstream(dir / "script.txt") << script;
        return runProgram(gamePath(), dir,
                          "--headless --bot " + bot + " --frames " + std::to_string(frames) + " --script '" +
                              (dir / "script.txt").string() + "' --trace '" + (dir / "trace.jsonl").string() + "' " +
                              common());
    }

    std::vector<json> trace() const
    {
        std::vector<json> events;
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            events.push_back(json::parse(line));
        return events;
    }

    fs::path dir;
};

/// The screens and popups of the trace, in order, each once per appearance.
std::vector<std::string> screensAndPopups(const std::vector<json>& events)
{
    std::vector<std::string> seen;
    for (const json& event : events) {
        if (event["ev"] == "scene" && event["name"] != "engine::TransitionFade")
            seen.push_back(event["name"].get<std::string>());
        else if (event["ev"] == "popup" && event["open"].get<bool>())
            seen.push_back("+" + event["name"].get<std::string>());
    }
    return seen;
}

} // namespace

TEST_F(PlayLoopTest, ANewPlayerWinsTheFirstStageByTapsThenLosesTheSecondAndTriesAgain)
{
    const ToolRun run = play(kLoopScript, "basic", 8400);
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("missing assets: none"), std::string::npos) << run.out;

    const std::vector<json> events = trace();
    const std::vector<std::string> expected = {
        "LoadingScene",  "MainView",      "+PopSelectView", "+PopStartGameView", "BoardView",
        "+PopUnlockView", "+PopGainView", "+PopGainView",   "+PopSuccessWin",    "MainView",
        "+PopSelectView", "+PopStartGameView", "BoardView"};
    EXPECT_EQ(screensAndPopups(events), expected);
    // The guide led the first visit of each place, each step shown once and ended.
    std::vector<std::string> steps;
    for (const json& event : events)
        if (event["ev"] == "guide")
            steps.push_back((event["open"].get<bool>() ? "+" : "-") + event["step"].get<std::string>());
    const std::vector<std::string> guided = {"+1-1-1", "-1-1-1", "+1-1-2", "-1-1-2", "+1-1-4",
                                             "-1-1-4", "+1-1-3", "-1-1-3", "+1-2-2", "-1-2-2"};
    EXPECT_EQ(steps, guided);
    bool won = false;
    for (const json& event : events)
        won = won || (event["ev"] == "end" && event["won"].get<bool>() && event["stars"] == 3);
    EXPECT_TRUE(won);

    // What the screens showed is what the profile keeps.
    const ToolRun profile = runTool(dir, "profile show " + common());
    ASSERT_EQ(profile.code, 0) << profile.err;
    const json shown = json::parse(profile.out.substr(0, profile.out.find('\n')));
    EXPECT_EQ(shown["mapStar"][0][0], 3);
    EXPECT_EQ(shown["nextScene"], 1);
    EXPECT_EQ(shown["nextMap"], 2);

    const ToolRun retry = play(kRetryScript, "none", 16500);
    ASSERT_EQ(retry.code, 0) << retry.out << retry.err;
    const std::vector<std::string> again = {"LoadingScene",      "MainView",       "+PopSelectView",
                                            "+PopStartGameView", "BoardView",      "+PopReachAchieveWin", "+PopFailedWin",
                                            "+PopSelectView",    "MainView",       "+PopStartGameView",
                                            "BoardView"};
    EXPECT_EQ(screensAndPopups(trace()), again);
}
