/*
 * Checks ironhold-tool's path command, which prints the route between two cells as a list of cell
 * indexes. Most cases use a map written by the fixture, whose wall can be crossed at one cell, so
 * the expected route is known exactly. The tests cover open, blocked and empty routes, refused
 * input and a shipped map. Finding no route counts as success with an empty list; exit codes 1 and
 * 2 are kept for refusals.
 */
#include "../ToolRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kPass = 0x1;
constexpr std::uint32_t kBuild = 0x2;

class PathToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(toolPath())) << "build ironhold-tool first: " << toolPath();
        // The process id alone is enough here: tests in one process run one after another, and
        // TearDown removes the directory before the next SetUp creates it again.
        _dir = fs::temp_directory_path() / ("ironhold-path-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        // Must come after the directory is created, because the map is written into it.
        _map = writeWallMap();
    }
    void TearDown() override { fs::remove_all(_dir); }

    ToolRun tool(const std::string& args) const { return runTool(_dir, "path " + args); }

    // Every cell walkable but row 5, a wall with one buildable gap in column 3; no teams.
    fs::path writeWallMap() const
    {
        // Word 0 is the enemy level and cell n is word 1 + n. The gap is cell 5 * 8 + 3 = 43.
        std::vector<std::uint32_t> words(81, kPass);
        words[0] = 1;
        for (int column = 0; column < 8; ++column)
            words[static_cast<std::size_t>(1 + 5 * 8 + column)] = column == 3 ? kPass | kBuild : 0;
        fs::path file = _dir / "wall.dat";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(words.data()),
                                                    static_cast<std::streamsize>(words.size() * 4));
        return file;
    }

    fs::path _dir;
    fs::path _map;
};

TEST_F(PathToolTest, PrintsTheRouteThroughTheGap)
{
    struct Case {
        std::string args;
        std::string route;
    };
    // Arguments are column,row and the output is row * 8 + column, so 3,11 is cell 91. The start
    // cell is left out, which makes the route from a cell to itself empty. From 0,0 the 14 steps
    // are the fewest possible: 3 across and 11 down. Rows 10 and 11 are part of the board though
    // the file stores only 80 cells.
    for (const Case& c : {Case{"--from 0,0 --to 3,11", "[8,16,24,32,33,34,35,43,51,59,67,75,83,91]"},
                          Case{"--to 3,11 --from 7,0", "[15,23,31,39,38,37,36,35,43,51,59,67,75,83,91]"},
                          Case{"--from 3,11 --to 3,11", "[]"}, Case{"--from 0,0 --to 0,1", "[8]"}}) {
        SCOPED_TRACE(c.args);
        ToolRun run = tool(_map.string() + " " + c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.route + "\n");
    }
}

TEST_F(PathToolTest, AFortInTheGapLeavesNoRoute)
{
    // Cell 43 is both the one buildable cell and the one opening in the wall, so a fort is
    // accepted there and cuts the board in two.
    ToolRun run = tool(_map.string() + " --from 0,0 --to 3,11 --fort 43");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "[]\n");
}

TEST_F(PathToolTest, RefusesWhatCannotBe)
{
    struct Case {
        std::string args;
        int code;
        std::string error;
    };
    // Exit 1 is for well-formed requests that cannot be met, such as a fort on wall cell 42 or a
    // missing map. Exit 2 is for arguments that are wrong in themselves: column 8, cell 96 when
    // the last is 95, an unknown option or a missing value.
    for (const Case& c : {Case{_map.string() + " --from 0,0 --to 3,11 --fort 42", 1, "no fort can stand on cell 42"},
                          Case{(_dir / "none.dat").string() + " --from 0,0 --to 3,11", 1, "no map"},
                          Case{"999 --from 0,0 --to 3,11 --package " + _dir.string(), 1, "no map '999'"},
                          Case{_map.string() + " --from 8,0 --to 3,11", 2, "a cell is a column 0 .. 7"},
                          Case{_map.string() + " --from 0,0", 2, "MAP, --from and --to are needed"},
                          Case{_map.string() + " --from 0,0 --to 3,11 --fort 96", 2, "--fort takes a cell index"},
                          Case{_map.string() + " --from 0,0 --to 3,11 --speed 2", 2, "unknown option"},
                          Case{_map.string() + " --from 0,0 --to", 2, "lacks its value"}}) {
        SCOPED_TRACE(c.args);
        ToolRun run = tool(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(PathToolTest, FindsShippedMapsById)
{
    ToolRun run = tool(std::string("11 --from 3,0 --to 3,11 --package ") + IRONHOLD_PACKAGE_DIR);
    // Asserted first because front() needs output to read, and a refused run prints none.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_NE(run.out, "[]\n") << "the first stage has a route down its middle";
}

} // namespace
