// A new player walks the first stage's guide by scripted touches alone (nobody else plays): every step
// shows in order, a fort dropped beside the guide's cell is refused, the rest of the stage is won by
// the one guided fort and the gun, and the profile keeps the result.

#include "../ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct Touch {
    double seconds;
    int x;
    int y;
    const char* widget; ///< what the finger must come down on
    /// Where a drag from (x, y) ends; none for a tap.
    std::optional<std::pair<int, int>> dragTo = std::nullopt;
};

// Places read from UI dumps of this very run. The guide's cell 69 is at (432, 712), cell 26 at
// (245, 337).
const Touch kWalk[] = {
    {1, 320, 886, "Btn_starGame"},
    {3, 280, 799, "CheckPoint_1"},
    {5, 320, 900, "guideShade"}, // "1-1-1" over level selection: a tap anywhere ends it
    {6.5, 125, 365, "check_1"},
    {8, 320, 639, "Btn_confirm"},
    {14, 320, 300, "guideShade"},                        // "1-1-2": aiming, the battle paused under it
    {20, 44, 1086, "btFortBg_1", std::pair{245, 337}},  // "1-1-4": beside the guide's cell, refused
    {21, 44, 1086, "btFortBg_1", std::pair{432, 712}},  // onto the guide's cell
    {33, 320, 300, "guideShade"},                        // "1-1-3": the power crate
    {41, 320, 737, "Btn_confirm"},                       // the air strike's notice, "Got it"
    {58, 46, 618, "propsImg4"},                          // "1-2-2": the air strike the guide gave
};
constexpr double kAfterRefusal = 20.7;

std::string dumpName(double seconds)
{
    std::ostringstream name;
    name << "dump-" << seconds << ".json";
    return name.str();
}

const json* widgetNamed(const json& dump, const std::string& name)
{
    for (const json& widget : dump["widgets"])
        if (widget["name"] == name && widget["visible"])
            return &widget;
    return nullptr;
}

/// Whether a visible, touchable widget of that name lies under (x, y).
bool under(const json& dump, const std::string& name, int x, int y)
{
    for (const json& widget : dump["widgets"]) {
        const int left = widget["x"], top = widget["y"], w = widget["w"], h = widget["h"];
        if (widget["name"] == name && widget["visible"] && widget["touchable"] && x >= left && x <= left + w &&
            y >= top && y <= top + h)
            return true;
    }
    return false;
}

class GuideWalk : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ironhold-guide-walk-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    json dumpAt(double seconds) const { return json::parse(std::ifstream(dir / dumpName(seconds))); }

    fs::path dir;
};

TEST_F(GuideWalk, EveryStepInOrderByTouchesAWrongCellRefusedAndTheStageWon)
{
    std::ofstream script(dir / "script.txt");
    std::string dumps;
    auto dumpArg = [this](double seconds) {
        return " --ui-dump '" + std::to_string(seconds) + ":" + (dir / dumpName(seconds)).string() + "'";
    };
    for (const Touch& touch : kWalk) {
        script << touch.seconds << (touch.dragTo ? " drag " : " tap ") << touch.x << " " << touch.y;
        if (touch.dragTo)
            script << " " << touch.dragTo->first << " " << touch.dragTo->second << " 0.5";
        script << "\n";
        dumps += dumpArg(touch.seconds);
    }
    script.close();
    dumps += dumpArg(kAfterRefusal);
    const std::string common = "--data-dir '" + (dir / "data").string() + "' --package '" + IRONHOLD_PACKAGE_DIR + "'";
    const ToolRun run = runProgram(gamePath(), dir,
                                   "--headless --bot none --frames 7200 " + common + " --script '" +
                                       (dir / "script.txt").string() + "' --trace '" + (dir / "trace.jsonl").string() +
                                       "'" + dumps);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("missing assets: none"), std::string::npos) << run.out;

    // Each touch lands on its widget; the shade, which takes every touch, is there only when tapped.
    for (const Touch& touch : kWalk) {
        const json dump = dumpAt(touch.seconds);
        const bool onShade = std::string(touch.widget) == "guideShade";
        EXPECT_TRUE(under(dump, touch.widget, touch.x, touch.y)) << touch.widget << " at " << touch.seconds << " s";
        EXPECT_EQ(widgetNamed(dump, "guideShade") != nullptr, onShade) << "at " << touch.seconds << " s";
    }
    // While the guide shows, the screen under it is still the one the dump names.
    EXPECT_EQ(dumpAt(14)["scene"], "BoardView");

    // The refused fort: nothing stands beside the guide's cell, and its step is still up.
    const json refused = dumpAt(kAfterRefusal);
    EXPECT_EQ(refused["cells"][26]["fort"], 0);
    EXPECT_EQ(refused["cells"][69]["fort"], 0);
    EXPECT_TRUE(widgetNamed(refused, "guideLayer"));

    std::vector<std::string> steps;
    std::vector<json> builds;
    std::optional<json> prop;
    std::optional<json> end;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const json event = json::parse(line);
        if (event["ev"] == "guide")
            steps.push_back((event["open"].get<bool>() ? "+" : "-") + event["step"].get<std::string>());
        else if (event["ev"] == "build")
            builds.push_back(event);
        else if (event["ev"] == "prop")
            prop = event;
        else if (event["ev"] == "end")
            end = event;
    }
    const std::vector<std::string> expected = {"+1-1-1", "-1-1-1", "+1-1-2", "-1-1-2", "+1-1-4",
                                               "-1-1-4", "+1-1-3", "-1-1-3", "+1-2-2", "-1-2-2"};
    EXPECT_EQ(steps, expected);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0]["cell"], 69);
    // The drop that was taken is the second one, after the refusal.
    EXPECT_GE(builds[0]["s"].get<double>(), 21.0);
    ASSERT_TRUE(prop);
    EXPECT_EQ((*prop)["id"], 4);
    EXPECT_EQ((*prop)["paid"], false);
    ASSERT_TRUE(end);
    EXPECT_EQ((*end)["won"], true);
    EXPECT_EQ((*end)["stars"], 3);

    // The profile: the stage won, the given air strike spent, the second stage next.
    const ToolRun profile = runTool(dir, "profile show " + common);
    ASSERT_EQ(profile.code, 0) << profile.err;
    const json shown = json::parse(profile.out.substr(0, profile.out.find('\n')));
    EXPECT_EQ(shown["mapStar"][0][0], 3);
    EXPECT_EQ(shown["props"][3], 0);
    EXPECT_EQ(shown["nextMap"], 2);
}

} // namespace
