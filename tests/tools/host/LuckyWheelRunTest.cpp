#include "../ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Taps at screenshot pixels, read off --ui-dump files of the same run: the loading screen's start
// button, the main menu's wheel button, the wheel, the prize window's confirm, and the wheel again,
// which a new player's 100 gold cannot pay for.
constexpr const char* kWheelScript = R"(# a new player's free spin, the prize taken, then a spin too dear
3 tap 320 886
5 tap 58 168
6.5 tap 320 445
13 tap 320 705
14.5 tap 320 445
)";

class LuckyWheelRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ironhold-wheel-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt") << kWheelScript;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string common(const std::string& data) const
    {
        return "--data-dir '" + (dir / data).string() + "' --package '" + IRONHOLD_PACKAGE_DIR + "'";
    }

    /// A run from a fresh profile in `data`; the trace's spin and grant lines, without their times.
    std::vector<json> play(const std::string& data, int seed) const
    {
        fs::create_directories(dir / data);
        const fs::path trace = dir / (data + ".jsonl");
        const ToolRun run = runProgram(gamePath(), dir,
                                       "--headless --frames 900 --seed " + std::to_string(seed) + " --script '" +
                                           (dir / "script.txt").string() + "' --trace '" + trace.string() + "' " +
                                           common(data));
        EXPECT_EQ(run.code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("missing assets: none"), std::string::npos) << run.out;
        std::vector<json> lines;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line);
            if (event["ev"] == "spin" || event["ev"] == "grant") {
                event.erase("s");
                lines.push_back(event);
            }
        }
        return lines;
    }

    fs::path dir;
};

} // namespace

TEST_F(LuckyWheelRunTest, AScriptSpinsTakesThePrizeAndIsRefusedTheNextSpinAndTheSeedReplaysIt)
{
    const std::vector<json> lines = play("first", 9);
    ASSERT_EQ(lines.size(), 3u) << json(lines).dump();
    const json& first = lines[0];
    EXPECT_EQ(first["ev"], "spin");
    EXPECT_EQ(first["n"], 1);
    EXPECT_EQ(first["price"], 0);
    EXPECT_FALSE(first["refused"].get<bool>());
    const int prize = first["prize"].get<int>();
    const std::map<int, std::string> kinds = {{1, "unlock"}, {2, "gold"}, {3, "stars"},
                                              {4, "unlock"}, {5, "gold"}, {6, "props"}};
    EXPECT_EQ(lines[1]["ev"], "grant");
    EXPECT_EQ(lines[1]["kind"], kinds.at(prize));
    const json& dear = lines[2];
    EXPECT_EQ(dear["ev"], "spin");
    EXPECT_EQ(dear["n"], 2);
    EXPECT_EQ(dear["price"], 2500);
    EXPECT_TRUE(dear["refused"].get<bool>());

    // The profile keeps the count; the refused spin took no gold.
    const ToolRun profile = runTool(dir, "profile show " + common("first"));
    ASSERT_EQ(profile.code, 0) << profile.err;
    const json shown = json::parse(profile.out.substr(0, profile.out.find('\n')));
    EXPECT_EQ(shown["luckyId"], 1);
    const int goldWon = lines[1]["kind"] == "gold" ? lines[1]["value"].get<int>() : 0;
    EXPECT_EQ(shown["gold"], 100 + goldWon);

    EXPECT_EQ(play("again", 9), lines) << "the same seed, the same prizes";
}
