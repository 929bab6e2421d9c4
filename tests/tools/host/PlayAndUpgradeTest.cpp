// From a fresh profile, a script wins 1-1 (led by the newbie guide) and 1-2 with the basic bot, equips
// the gun the stars brought from its notice, goes to the upgrade screen from level selection, buys the
// triple gun's next level with the gold the two wins left, tries a level it cannot pay for any more,
// takes a fort out, and starts the next battle, which carries all of it. Every tap is checked against
// the UI dump of its moment, so when a layout moves a widget the failure names the widget and where it
// went.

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

struct Tap {
    double seconds;
    int x;
    int y;
    const char* widget; ///< what the finger must land on
    /// Where a drag from (x, y) ends; none for a tap.
    std::optional<std::pair<int, int>> dragTo = std::nullopt;
};

// Times and places read from UI dumps of this very run (the headless run is the same every time).
// The newbie guide leads the first battle: its shade is tapped away, the fort goes onto its cell and
// its prop is used; the bot plays between the steps.
const Tap kScript[] = {
    {1, 320, 886, "Btn_starGame"},
    {2.5, 280, 799, "CheckPoint_1"},
    {4, 320, 900, "guideShade"},              // "tap stage 1"
    {5.5, 125, 365, "check_1"},
    {7, 320, 639, "Btn_confirm"},             // 1-1, the bot plays
    {13, 320, 300, "guideShade"},             // aiming
    {19, 44, 1086, "btFortBg_1", std::pair{432, 712}}, // the fort onto the guide's cell
    {31, 320, 300, "guideShade"},             // the power crate
    {39, 320, 737, "Btn_confirm"},            // the air strike's notice, "Got it"
    {56, 46, 618, "propsImg4"},               // the air strike
    {100, 320, 647, "Btn_confirm"},           // gold won
    {101.5, 320, 647, "Btn_confirm"},         // stars won
    {103, 450, 815, "Btn_next"},              // on to 1-2's selection
    {104.5, 255, 365, "check_2"},
    {106, 320, 639, "Btn_confirm"},           // 1-2
    {207.5, 320, 568, "PopReachAchieveView"}, // an achievement on the way
    {219, 320, 647, "Btn_confirm"},
    {220.5, 320, 647, "Btn_confirm"},
    {222, 450, 815, "Btn_next"},
    {223.5, 320, 737, "Btn_confirm"},         // gun 2, free at 4 stars: "equip now" puts it in slot 1
    {225, 450, 813, "strengthen_btn"},        // level selection of scene 2 leads to the upgrade screen
    {226, 525, 280, "upBtn"},                 // the triple gun's level 2: 900 of the gold the two wins left
    {227, 525, 506, "upBtn"},                 // the grenade gun's level 2: 1,800, more than is left
    {228, 320, 128, "lable_btn_2"},
    {229, 118, 302, "touchArea"},             // the machine-gun fort comes out: the heat fort alone
    {230, 42, 1074, "Btn_back"},              // back to scene 2's selection
    {231.5, 125, 365, "check_1"},
    {233, 320, 639, "Btn_confirm"},           // 2-1
    {252.5, 320, 568, "PopReachAchieveView"}, // another achievement; then the kills pay a heat fort
};
constexpr double kBought = 226.5;
constexpr double kRefused = 227.5;
constexpr double kBattleLook = 266;

std::string dumpName(double seconds)
{
    std::ostringstream name;
    name << "dump-" << seconds << ".json";
    return name.str();
}

std::optional<json> widgetAt(const json& dump, const std::string& name, int x, int y)
{
    for (const json& widget : dump["widgets"]) {
        if (widget["name"] != name || !widget["visible"] || !widget["touchable"])
            continue;
        const int left = widget["x"], top = widget["y"], w = widget["w"], h = widget["h"];
        if (x >= left && x <= left + w && y >= top && y <= top + h)
            return widget;
    }
    return std::nullopt;
}

std::string placesOf(const json& dump, const std::string& name)
{
    std::string places;
    for (const json& widget : dump["widgets"])
        if (widget["name"] == name && widget["visible"])
            places += " (" + std::to_string(widget["x"].get<int>() + widget["w"].get<int>() / 2) + ", " +
                      std::to_string(widget["y"].get<int>() + widget["h"].get<int>() / 2) + ")";
    return places.empty() ? " nowhere" : places;
}

bool visible(const json& dump, const std::string& name)
{
    for (const json& widget : dump["widgets"])
        if (widget["name"] == name)
            return widget["visible"];
    return false;
}

/// The texts of the shown widgets of that name, in drawing order (list rows top to bottom).
std::vector<std::string> textsOf(const json& dump, const std::string& name)
{
    std::vector<std::string> texts;
    for (const json& widget : dump["widgets"])
        if (widget["name"] == name && widget["visible"] && widget["text"].is_string())
            texts.push_back(widget["text"]);
    return texts;
}

class PlayAndUpgrade : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ironhold-play-upgrade-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    json dumpAt(double seconds) const { return json::parse(std::ifstream(dir / dumpName(seconds))); }

    fs::path dir;
};

TEST_F(PlayAndUpgrade, TwoWinsPayAGunLevelAndTheNextBattleCarriesItWithTheNewEquipment)
{
    std::ofstream script(dir / "script.txt");
    std::string dumps;
    for (const Tap& tap : kScript) {
        if (tap.dragTo)
            script << tap.seconds << " drag " << tap.x << " " << tap.y << " " << tap.dragTo->first << " "
                   << tap.dragTo->second << " 0.5\n";
        else
            script << tap.seconds << " tap " << tap.x << " " << tap.y << "\n";
        dumps += " --ui-dump '" + std::to_string(tap.seconds) + ":" + (dir / dumpName(tap.seconds)).string() + "'";
    }
    script.close();
    for (double seconds : {kBought, kRefused, kBattleLook})
        dumps += " --ui-dump '" + std::to_string(seconds) + ":" + (dir / dumpName(seconds)).string() + "'";
    const ToolRun run = runProgram(gamePath(), dir,
                                   "--headless --bot basic --data-dir '" + (dir / "data").string() + "' --package '" +
                                       IRONHOLD_PACKAGE_DIR + "' --script '" + (dir / "script.txt").string() +
                                       "' --trace '" + (dir / "trace.jsonl").string() + "'" + dumps);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("missing assets: none"), std::string::npos) << run.out;

    for (const Tap& tap : kScript) {
        const json dump = dumpAt(tap.seconds);
        EXPECT_TRUE(widgetAt(dump, tap.widget, tap.x, tap.y))
            << "at " << tap.seconds << " s the tap at (" << tap.x << ", " << tap.y << ") should land on " << tap.widget
            << ", which is at" << placesOf(dump, tap.widget) << " on " << dump["scene"];
    }

    // What the trace tells: two wins with stars, the guide's air-strike notice, the heat fort and the new
    // gun in front of the slots, the upgrade screen with one gun level paid (the level the gold could
    // not pay for charged nothing), the next battle.
    std::vector<std::string> scenes;
    std::vector<json> builds;
    std::vector<json> unlocks;
    int wins = 0;
    std::vector<int> levelsPaid;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const json event = json::parse(line);
        if (event["ev"] == "scene")
            scenes.push_back(event["name"]);
        if (event["ev"] == "end" && event["won"] == true && event["stars"].get<int>() > 0)
            ++wins;
        if (event["ev"] == "gold" && event["reason"] == 5)
            levelsPaid.push_back(event["amount"]);
        if (event["ev"] == "notice" || event["ev"] == "equip")
            unlocks.push_back(event);
        if (event["ev"] == "build" && event["s"].get<double>() > kScript[std::size(kScript) - 1].seconds &&
            event["t"].get<int>() > 0)
            builds.push_back(event);
    }
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(levelsPaid, std::vector<int>{-900});
    for (json& event : unlocks) {
        event.erase("s");
        event.erase("t");
    }
    EXPECT_EQ(unlocks, json::parse(R"([{"ev":"notice","kind":3,"id":1},
                                       {"ev":"equip","kind":2,"id":2,"slots":[2,1,0]},
                                       {"ev":"notice","kind":1,"id":2},
                                       {"ev":"equip","kind":1,"id":2,"slots":[2,1,0]}])"));
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 4, scenes.end()),
              (std::vector<std::string>{"MainView", "StrengThenView", "MainView", "BoardView"}));

    // The gold counter and the prices once the level is bought (the triple gun's next level now, then
    // the grenade gun's) and after the refused one: nothing moved.
    for (double seconds : {kBought, kRefused}) {
        SCOPED_TRACE(seconds);
        const json screen = dumpAt(seconds);
        EXPECT_EQ(textsOf(screen, "gold_fnt"), std::vector<std::string>{"107"});
        EXPECT_EQ(textsOf(screen, "goldNum"), (std::vector<std::string>{"2:400", "1:800"}));
    }

    // The battle after carries the grenade gun in slot 1 and the triple gun at level 2 in slot 2, the
    // one the bot fires (the stronger), and one fort button, the heat fort's, which is all it builds.
    const json battle = dumpAt(kBattleLook);
    EXPECT_EQ(battle["scene"], "BoardView");
    EXPECT_EQ(battle["battle"], json::parse(R"({"gun": 1, "gunLevel": 2, "guns": [2, 1, 0], "forts": [2, 0, 0]})"));
    EXPECT_TRUE(visible(battle, "btFortBg_1"));
    EXPECT_FALSE(visible(battle, "btFortBg_2"));
    ASSERT_FALSE(builds.empty());
    for (const json& build : builds)
        EXPECT_EQ(build["fort"], 2) << build;
}

} // namespace
