#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs the program with the arguments (stdout and stderr together).
RunResult runIronhold(const std::string& args)
{
    std::string program = std::string(IRONHOLD_BINARY_DIR) + "/bin/ironhold";
    RunResult result;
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
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    RunResult run = runIronhold("--headless --frames 30 --dt 0.05 " + commonArgs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ironhold: headless run of 30 frames, 1.5 s simulated, 30 frames ticked; running scene "
                              "engine::Scene (tag -1), screen LoadingScene\n"),
              std::string::npos)
        << run.output;
    std::size_t refs = run.output.find("ironhold: live refs ");
    ASSERT_NE(refs, std::string::npos) << run.output;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(run.output[refs + 20]))) << run.output;
    EXPECT_NE(run.output.find("missing assets: none"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_directory(dataDir)) << "the data directory is made when missing";
}

TEST_F(HostTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless)
{
    RunResult run = runIronhold("--frames 1 " + commonArgs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ironhold: no window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set); running "
                              "headless\n"),
              0u)
        << run.output;
    EXPECT_NE(run.output.find("headless run of 1 frames"), std::string::npos) << run.output;
}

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
    fs::create_directories(dataDir);
    const fs::path trace = dataDir / "trace.jsonl";
    const fs::path dump = dataDir / "dump.json";
    const fs::path late = dataDir / "late.json";
    const fs::path shot = dataDir / "shot.png";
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
        {"--stage 3-1", "unknown stage 3-1: the package has no data/map_31.dat"},
        {"--trace '" + (dataDir / "no" / "folder.jsonl").string() + "'", "cannot write the trace file"},
    };
    for (const Case& c : cases) {
        RunResult run = runIronhold("--headless --frames 1 " + c.args + " " + commonArgs());
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

class HostArguments : public ::testing::TestWithParam<const char*> {};

TEST_P(HostArguments, BadArgumentsGiveUsageAndExitCodeTwo)
{
    RunResult run = runIronhold(GetParam());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("usage: ironhold"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Rejected, HostArguments,
                         ::testing::Values("--frames x", "--frames -3", "--frames", "--dt 0", "--dt -0.5", "--dt nan",
                                           "--bogus", "--headless extra", "--stage 1", "--stage 1-3", "--stage 11-1",
                                           "--bot smart", "--seed -1", "--screenshot a.png", "--ui-dump -1:a.json",
                                           "--screenshot 2:", "--script"));

} // namespace
