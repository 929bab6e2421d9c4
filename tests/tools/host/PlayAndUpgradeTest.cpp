// From a fresh profile, a script wins 1-1 (led by the newbie guide) and 1-2 with the basic bot, equips
// the gun the stars brought from its notice, goes to the upgrade screen from level selection, buys the
// triple gun's next level with the gold the two wins left, tries a level it cannot pay for any more,
// takes a fort out, and starts the next battle, which carries all of it. Every tap is checked against
// the UI dump of its moment, so when a layout moves a widget the failure names the widget and where it
// went.
//
// A second run plays the same two wins and then spends the rest of the first session on the main menu:
// it claims the cup the second win reached, spins the lucky wheel for free and takes the prize, and
// switches the music off; the trace, the pictures and the stored profile agree on all of it.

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
    // (The two wins end here: the run on the main menu below shares them.)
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
/// The taps up to the second win's gun notice, which both runs share.
constexpr std::size_t kTwoWins = 20;

// After the two wins: level selection closed, the reached cup claimed, a free spin of the wheel and its
// prize taken, the wheel closed, the music switched off.
const Tap kSession[] = {
    {225, 582, 153, "closeBtn"},
    {226.5, 582, 168, "Btn_star"},
    {228.5, 473, 370, ""},                    // the boss cup's claim button, on the first row
    {230, 598, 127, "Btn_close"},
    {231.5, 58, 168, "btnChejiang"},
    {233, 320, 445, "btnStart"},              // the first spin is free
    {239.5, 320, 705, "btnConfirm"},          // the prize taken
    {241, 578, 117, "btnClose"},              // the wheel, back for the next spin, closed
    {242.5, 582, 58, "Btn_settings"},
    {244, 400, 365, "musicBtn"},
    {245.5, 548, 267, "Btn_close"},
};
constexpr double kSpinning = 235;
constexpr double kMusicOff = 245;
constexpr double kSettled = 247;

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

    /// Plays the taps with the basic bot from a fresh profile, with a UI dump at every tap and at each
    /// look, and a picture at each shot; then checks that every tap landed on its widget.
    void play(const std::vector<Tap>& taps, const std::vector<double>& looks, const std::vector<double>& shots = {})
    {
        std::ofstream script(dir / "script.txt");
        std::string extra;
        auto dumpAt = [this](double seconds) {
            return " --ui-dump '" + std::to_string(seconds) + ":" + (dir / dumpName(seconds)).string() + "'";
        };
        for (const Tap& tap : taps) {
            if (tap.dragTo)
                script << tap.seconds << " drag " << tap.x << " " << tap.y << " " << tap.dragTo->first << " "
                       << tap.dragTo->second << " 0.5\n";
            else
                script << tap.seconds << " tap " << tap.x << " " << tap.y << "\n";
            extra += dumpAt(tap.seconds);
        }
        script.close();
        for (double seconds : looks)
            extra += dumpAt(seconds);
        for (double seconds : shots)
            extra += " --screenshot '" + std::to_string(seconds) + ":" + (dir / shotName(seconds)).string() + "'";
        const ToolRun run = runProgram(gamePath(), dir,
                                       "--headless --bot basic " + common() + " --script '" +
                                           (dir / "script.txt").string() + "' --trace '" +
                                           (dir / "trace.jsonl").string() + "'" + extra);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("missing assets: none"), std::string::npos) << run.out;
        for (const Tap& tap : taps) {
            const json dump = this->dumpAt(tap.seconds);
            // An unnamed target (a list row's button) is checked by what it does instead.
            if (*tap.widget == '\0')
                continue;
            EXPECT_TRUE(widgetAt(dump, tap.widget, tap.x, tap.y))
                << "at " << tap.seconds << " s the tap at (" << tap.x << ", " << tap.y << ") should land on "
                << tap.widget << ", which is at" << placesOf(dump, tap.widget) << " on " << dump["scene"];
        }
    }

    std::string common() const
    {
        return "--data-dir '" + (dir / "data").string() + "' --package '" + IRONHOLD_PACKAGE_DIR + "'";
    }

    static std::string shotName(double seconds) { return "shot-" + std::to_string(seconds) + ".png"; }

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

TEST_F(PlayAndUpgrade, TwoWinsPayAGunLevelAndTheNextBattleCarriesItWithTheNewEquipment)
{
    play(std::vector<Tap>(std::begin(kScript), std::end(kScript)), {kBought, kRefused, kBattleLook});
    if (HasFatalFailure())
        return;

    // What the trace tells: two wins with stars, the guide's air-strike notice, the heat fort and the new
    // gun in front of the slots, the upgrade screen with one gun level paid (the level the gold could
    // not pay for charged nothing), the next battle.
    std::vector<std::string> scenes;
    std::vector<json> builds;
    std::vector<json> unlocks;
    int wins = 0;
    std::vector<int> levelsPaid;
    for (const json& event : trace()) {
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

TEST_F(PlayAndUpgrade, AfterTwoWinsTheCupIsClaimedTheWheelSpunAndTheMusicSwitchedOff)
{
    std::vector<Tap> taps(std::begin(kScript), std::begin(kScript) + kTwoWins);
    taps.insert(taps.end(), std::begin(kSession), std::end(kSession));
    play(taps, {kSettled}, {kSpinning, kMusicOff});
    if (HasFatalFailure())
        return;
    const json settled = dumpAt(kSettled);
    EXPECT_EQ(settled["scene"], "MainView");
    EXPECT_EQ(settled["popups"], json::array());

    // The trace: the guide's five steps, the cup's award, one free spin and its prize, the settings.
    int guideSteps = 0;
    std::vector<json> session;
    for (json event : trace()) {
        if (event["ev"] == "guide" && event["open"] == true)
            ++guideSteps;
        const bool award = event["ev"] == "gold" && event["s"].get<double>() > kSession[0].seconds;
        if (award || event["ev"] == "spin" || event["ev"] == "grant" ||
            (event["ev"] == "popup" && event["name"] == "PopSetting")) {
            event.erase("s");
            event.erase("t");
            session.push_back(event);
        }
    }
    EXPECT_EQ(guideSteps, 5);
    EXPECT_EQ(session, json::parse(R"([{"ev":"gold","amount":2200,"reason":0},
                                       {"ev":"spin","n":1,"price":0,"prize":6,"refused":false},
                                       {"ev":"grant","kind":"props","value":10002},
                                       {"ev":"popup","name":"PopSetting","open":true},
                                       {"ev":"popup","name":"PopSetting","open":false}])"));
    for (double seconds : {kSpinning, kMusicOff})
        EXPECT_TRUE(fs::file_size(dir / shotName(seconds)) > 0) << seconds;

    // The stored profile: the two wins' gold and the cup's, the cup taken, the prize's two shields,
    // one spin made, the music off and the sound on.
    const ToolRun profile = runTool(dir, "profile show " + common());
    ASSERT_EQ(profile.code, 0) << profile.err;
    const json shown = json::parse(profile.out.substr(0, profile.out.find('\n')));
    EXPECT_EQ(shown["gold"], 1007 + 2200);
    EXPECT_EQ(shown["cups"].back(), 1);
    EXPECT_EQ(shown["props"][0], 2);
    EXPECT_EQ(shown["luckyId"], 1);
    EXPECT_EQ(shown["music"], 0);
    EXPECT_EQ(shown["sound"], 1);
}

} // namespace
