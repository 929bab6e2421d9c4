/*
 * Runs ironhold-tool's map check, dump and compile commands and judges them by exit code, stdout
 * and stderr. The inputs are shipped stages, text sources, and binary maps assembled by words(),
 * withTeams() and mapFile(). The fixture gives each test a fresh temporary directory, where
 * write() stores an input before tool() is run on it. The binary layout behind the hand-made maps
 * is one word of enemy level, 80 cell words in rows of 8, then teams of 13 words. Problems found
 * by check are expected on stdout, its summary and the errors of dump and compile on stderr.
 */
#include "../ToolRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MapToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing binary shows up as
        // this message and not as a string of odd exit codes.
        ASSERT_TRUE(fs::exists(toolPath())) << "build ironhold-tool first: " << toolPath();
        // The process id keeps parallel test processes apart, and the counter keeps apart the
        // fixtures created within one process.
        static int counter = 0;
        _dir = fs::temp_directory_path() / ("ironhold-map-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    ToolRun tool(const std::string& args) const { return runTool(_dir, args); }

    // The leading blank lets callers append this straight after an id or a path.
    std::string package() const { return std::string(" --package ") + IRONHOLD_PACKAGE_DIR; }

    fs::path write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps 0x0A bytes in a map from being translated. The temporary stream closes
        // at the end of the statement, so the bytes are on disk before the path reaches a tool
        // run.
        std::ofstream(_dir / name, std::ios::binary) << bytes;
        return _dir / name;
    }

    fs::path _dir;
};

// Packs values as 32-bit little-endian words whatever the host's byte order: 257 (0x101) becomes
// 01 01 00 00. The shift is done on the unsigned value, so negative numbers keep their bit
// pattern.
std::string words(const std::vector<std::int32_t>& values)
{
    std::string bytes;
    for (std::int32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    return bytes;
}

/// A map of the given level and cell words, followed by the given teams of (wave, delay, lane, ids).
std::string withTeams(std::vector<std::int32_t> all, const std::vector<std::vector<std::int32_t>>& teams)
{
    // Taken by value because the padding below changes the team.
    for (std::vector<std::int32_t> team : teams) {
        // A record is wave, delay, lane and ten enemy ids. Padding with 0, the empty slot, lets a
        // test write {0, 0, 2, 1} for one soldier in slot 0 of the top lane.
        team.resize(13, 0);
        all.insert(all.end(), team.begin(), team.end());
    }
    return words(all);
}

/// A map whose 80 cells all hold the word `cell`.
std::string mapFile(std::int32_t cell, const std::vector<std::vector<std::int32_t>>& teams)
{
    // The leading 1 is the enemy level; the cells follow from index 1, so cell n sits at all[1 +
    // n].
    std::vector<std::int32_t> all{1};
    all.insert(all.end(), 80, cell);
    return withTeams(all, teams);
}

// Uses the symbols x, o, . and + without a legend line, since they are predefined, and adds T and
// ~ of its own. DumpPrintsTheMapAsTheGameReadsIt reads back particular cells and teams of this
// text, so moving a symbol or a team means changing the indexes there.
const char* const kGoodSource = R"(# a small test stage
level 3
legend T block=7
legend ~ pass cover=3
grid
  x x . . . . x x
  o o . . . . o o
  . . . ~ . . . .
  o o . . . . o .
  o o . . . . o o
  o o . . . . o o
  T o . . . . o T
  o o . . . . o o
  o o . . . . o +
  x x . . . . x x
end
wave
team 0 top _ _ soldier 4 _
team 2.5s left _ _ transport-power
wave 1
team 30 right _ _ moto*2
)";

TEST_F(MapToolTest, ShippedMapsPassTheCheck)
{
    ToolRun run = tool("map check" + package());
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // Stdout is reserved for problem lines, so it must stay empty; the summary is looked for on
    // stderr.
    EXPECT_EQ(run.out, "");
    // Every stage the game asks for: scene 1 has 2, scene 2 has 6, scenes 3 .. 10 have 8.
    EXPECT_NE(run.err.find("72 maps checked, no problems"), std::string::npos) << run.err;
    // An id is the scene number followed by a one-digit stage number: 26 is scene 2, stage 6, and
    // 108 is scene 10, stage 8.
    for (const char* id : {"11", "26", "31", "108"}) {
        ToolRun one = tool(std::string("map check ") + id + package());
        EXPECT_EQ(one.code, 0) << id << ": " << one.out;
    }
}

// One damaged map, given as raw file bytes, with fragments of the messages check must print for
// it.
struct BrokenCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected; // each must appear on its own problem line
};

TEST_F(MapToolTest, CheckReportsEveryProblemOnItsOwnLine)
{
    // In a cell word bit 0 is walkable, bit 1 buildable, the block number starts at bit 2 and the
    // cover number at bit 7.
    const std::int32_t walk = 0x1;
    // 81 words: the enemy level, then 80 cells. The fill value walk is 1, so it also serves as a
    // valid level 1 in coverTop and walledIn, which leave word 0 alone.
    std::vector<std::int32_t> blockedTop(81, walk);
    blockedTop[0] = 1;
    blockedTop[1 + 3] = 0x1 | 5 << 2; // cell 3: a rock
    std::string rockOnEntry = withTeams(blockedTop, {{0, 0, 2, 0, 0, 0, 1}});
    std::vector<std::int32_t> coverTop(81, walk);
    coverTop[1 + 2] = 0x1 | 2 << 7; // cell 2: cover 2 closes the top side
    std::vector<std::int32_t> walledIn(81, walk);
    for (int column = 0; column < 8; ++column)
        walledIn[1 + 5 * 8 + column] = 0x2; // row 5 buildable only: nothing walks past it

    // In the top lane the slot number is the column of entry, so an id in slot 3 enters on cell 3.
    // "Too short" has 80 words where 81 are the minimum. The trailing-bytes case adds two whole
    // words, too few for a team, and two odd bytes, and expects a message for both. "Enemy level
    // 0" swaps the first four bytes of a sound map for a zero word.
    const BrokenCase cases[] = {
        {"gap in the waves", mapFile(walk, {{0, 0, 2, 1}, {2, 0, 2, 1}}), {"team 1 (wave 2): never loaded"}},
        {"bad lane", mapFile(walk, {{0, 0, 5, 1}}), {"team 0 (wave 0): lane 5 releases nothing"}},
        {"boss bullet as a team", mapFile(walk, {{0, 0, 2, 20}}), {"enemy id 20 is unknown to the enemy factory"}},
        {"nonsense id", mapFile(walk, {{0, 0, 2, 0, 0, 99}}), {"slot 2: enemy id 99 is unknown"}},
        {"ground enemy on a rock", rockOnEntry, {"soldier (1) enters on cell 3, which is not walkable"}},
        {"no teams", mapFile(walk, {}), {"no waves"}},
        {"route closed", withTeams(walledIn, {{0, 0, 1, 1}}), {"soldier (1) cannot reach the gun from cell 0"}},
        {"aircraft from the side", mapFile(walk, {{0, 0, 1, 12}}), {"copter (12) cannot enter from the left lane"}},
        {"transport from the top", mapFile(walk, {{0, 0, 2, 41}}), {"transport-power (41) cannot enter from the top lane"}},
        {"top lane ninth slot", mapFile(walk, {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1}}), {"only the first eight ids"}},
        {"trailing bytes and a partial team", mapFile(walk, {{0, 0, 2, 1}}) + words({0, 0}) + "xy",
         {"incomplete team record", "2 trailing bytes"}},
        {"too short", words(std::vector<std::int32_t>(80, 1)), {"no map"}},
        {"enemy level 0", words({0}) + mapFile(walk, {{0, 0, 2, 1}}).substr(4), {"enemy level 0 is below 1"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = write("broken.dat", c.bytes);
        ToolRun run = tool("map check " + file.string());
        EXPECT_NE(run.code, 0);
        for (const std::string& text : c.expected) {
            // The output is scanned afresh for each expected text, so the order in which check
            // reports problems does not matter. A line counts only if it also starts with the
            // file's path.
            std::istringstream lines(run.out);
            std::string line;
            bool found = false;
            while (std::getline(lines, line))
                found = found || (line.rfind(file.string() + ": ", 0) == 0 && line.find(text) != std::string::npos);
            EXPECT_TRUE(found) << "no line with '" << text << "' in:\n" << run.out;
        }
    }
    // Several files: problems of each, and a good one adds none.
    fs::path bad = write("bad.dat", mapFile(walk, {{0, 0, 7, 1}}));
    ToolRun both = tool("map check 11 " + bad.string() + package());
    EXPECT_NE(both.code, 0);
    // Exactly one newline means that the bad lane 7 gave one line and shipped stage 11 gave none.
    EXPECT_EQ(std::count(both.out.begin(), both.out.end(), '\n'), 1) << both.out;
    // And a cover that closes the side an enemy comes in by.
    ToolRun cover = tool("map check " + write("cover.dat", withTeams(coverTop, {{0, 0, 2, 0, 0, 1}})).string());
    EXPECT_NE(cover.code, 0);
    EXPECT_NE(cover.out.find("cell 2, whose cover 2 closes the side it comes in by"), std::string::npos) << cover.out;
}

TEST_F(MapToolTest, DumpPrintsTheMapAsTheGameReadsIt)
{
    fs::path source = write("stage.map", kGoodSource);
    // The number in the file name matters: dump reports it as the map's id, 77, which is checked
    // below.
    fs::path dat = _dir / "map_77.dat";
    ToolRun compile = tool("map compile " + source.string() + " " + dat.string());
    ASSERT_EQ(compile.code, 0) << compile.err;
    ToolRun dump = tool("map dump " + dat.string());
    ASSERT_EQ(dump.code, 0) << dump.err;
    // ordered_json keeps the keys in the order they were printed; the plain json type would sort
    // them and hide a change of order.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(dump.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "enemyLevel", "grids", "waves"}));
    EXPECT_EQ(json["id"], 77);
    EXPECT_EQ(json["enemyLevel"], 3);
    ASSERT_EQ(json["grids"].size(), 80u);
    // Index is row * 8 + column, both from 0. Cell 19 is the ~ in row 2, column 3; 48 is the first
    // T in row 6; 71 is the + at the end of row 8.
    EXPECT_EQ(json["grids"][0].dump(), R"({"pass":false,"build":false,"block":0,"cover":0})");
    EXPECT_EQ(json["grids"][19].dump(), R"({"pass":true,"build":false,"block":0,"cover":3})");
    EXPECT_EQ(json["grids"][48].dump(), R"({"pass":false,"build":false,"block":7,"cover":0})");
    EXPECT_EQ(json["grids"][71].dump(), R"({"pass":true,"build":true,"block":0,"cover":0})");
    ASSERT_EQ(json["waves"].size(), 2u);
    // Delays come out in tenths of a second, so 2.5s reads 25, while a bare number such as 30
    // passes unchanged. Each _ keeps its slot as 0, and "soldier 4" shows that names and plain ids
    // can be mixed. In the second wave moto*2 fills two slots with id 4.
    EXPECT_EQ(json["waves"][0].dump(),
              R"([{"wave":0,"delay":0,"lane":2,"enemyIds":[0,0,1,4,0,0,0,0,0,0]},)"
              R"({"wave":0,"delay":25,"lane":1,"enemyIds":[0,0,41,0,0,0,0,0,0,0]}])");
    EXPECT_EQ(json["waves"][1].dump(), R"([{"wave":1,"delay":30,"lane":3,"enemyIds":[0,0,4,4,0,0,0,0,0,0]}])");
    EXPECT_EQ(tool("map check " + dat.string()).code, 0);
    EXPECT_EQ(tool("map check " + source.string()).code, 0) << "sources are checked too";
}

TEST_F(MapToolTest, DumpOfAShippedStageById)
{
    ToolRun dump = tool("map dump 11" + package());
    ASSERT_EQ(dump.code, 0) << dump.err;
    nlohmann::json json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["id"], 11);
    EXPECT_TRUE(json["grids"][69]["build"].get<bool>());
}

TEST_F(MapToolTest, DumpWithoutAMapSaysSoAndExitsTwo)
{
    // Three ways to have no map: an id the package lacks (scene 9 has 8 stages), a file that does
    // not exist, and one of 323 bytes, a single byte less than the 324 of level and cells.
    const std::string cases[] = {
        "99" + package(),
        (_dir / "absent.dat").string(),
        write("short.dat", words(std::vector<std::int32_t>(80, 1)) + "abc").string(),
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        ToolRun run = tool("map dump " + args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "no map\n");
        EXPECT_EQ(run.out, "");
    }
}

// A faulty source and the start of its error, which follows directly after the source's path in
// stderr.
struct SourceError {
    const char* name;
    std::string source;
    std::string expected; // "<line>: <text>"
};

TEST_F(MapToolTest, CompileErrorsNameTheLine)
{
    std::string rows;
    for (int r = 0; r < 10; ++r)
        rows += "  . . . . . . . .\n";
    const std::string goodGrid = "grid\n" + rows + "end\n";
    const SourceError cases[] = {
        {"unknown keyword", "level 1\n" + goodGrid + "wave\nteam 0 top soldier\nsoldiers\n", ":16: unknown keyword 'soldiers'"},
        {"unknown enemy", "level 1\n" + goodGrid + "wave\nteam 0 top _ tonk\n", ":15: unknown enemy 'tonk'"},
        {"bad lane", "level 1\n" + goodGrid + "wave\nteam 0 up soldier\n", ":15: bad lane 'up'"},
        {"bad delay", "level 1\n" + goodGrid + "wave\nteam 1.25s top soldier\n", ":15: bad delay '1.25s'"},
        {"too many for the top lane", "level 1\n" + goodGrid + "wave\nteam 0 top soldier*9\n", ":15: too many enemies"},
        {"short row", "level 1\ngrid\n  . . .\n", ":3: a grid row needs 8 cells, this one has 3"},
        {"unknown symbol", "level 1\ngrid\n  . . . Q . . . .\n", ":3: cell symbol 'Q' is not in the legend"},
        {"missing rows", "level 1\ngrid\n  . . . . . . . .\nend\nwave\nteam 0 top soldier\n", ":4: the grid has 1 rows"},
        {"no end", "level 1\n" + std::string("grid\n") + rows, ":12: the grid that starts on line 2 has no 'end'"},
        {"bad block", "legend B block=40\n", ":1: 'block=40': block must be 0 .. 31"},
        {"wave out of order", "level 1\n" + goodGrid + "wave 0\nteam 0 top soldier\nwave 2\n", ":16: expected 'wave' or 'wave 1'"},
        {"empty wave", "level 1\n" + goodGrid + "wave\nwave\nteam 0 top soldier\n", ":14: wave 0 has no team"},
        {"team before wave", "level 1\n" + goodGrid + "team 0 top soldier\n", ":14: a team must follow a 'wave' line"},
        {"no level", goodGrid + "wave\nteam 0 top soldier\n", ":1: no 'level' line"},
        {"level twice", "level 1\nlevel 2\n", ":2: level given twice (first on line 1)"},
        {"symbol defined twice", "legend . pass\n", ":1: symbol '.' is already defined"},
    };
    for (const SourceError& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path source = write("bad.map", c.source);
        fs::path out = _dir / "bad.dat";
        ToolRun run = tool("map compile " + source.string() + " " + out.string());
        // Mistakes in a source exit with 1, which keeps them apart from the 2 of a wrong command
        // line.
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(source.string() + c.expected), std::string::npos) << run.err;
        // The cases share one output path, so a file written by any of them would fail the later
        // ones too.
        EXPECT_FALSE(fs::exists(out)) << "a failed compile writes nothing";
    }
}

TEST_F(MapToolTest, UsageErrorsExitTwo)
{
    // In order: no subcommand, compile without an output, dump without a map, an unknown
    // subcommand, and an option without its value.
    for (const char* args : {"map", "map compile onlyone", "map dump", "map frobnicate", "map check --package"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(tool(args).code, 2);
    }
}

} // namespace
