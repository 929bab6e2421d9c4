/*
 * Runs the built ironhold program as a child process and judges it from outside: by its exit code,
 * its merged output and the files it writes. The tests go through runIronhold, which hands back a
 * RunResult. HostTest gives each test process its own data directory, cleared before and after a
 * test, and ScriptedBattleTest builds on it with a loop of running, reading a dump and extending
 * the script. HostArguments needs no directory, as its command lines are meant to be refused.
 * Arguments pass through a shell, so paths are put in single quotes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct RunResult {
    // Stays -1 when the program is missing or the pipe can't be opened, and is also -1 when a
    // signal ends the program, so a crash can't pass for an exit code the tests expect.
    int exitCode = -1;
    std::string output;
};

/// Runs the program with the arguments (stdout and stderr together).
RunResult runIronhold(const std::string& args)
{
    std::string program = std::string(IRONHOLD_BINARY_DIR) + "/bin/ironhold";
    RunResult result;
    // Checked up front so that a failing test prints which file is absent, instead of the shell's
    // own error and exit code.
    if (!fs::exists(program)) {
        result.output = "program not built: " + program;
        return result;
    }
    // No display: without --headless the program says so and runs headless.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + program + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // Reads until fread returns 0 at the end of the output. The pipe has to be drained before
    // pclose: closing it early could cut the program off in the middle of a write and change its
    // exit code.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    // pclose returns a wait status, not the exit code itself, so it is unpacked with the wait
    // macros.
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's directory.
        // The path is cleared but not created, because one test checks that the program makes it;
        // tests that put files there create it themselves.
        dataDir = fs::temp_directory_path() / ("ironhold-host-test-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    std::string commonArgs() const
    {
        return "--data-dir '" + dataDir.string() + "' --package '" + IRONHOLD_PACKAGE_DIR + "'";
    }

    fs::path dataDir;
};

TEST_F(HostTest, HeadlessRunPrintsWhatItDid)
{
    // 30 frames of 0.05 s give the 1.5 s in the expected summary.
    RunResult run = runIronhold("--headless --frames 30 --dt 0.05 " + commonArgs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ironhold: headless run of 30 frames, 1.5 s simulated, 30 frames ticked; running scene "
                              "engine::Scene (tag -1), screen LoadingScene\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ironhold: live refs 0 after the run\n"), std::string::npos)
        << "everything the game made is let go: " << run.output;
    EXPECT_NE(run.output.find("missing assets: none"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_directory(dataDir)) << "the data directory is made when missing";
}

TEST_F(HostTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless)
{
    // Leaves out --headless on purpose: runIronhold strips the display variables, so the program
    // has to fall back by itself.
    RunResult run = runIronhold("--frames 1 " + commonArgs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Comparing with 0 rather than npos demands that the notice is the very first output.
    EXPECT_EQ(run.output.find("ironhold: no window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set); running "
                              "headless\n"),
              0u)
        << run.output;
    EXPECT_NE(run.output.find("headless run of 1 frames"), std::string::npos) << run.output;
}

// Reads a trace with one JSON value on each line. A file that can't be opened gives an empty list,
// so callers check for that before using front(); a malformed line makes parse throw, which fails
// the test.
std::vector<json> traceOf(const fs::path& path)
{
    std::vector<json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        events.push_back(json::parse(line));
    return events;
}

TEST_F(HostTest, AStageRunWritesItsTraceDumpsAndScreenshotsOnTime)
{
    // The trace, dumps and picture go straight into this directory, and a trace path in a missing
    // folder is refused with exit code 2.
    fs::create_directories(dataDir);
    const fs::path trace = dataDir / "trace.jsonl";
    const fs::path dump = dataDir / "dump.json";
    const fs::path late = dataDir / "late.json";
    const fs::path shot = dataDir / "shot.png";
    // No --dt is given, and 120 frames for 2 s means 1/60 s a frame. The 30 frames asked for would
    // end at 0.5 s: late enough for the files due at 0.25 s, too early for the dump due at 2 s.
    RunResult run = runIronhold("--headless --stage 1-1 --frames 30 --trace '" + trace.string() + "' --ui-dump '0.25:" +
                                dump.string() + "' --ui-dump '2:" + late.string() + "' --screenshot '0.25:" +
                                shot.string() + "' " + commonArgs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The run goes on past its 30 frames until the last file is due.
    EXPECT_NE(run.output.find("headless run of 120 frames, 2 s simulated"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("running scene engine::Scene (tag 2), screen BoardView"), std::string::npos) << run.output;

    const std::vector<json> events = traceOf(trace);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), json::parse(R"({"s":0.0,"t":0,"ev":"scene","name":"BoardView"})"));
    for (const json& event : events)
        EXPECT_TRUE(event.contains("s") && event.contains("t") && event.contains("ev")) << event;

    const json ui = json::parse(std::ifstream(dump));
    EXPECT_EQ(ui["frame"], json::parse(R"({"w":640,"h":1136})"));
    EXPECT_EQ(ui["scene"], "BoardView");
    EXPECT_TRUE(ui["popups"].is_array());
    // Stops the test here if the count is off, since indexing a const JSON array past its end is
    // undefined. Rows are 8 cells wide, so 96 cells make 12 rows and index 9 lies right below
    // index 1.
    ASSERT_EQ(ui["cells"].size(), 96u);
    // Column 1 of row 0, and one row further down: whole cells in a row, one pixel per design point.
    const json& cell = ui["cells"][1];
    EXPECT_EQ(cell["index"], 1);
    EXPECT_EQ(cell["w"], 75);
    EXPECT_EQ(ui["cells"][9]["y"].get<int>() - cell["y"].get<int>(), 75);
    EXPECT_EQ(ui["cells"][2]["x"].get<int>() - cell["x"].get<int>(), 75);
    EXPECT_EQ(cell["fort"], 0);
    EXPECT_TRUE(fs::exists(late));
    std::ifstream png(shot, std::ios::binary);
    // Zeroed so that a missing or short file compares unequal instead of reading stray bytes. A
    // PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1
    // below.
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HostTest, BadInputExitsWithTwoAndSaysWhat)
{
    fs::create_directories(dataDir);
    const fs::path script = dataDir / "bad.txt";
    std::ofstream(script) << "# a comment\n1 tap 10 10\n2 tap ten 10\n";
    struct Case {
        std::string args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"--script '" + script.string() + "'", "line 3: 'tap' wants X Y"},
        {"--script '" + (dataDir / "none.txt").string() + "'", "cannot read the script"},
        {"--trace '" + (dataDir / "no" / "folder.jsonl").string() + "'", "cannot write the trace file"},
    };
    // Uses EXPECT throughout, so one failing case doesn't hide the ones after it.
    for (const Case& c : cases) {
        RunResult run = runIronhold("--headless --frames 1 " + c.args + " " + commonArgs());
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
    // Every stage ships a map; a package of the data tables alone has none.
    const fs::path mapless = dataDir / "mapless";
    // Builds a package from the .xml tables alone. The command below is spelled out because
    // commonArgs would point to the full package.
    fs::create_directories(mapless / "data");
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(IRONHOLD_PACKAGE_DIR) / "data"))
        if (file.path().extension() == ".xml")
            fs::copy_file(file.path(), mapless / "data" / file.path().filename());
    RunResult run = runIronhold("--headless --frames 1 --stage 3-1 --data-dir '" + dataDir.string() + "' --package '" +
                                mapless.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("unknown stage 3-1: the package has no data/map_31.dat"), std::string::npos)
        << run.output;
}

/// Plays stage 1-1 the way a person with only dumps and screenshots does: look at a dump, add script
/// lines that touch what it shows, run again from the start (every run is the same up to the new
/// input), and so on until the script builds, upgrades and sells forts and wins.
class ScriptedBattleTest : public HostTest {
protected:
    struct Point {
        int x = 0;
        int y = 0;
    };

    // The middle of a widget or cell, as the point for a script to touch. Halves are cut to whole
    // pixels: x 150 with w 75 gives 187.
    static Point centre(const json& rect)
    {
        return {rect["x"].get<int>() + rect["w"].get<int>() / 2, rect["y"].get<int>() + rect["h"].get<int>() / 2};
    }

    /// Runs the battle with the script so far; the dump at `seconds`, or the trace when not given.
    json run(const std::string& script, std::optional<double> seconds)
    {
        fs::create_directories(dataDir);
        const fs::path file = dataDir / "script.txt";
        const fs::path out = dataDir / (seconds ? "dump.json" : "trace.jsonl");
        std::ofstream(file) << script;
        // A profile left by the previous run would carry its progress into this one, and the
        // replay would no longer match the dumps that the script was built from.
        fs::remove_all(dataDir / "profile");
        // With a time, --frames 1 is enough because the run lasts until the dump is due. Without
        // one, no frame count is given and the program decides when the battle run ends.
        const std::string timed = seconds ? "--frames 1 --ui-dump " + std::to_string(*seconds) + ":'" + out.string() + "'"
                                          : "--trace '" + out.string() + "'";
        RunResult result = runIronhold("--headless --stage 1-1 --script '" + file.string() + "' " + timed +
                                       " --data-dir '" + (dataDir / "profile").string() + "' --package '" +
                                       IRONHOLD_PACKAGE_DIR + "'");
        // EXPECT, because ASSERT can't be used in a function that returns a value. If the output
        // file is missing after a failed run, the parse below throws in dump mode, while trace
        // mode returns an empty array.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        if (!seconds) {
            json lines = json::array();
            for (const json& event : traceOf(out))
                lines.push_back(event);
            return lines;
        }
        return json::parse(std::ifstream(out));
    }

    // Finds the first widget of that name, or null. The pointer leads into `dump`, so the caller
    // must keep that object alive and unchanged while using it.
    static const json* widget(const json& dump, const std::string& name)
    {
        for (const json& entry : dump["widgets"])
            if (entry["name"] == name)
                return &entry;
        return nullptr;
    }

    /// The buttons of the dump that `before` did not have: what a tap just opened.
    static std::vector<json> newButtons(const json& before, const json& after)
    {
        std::vector<json> found;
        for (const json& entry : after["widgets"]) {
            if (entry["class"] != "engine::ui::Button" || !entry["touchable"].get<bool>())
                continue;
            const auto& old = before["widgets"];
            // Compares whole entries, so a button that moved or changed in any field counts as new
            // too. The result keeps the dump's order.
            if (std::find(old.begin(), old.end(), entry) == old.end())
                found.push_back(entry);
        }
        return found;
    }

    // Formats one script line. A negative `d` means no duration, as for a tap; line(6, "drag", {1,
    // 2, 3, 4}, 0.5) gives "6.000000 drag 1 2 3 4 0.500000" and a line break.
    static std::string line(double seconds, const std::string& action, std::initializer_list<int> numbers, double d = -1)
    {
        std::string text = std::to_string(seconds) + " " + action;
        for (int n : numbers)
            text += " " + std::to_string(n);
        if (d >= 0)
            text += " " + std::to_string(d);
        return text + "\n";
    }
};

// Three runs each stop at a dump that shows where to touch next, and a fourth plays the whole
// battle for its trace. Lines are only appended, with rising times, so what an earlier dump showed
// still holds in the later runs.
TEST_F(ScriptedBattleTest, AScriptAloneBuildsUpgradesSellsAndWinsStageOneOne)
{
    // After the five-second countdown: the first fort button and the cells beside the road.
    const json start = run("", 5.5);
    ASSERT_EQ(start["scene"], "BoardView");
    const json* slot = widget(start, "btFortBg_1");
    ASSERT_TRUE(slot) << start.dump(1);
    const Point fortButton = centre(*slot);
    // With 8 cells to a row, 26 is row 3, column 2, and 18 is the cell directly above it.
    const Point first = centre(start["cells"][26]);
    const Point second = centre(start["cells"][18]);

    // Build on cell 26 by dragging from the button, then tap the fort once the gold pays an upgrade.
    std::string script = "# stage 1-1 by script\n" +
                         line(6, "drag", {fortButton.x, fortButton.y, first.x, first.y}, 0.5) +
                         line(22, "tap", {first.x, first.y});
    // Looks half a second after the tap at 22, when the fort's panel should be open.
    const json panel = run(script, 22.5);
    std::vector<json> opened = newButtons(start, panel);
    // Tag 3 picks out the upgrade button; the level checked in the next dump confirms that it was
    // the right one.
    auto upgrade = std::find_if(opened.begin(), opened.end(), [](const json& b) { return b["tag"] == 3; });
    ASSERT_NE(upgrade, opened.end()) << panel.dump(1);
    const Point upgradeAt = centre(*upgrade);

    // Upgrade it, build a second fort on cell 18, and open that one's panel.
    script += line(23, "tap", {upgradeAt.x, upgradeAt.y}) +
              line(30, "drag", {fortButton.x, fortButton.y, second.x, second.y}, 0.5) +
              line(40, "tap", {second.x, second.y});
    const json secondPanel = run(script, 40.5);
    EXPECT_EQ(secondPanel["cells"][26]["level"], 2);
    EXPECT_EQ(secondPanel["cells"][18]["fort"], 1);
    // Compared with `start` again: that run had no input, so a button missing there was brought up
    // by the script.
    opened = newButtons(start, secondPanel);
    // The sell button is taken as the first new button that isn't the upgrade. The sell event in
    // the trace confirms the choice.
    auto sell = std::find_if(opened.begin(), opened.end(), [](const json& b) { return b["tag"] != 3; });
    ASSERT_NE(sell, opened.end()) << secondPanel.dump(1);
    const Point sellAt = centre(*sell);

    // Sell it, and let the upgraded fort and the gun finish the stage.
    script += line(41, "tap", {sellAt.x, sellAt.y});
    const json trace = run(script, std::nullopt);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), json::parse(R"({"s":0.0,"t":0,"ev":"scene","name":"BoardView"})"));
    std::vector<json> forts;
    // Sums what was paid, as a positive number. Income is skipped, so the refund for the sold fort
    // doesn't lower the total.
    long long spent = 0;
    double last = 0;
    for (const json& event : trace) {
        EXPECT_GE(event["s"].get<double>(), last) << event;
        last = event["s"];
        const std::string ev = event["ev"];
        if (ev == "build" || ev == "upgrade" || ev == "sell")
            forts.push_back(event);
        if (ev == "gold" && event["amount"].get<long long>() < 0)
            spent -= event["amount"].get<long long>();
        EXPECT_NE(ev, "baseHurt") << "nothing gets through: " << event;
    }
    // Guards the indexing below and also shows that the script caused no other fort events: build,
    // upgrade, build and sell, in that order.
    ASSERT_EQ(forts.size(), 4u) << trace.dump(1);
    // The drag starts at 6 and lasts 0.5 s, so the fort is built on release at 6.5.
    EXPECT_EQ(forts[0], json::parse(R"({"s":6.5,"t":15,"ev":"build","fort":1,"cell":26})"));
    EXPECT_EQ(forts[1]["ev"], "upgrade");
    EXPECT_EQ(forts[1]["cell"], 26);
    EXPECT_EQ(forts[1]["level"], 2);
    EXPECT_EQ(forts[2]["ev"], "build");
    EXPECT_EQ(forts[2]["cell"], 18);
    EXPECT_EQ(forts[3]["ev"], "sell");
    EXPECT_EQ(forts[3]["cell"], 18);
    // Two forts of 80 and an upgrade of 150; the sale pays back 30 % of 80, rounded up.
    EXPECT_EQ(spent, 80 + 150 + 80);
    EXPECT_EQ(forts[3]["gold"], 24);
    const json& end = trace.back();
    EXPECT_EQ(end["ev"], "popup") << "the result window opens as the battle ends";
    // Searched for by name, because the result window's event comes after it and closes the trace.
    auto won = std::find_if(trace.begin(), trace.end(), [](const json& e) { return e["ev"] == "end"; });
    ASSERT_NE(won, trace.end());
    EXPECT_EQ((*won)["won"], true);
    EXPECT_EQ((*won)["stars"], 3);
}

// Takes a piece of command line as its parameter. The text goes to the shell unquoted, so
// "--frames -3" arrives as two arguments.
class HostArguments : public ::testing::TestWithParam<const char*> {};

TEST_P(HostArguments, BadArgumentsGiveUsageAndExitCodeTwo)
{
    RunResult run = runIronhold(GetParam());
    // An unreadable script also exits with 2, so the usage text is checked as well.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("usage: ironhold"), std::string::npos) << run.output;
}

// Each string becomes a test of its own. They cover missing values, numbers out of range, unknown
// options, stray words, stages that are refused and timed files lacking a time or a path. "nan"
// has its own entry because it compares false with every number, so a plain `dt <= 0` test would
// let it through.
INSTANTIATE_TEST_SUITE_P(Rejected, HostArguments,
                         ::testing::Values("--frames x", "--frames -3", "--frames", "--dt 0", "--dt -0.5", "--dt nan",
                                           "--bogus", "--headless extra", "--stage 1", "--stage 1-3", "--stage 11-1",
                                           "--bot smart", "--seed -1", "--screenshot a.png", "--ui-dump -1:a.json",
                                           "--screenshot 2:", "--script"));

} // namespace
