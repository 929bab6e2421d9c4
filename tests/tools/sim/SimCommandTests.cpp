// Runs the built ironhold-tool on the built package, as a player of the tool would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Outcome of one tool run. The -1 default matches neither 0 nor 2, the exit codes the tests
// expect, so a run that did not exit normally fails their checks.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string rather
// than an error, so tests check for content before they compare two files.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at newlines and drops them. A final newline adds no empty entry: "a\nb\n" gives two
// lines, which is what lets the tests count printed results exactly.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

// Gives each test its own temporary folder for maps, profiles, traces and captured output. The
// helpers build on each other: sim() runs the tool and captures its streams, resultOf() parses the
// printed line and events() parses the trace file.
class SimCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp needs the six X's at the end and overwrites them in place, so the pattern must
        // be a writable string. It holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "ironhold-simtest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// ironhold-tool sim ARGS... on the built package.
    ToolRun sim(const std::vector<std::string>& args, bool withPackage = true) const
    {
        // The command goes through the shell, so paths and arguments are put in single quotes to
        // keep spaces intact. An argument must therefore contain no single quote itself.
        std::string command = std::string("'") + IRONHOLD_BINARY_DIR + "/bin/ironhold-tool' sim";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        // A test that passes its own --package sets withPackage to false, so the option does not
        // appear twice.
        if (withPackage)
            command += std::string(" --package '") + IRONHOLD_PACKAGE_DIR + "'";
        // Successive runs in one test reuse these two files and the redirection empties them
        // first. Their text is copied into the ToolRun before returning, so earlier results stay
        // valid after a later run.
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        ToolRun run;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. On Linux an exit code of 2 arrives
        // as 512, and WEXITSTATUS turns it back into 2.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }

    // For runs that must print exactly one line. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value, so it has to cope with no output itself and then returns a
    // null json. A line that is not JSON makes parse throw, which fails the test.
    static json resultOf(const ToolRun& run)
    {
        const std::vector<std::string> out = lines(run.out);
        EXPECT_EQ(out.size(), 1u) << run.out;
        return out.empty() ? json() : json::parse(out.back());
    }

    // Parses one JSON object per trace line, in file order. A missing trace gives an empty vector,
    // and a loop over it would check nothing, so callers that depend on events assert that there
    // are some.
    static std::vector<json> events(const fs::path& trace)
    {
        std::vector<json> found;
        for (const std::string& line : lines(readFile(trace)))
            found.push_back(json::parse(line));
        return found;
    }

    /// A map file of walkable cells and the given teams (wave, delay, lane, ids).
    fs::path writeMap(const std::string& name, const std::vector<std::vector<int>>& teams) const
    {
        // The file is a run of 32-bit words: a leading 1, then 80 cells of value 1, then 13 words
        // per team. Two teams make 1 + 80 + 26 = 107 words, or 428 bytes.
        std::vector<std::int32_t> words{1};
        words.insert(words.end(), 80, 1);
        for (const std::vector<int>& team : teams) {
            words.insert(words.end(), team.begin(), team.end());
            // Pads the team to its fixed 13 words: {0, 0, 2, 1} gets nine zeros. A team may have
            // at most 13 values, since the subtraction is unsigned and would wrap to a huge count.
            words.insert(words.end(), 13 - team.size(), 0);
        }
        const fs::path path = dir / name;
        std::ofstream file(path, std::ios::binary);
        // Writes the lowest byte first whatever the host's byte order, so 16 becomes 10 00 00 00
        // in hex. The stream closes when the function returns, so the file is complete before the
        // tool reads it.
        for (std::int32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                file.put(static_cast<char>(static_cast<std::uint32_t>(word) >> shift));
        return path;
    }

    // The test's temporary folder, set by SetUp and removed with all its contents by TearDown.
    fs::path dir;
};

// Fixes the output format of a single battle: the key names, their order, their JSON types and
// that nothing else is printed.
TEST_F(SimCommandTest, PrintsOneResultLineWithItsKeysInOrder)
{
    const ToolRun run = sim({"1-1", "--seed", "11"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json result = resultOf(run);
    const std::vector<std::pair<std::string, json::value_t>> keys = {
        {"stage", json::value_t::string},           {"seed", json::value_t::number_unsigned},
        {"won", json::value_t::boolean},            {"stars", json::value_t::number_unsigned},
        {"hp", json::value_t::number_unsigned},     {"maxHp", json::value_t::number_unsigned},
        {"kills", json::value_t::number_unsigned},  {"counted", json::value_t::number_unsigned},
        {"goldEarned", json::value_t::number_unsigned}, {"waves", json::value_t::number_unsigned},
        {"battleSeconds", json::value_t::number_float}, {"wallMs", json::value_t::number_float},
        {"skills", json::value_t::number_unsigned}, {"props", json::value_t::number_unsigned},
    };
    // Keys in the printed order: compare the text, since the parsed object sorts them.
    std::size_t at = 0;
    // Each search starts where the previous key was found, so a key printed too early is not found
    // and fails. The quotes and the colon are part of the search text, which keeps "hp" from
    // matching inside "maxHp".
    for (const auto& [key, type] : keys) {
        SCOPED_TRACE(key);
        const std::size_t found = run.out.find("\"" + key + "\":", at);
        ASSERT_NE(found, std::string::npos);
        at = found;
        // Must come before the lookup below, because operator[] on a const json is undefined for a
        // missing key.
        ASSERT_TRUE(result.contains(key));
        // Integers that are never negative parse as unsigned; 0 stars would too.
        EXPECT_EQ(result[key].type(), type);
    }
    // With every listed key already found, an equal count proves there is no extra one.
    EXPECT_EQ(result.size(), keys.size());
    EXPECT_EQ(result["stage"], "1-1");
    EXPECT_EQ(result["seed"], 11);
    EXPECT_EQ(result["maxHp"], 1000); // a new player's wall
    EXPECT_LE(result["hp"].get<int>(), 1000);
    EXPECT_LE(result["kills"].get<int>(), result["counted"].get<int>());
    // A successful run still writes its missing-assets report to stderr, so tests must not take an
    // empty stderr as the sign of success.
    EXPECT_NE(run.err.find("missing assets:"), std::string::npos);
}

// Runs one battle twice with equal arguments except for the trace path, then compares the traces
// byte for byte and the results key by key.
TEST_F(SimCommandTest, TheSameSeedGivesTheSameTrace)
{
    const fs::path first = dir / "first.jsonl";
    const fs::path second = dir / "second.jsonl";
    const ToolRun a = sim({"2-6", "--seed", "5", "--trace", first.string(), "--max-seconds", "240"});
    const ToolRun b = sim({"2-6", "--seed", "5", "--trace", second.string(), "--max-seconds", "240"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const std::string trace = readFile(first);
    // Two missing traces would both read as empty and compare equal, so this check gives the next
    // one its meaning.
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(readFile(second), trace);
    json left = resultOf(a);
    json right = resultOf(b);
    // wallMs is measured in real time and differs between runs, so it is taken out before the
    // comparison.
    left.erase("wallMs");
    right.erase("wallMs");
    EXPECT_EQ(left, right);
}

// Compares a run without screenshots to one that takes three along the way, with the same stage,
// seed and time limit.
TEST_F(SimCommandTest, DrawingTheBattleChangesNothingInIt)
{
    // Pictures are decoded only when a screenshot first draws them; that must not touch the battle.
    const fs::path plain = dir / "plain.jsonl";
    const fs::path drawn = dir / "drawn.jsonl";
    const ToolRun a = sim({"2-6", "--seed", "3", "--trace", plain.string(), "--max-seconds", "120"});
    const ToolRun b = sim({"2-6", "--seed", "3", "--trace", drawn.string(), "--max-seconds", "120", "--screenshot",
                           "0:" + (dir / "a.png").string(), "--screenshot", "20:" + (dir / "b.png").string(),
                           "--screenshot", "75:" + (dir / "c.png").string()});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const std::string trace = readFile(plain);
    // Makes sure that units appeared in the battle; equal traces of an empty board would show
    // little.
    EXPECT_NE(trace.find("\"spawn\""), std::string::npos);
    EXPECT_EQ(readFile(drawn), trace);
    json left = resultOf(a);
    json right = resultOf(b);
    left.erase("wallMs");
    right.erase("wallMs");
    EXPECT_EQ(left, right);
    // file_size throws if the picture was never written, which fails the test as well. The lower
    // limit rules out a file with next to no content.
    EXPECT_GT(fs::file_size(dir / "c.png"), 10000u);
}

// Replays each trace and rebuilds the battle's totals from its events, then compares them with the
// totals the tool printed.
TEST_F(SimCommandTest, StagesRunToTheirEndAndTheTraceAddsUp)
{
    // Without a player the base takes the hits, so the damage and defeat events get their share.
    const std::vector<std::pair<std::string, std::string>> battles = {{"1-1", "basic"}, {"2-6", "basic"}, {"2-6", "none"}};
    for (const auto& [stage, bot] : battles) {
        SCOPED_TRACE(stage + " " + bot);
        const fs::path tracePath = dir / (stage + bot + ".jsonl");
        const ToolRun run = sim({stage, "--bot", bot, "--trace", tracePath.string()});
        // The tool fails a battle that leaves engine objects alive; sanitizer builds abort on a fault.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("live refs"), std::string::npos) << run.err;
        const json result = resultOf(run);
        // No --max-seconds is given here, so the battle has to reach its end by itself within this
        // much battle time.
        EXPECT_LT(result["battleSeconds"].get<double>(), 1800.0);
        const std::vector<json> trace = events(tracePath);
        ASSERT_FALSE(trace.empty());

        // Ids seen so far: spawned holds the units that entered and ended those that were killed
        // or escaped. The counters below are summed up from events and checked against the result
        // after the loop.
        std::set<int> spawned;
        std::set<int> ended;
        int kills = 0;
        int killGold = 0;
        int builds = 0;
        int skills = 0;
        int props = 0;
        int lastTick = 0;
        int lastWave = 0;
        int hp = result["maxHp"];
        for (const json& event : trace) {
            const int t = event["t"];
            // Several events may share a tick, so the time may stand still but not go back.
            EXPECT_GE(t, lastTick) << event;
            lastTick = t;
            const std::string ev = event["ev"];
            if (ev == "wave") {
                // Waves are numbered from 1 without gaps, and lastWave starts at 0 to match.
                EXPECT_EQ(event["n"], lastWave + 1) << event;
                lastWave = event["n"];
            } else if (ev == "spawn") {
                // insert reports false for an id already in the set, so this fails if an id is
                // used twice in a battle.
                EXPECT_TRUE(spawned.insert(event["id"].get<int>()).second) << event;
                EXPECT_GE(event["cell"].get<int>(), -1);
                EXPECT_LT(event["cell"].get<int>(), 96);
            } else if (ev == "kill" || ev == "escape") {
                // A unit must have spawned before it ends, and it ends once, by a kill or an
                // escape but not both. Units with no end event are accepted, as a lost battle can
                // leave some on the board.
                EXPECT_EQ(spawned.count(event["id"].get<int>()), 1u) << event;
                EXPECT_TRUE(ended.insert(event["id"].get<int>()).second) << event;
                if (ev == "kill") {
                    ++kills;
                    killGold += event["gold"].get<int>();
                }
            } else if (ev == "baseHurt") {
                const int damage = event["dmg"];
                EXPECT_GT(damage, 0);
                // A repair (the prop, or a repair crate shot open) fills the wall between two hits.
                if (event["hp"].get<int>() > std::max(hp - damage, 0))
                    hp = result["maxHp"];
                // Follows the wall hit by hit and stops at 0. Say 300 of 1000 points are left and
                // a hit of 50 reports 950: that is more than the expected 250, so the wall was
                // refilled to 1000 first and 1000 - 50 gives 950. A hit of 50 on 30 points gives
                // 0, not -20.
                hp = std::max(hp - damage, 0);
                EXPECT_EQ(event["hp"], hp) << event;
            } else if (ev == "build") {
                EXPECT_GE(event["fort"].get<int>(), 1);
                ++builds;
            } else if (ev == "skill") {
                EXPECT_GE(event["id"].get<int>(), 1);
                EXPECT_LE(event["id"].get<int>(), 3);
                ++skills;
            } else if (ev == "prop") {
                EXPECT_GE(event["id"].get<int>(), 1);
                EXPECT_LE(event["id"].get<int>(), 4);
                ++props;
            } else {
                // The event names are a closed list, so a new kind of event fails here until the
                // test handles it.
                EXPECT_EQ(ev, "end");
            }
        }
        // The end event must be the last line, with nothing traced after it, and agree with the
        // printed result.
        const json& end = trace.back();
        EXPECT_EQ(end["ev"], "end");
        EXPECT_EQ(end["won"], result["won"]);
        EXPECT_EQ(end["stars"], result["stars"]);
        EXPECT_EQ(result["waves"], lastWave);
        EXPECT_EQ(result["hp"], hp);
        EXPECT_EQ(result["kills"], kills);
        EXPECT_EQ(result["skills"], skills);
        EXPECT_EQ(result["props"], props);
        // A new player may stand five forts on the board.
        EXPECT_EQ(builds >= 1, bot == "basic");
        EXPECT_LE(builds, 5);
        // On top of the kills, a first win pays a bonus.
        EXPECT_GE(result["goldEarned"].get<int>(), killGold);
    }
}

TEST_F(SimCommandTest, AReachedCupNoticeIsTappedAwayAndTheBattleGoesOn)
{
    // A new player's 1-2 reaches a cup mid-battle; its notice pauses the board until someone taps it.
    const ToolRun run = sim({"1-2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json result = resultOf(run);
    EXPECT_TRUE(result["won"].get<bool>());
    EXPECT_LT(result["battleSeconds"].get<double>(), 1800.0);
}

// Checks what a battle cut off by --max-seconds reports, and that the cut falls on a whole step.
TEST_F(SimCommandTest, TheBattleClockStopsAtTheTimeLimit)
{
    const fs::path tracePath = dir / "cut.jsonl";
    const ToolRun run = sim({"2-6", "--max-seconds", "12.05", "--trace", tracePath.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json result = resultOf(run);
    // Whole 0.1 s steps: the last one reaches past the limit.
    EXPECT_DOUBLE_EQ(result["battleSeconds"].get<double>(), 12.1);
    // A battle that is cut off counts as not won and earns no stars.
    EXPECT_EQ(result["won"], false);
    EXPECT_EQ(result["stars"], 0);
    const std::vector<json> trace = events(tracePath);
    ASSERT_FALSE(trace.empty());
    // The end event is written for a battle that finishes, so its absence marks a trace that was
    // cut.
    EXPECT_NE(trace.back()["ev"], "end");
    // The countdown is over before the clock's first tick; the last tick is the 121st.
    EXPECT_EQ(trace.front(), json::parse(R"({"t":0,"ev":"wave","n":1})"));
    EXPECT_LE(trace.back()["t"].get<int>(), 121);
}

// The battle keeps the stage's name, but its teams come from the given file.
TEST_F(SimCommandTest, AGivenMapReplacesTheStagesOwn)
{
    // Both teams belong to wave 0, with delays 0 and 20, so the result must report a single wave.
    const fs::path map = writeMap("one-wave.dat", {{0, 0, 2, 1}, {0, 20, 1, 2}});
    const fs::path tracePath = dir / "trace.jsonl";
    const ToolRun run = sim({"2-6", "--map", map.string(), "--trace", tracePath.string(), "--bot", "none"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json result = resultOf(run);
    EXPECT_EQ(result["stage"], "2-6");
    EXPECT_EQ(result["waves"], 1);
    for (const json& event : events(tracePath))
        EXPECT_NE(event["ev"], "build") << "the none bot builds nothing";
}

// Checks that a battle does not count as won while soldiers are still to be landed, both with a
// transport alone and with one that comes after a walker.
TEST_F(SimCommandTest, AWaveIsNotOverWhileCargoIsInTheAir)
{
    // Transport 16 carries four soldiers and is not in the wave's list itself, nor is its cargo until landed.
    const std::vector<std::pair<std::string, std::vector<std::vector<int>>>> maps = {
        {"only a transport", {{0, 0, 1, 16}}},
        {"walkers, then a late transport", {{0, 0, 2, 1}, {0, 60, 1, 16}}},
    };
    for (const auto& [what, teams] : maps) {
        SCOPED_TRACE(what);
        const fs::path map = writeMap("cargo.dat", teams);
        const fs::path tracePath = dir / "cargo.jsonl";
        const ToolRun run = sim({"2-6", "--map", map.string(), "--trace", tracePath.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json result = resultOf(run);
        const std::vector<json> trace = events(tracePath);
        ASSERT_FALSE(trace.empty());
        int spawns = 0;
        for (const json& event : trace)
            spawns += event["ev"] == "spawn" ? 1 : 0;
        // Four is the transport's cargo and so the least for either map; the second map also has a
        // walker.
        EXPECT_GE(spawns, 4) << "every soldier landed before the battle ended";
        EXPECT_EQ(trace.back()["ev"], "end");
        EXPECT_EQ(result["counted"], spawns);
        EXPECT_EQ(result["won"], true);
        // A win alone would also allow escapes. Equal numbers mean that all the counted units were
        // killed.
        EXPECT_EQ(result["kills"], result["counted"]) << "won only once the cargo was dealt with";
    }
}

// Checks that a unit which has left the board is not hit afterwards and so counted twice, as an
// escape and as a kill.
TEST_F(SimCommandTest, AnEscapedPasserIsNoLongerATarget)
{
    // Four scouts cross from the left; the missile gun (level 5) picks targets from the whole list.
    const fs::path map = writeMap("passers.dat", {{0, 0, 1, 15, 0, 0, 15, 0, 0, 15, 0, 0, 15}});
    const fs::path profile = dir / "user.xml";
    // The fourth entry of guns gives gun 4 its level 5, and gunsEq puts that gun in the first
    // place. The unnamed stream closes at the end of this statement, so the file is complete
    // before the tool starts.
    std::ofstream(profile) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\"><dict>"
                              "<key>guns</key><array><integer>1</integer><integer>0</integer><integer>0</integer>"
                              "<integer>5</integer><integer>0</integer><integer>0</integer></array>"
                              "<key>gunsEq</key><array><integer>4</integer><integer>0</integer><integer>0</integer></array>"
                              "</dict></plist>\n";
    const fs::path tracePath = dir / "passers.jsonl";
    const ToolRun run = sim({"2-6", "--map", map.string(), "--profile", profile.string(), "--bot", "none", "--trace",
                             tracePath.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json result = resultOf(run);
    std::set<int> escaped;
    int kills = 0;
    for (const json& event : events(tracePath)) {
        if (event["ev"] == "escape")
            escaped.insert(event["id"].get<int>());
        if (event["ev"] == "kill") {
            ++kills;
            // The set is filled in trace order, so at this point it holds just the units that
            // escaped before this kill.
            EXPECT_EQ(escaped.count(event["id"].get<int>()), 0u) << "a kill after its escape: " << event;
        }
    }
    // Without an escape the check in the loop could not fail, so the map has to let at least one
    // scout through.
    EXPECT_FALSE(escaped.empty()) << "the map is meant to let a scout through";
    EXPECT_EQ(result["kills"], kills);
    // Each counted unit ended in exactly one way: if one of the four scouts escapes, there must be
    // three kills.
    EXPECT_EQ(kills + static_cast<int>(escaped.size()), result["counted"].get<int>());
}

// The second screenshot is asked for far beyond what a 10-second run reaches, and its file must be
// written all the same.
TEST_F(SimCommandTest, ScreenshotsAreBoardPicturesAtTheDesignSize)
{
    const fs::path early = dir / "early.png";
    const fs::path late = dir / "late.png";
    const ToolRun run = sim({"1-1", "--screenshot", "5:" + early.string(), "--screenshot", "100000:" + late.string(),
                         "--max-seconds", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const fs::path& png : {early, late}) {
        SCOPED_TRACE(png.string());
        const std::string bytes = readFile(png);
        // Guarantees that the two four-byte reads below, at offsets 16 and 20, stay inside the
        // data.
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // PNG stores numbers with the highest byte first. The signature (8 bytes), the chunk
        // length (4) and the chunk type (4) put the width at offset 16 and the height at 20. A
        // width of 640 is 00 00 02 80 in hex; without the unsigned char cast, 80 could turn
        // negative and set all the bits above it.
        auto word = [&bytes](std::size_t at) {
            return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
        };
        EXPECT_EQ(word(16), 640u);
        EXPECT_EQ(word(20), 1136u);
    }
}

// Takes the expected number of battles from the package's map files, so adding or removing a stage
// needs no change here.
TEST_F(SimCommandTest, AllRunsEveryShippedStageAndSumsUp)
{
    const ToolRun run = sim({"--all", "--max-seconds", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> out = lines(run.out);
    std::size_t shipped = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(IRONHOLD_PACKAGE_DIR) / "data"))
        shipped += entry.path().filename().string().rfind("map_", 0) == 0 ? 1 : 0;
    // One line per stage and one for the summary. It also guarantees that back() below has a line
    // to return.
    ASSERT_EQ(out.size(), shipped + 1);
    const json summary = json::parse(out.back());
    EXPECT_EQ(summary["stages"], shipped);
    for (const char* key : {"won", "stars", "battleSeconds", "wallMs"})
        EXPECT_TRUE(summary.contains(key)) << key;
    // The whole run's wall time holds every battle's own and what lies between them.
    EXPECT_GE(summary["totalWallMs"].get<double>(), summary["wallMs"].get<double>());
    // A set drops repeats, so reaching the full count proves that no stage was run twice in place
    // of another. The loop leaves out the last line, which is the summary and has no stage.
    std::set<std::string> stages;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        stages.insert(json::parse(out[i])["stage"].get<std::string>());
    EXPECT_EQ(stages.size(), shipped);
    EXPECT_EQ(stages.count("1-1"), 1u);
}

TEST_F(SimCommandTest, AGivenProfileSetsTheWallAndIsLeftUntouched)
{
    // Wall level 3 (the fourth ability) holds 2200 hit points.
    const fs::path profile = dir / "user.xml";
    std::ofstream(profile) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\"><dict>"
                              "<key>gold</key><integer>5000</integer>"
                              "<key>abilitys</key><array><integer>1</integer><integer>1</integer>"
                              "<integer>1</integer><integer>3</integer><integer>1</integer></array>"
                              "</dict></plist>\n";
    // Read before the run and compared byte for byte afterwards: the tool may use the profile but
    // must not save the battle's gold or progress into it.
    const std::string before = readFile(profile);
    const ToolRun run = sim({"1-1", "--profile", profile.string(), "--max-seconds", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(resultOf(run)["maxHp"], 2200);
    EXPECT_EQ(readFile(profile), before);
}

// Each case has one thing wrong. The tool must exit with 2, name the problem on stderr and print
// nothing on stdout, so a reader of the results never meets a partial line.
TEST_F(SimCommandTest, BadInputExitsWithTwoAndSaysWhy)
{
    const fs::path shortMap = dir / "short.dat";
    // Four bytes, while a map from writeMap has at least 81 words, or 324 bytes.
    std::ofstream(shortMap) << "tiny";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"9-9"}, "unknown stage 9-9"},
        {{"1-1", "--bot", "clever"}, "--bot wants none or basic"},
        {{"1-1", "--seed", "many"}, "--seed"},
        {{"1-1", "--frobnicate"}, "unknown option --frobnicate"},
        {{"1-1", "--profile", (dir / "nobody.xml").string()}, "cannot read the profile"},
        {{"1-1", "--map", shortMap.string()}, "too short"},
        {{"1-1", "--trace", (dir / "no" / "such" / "folder.jsonl").string()}, "cannot write the trace file"},
        // A campaign decides its stages, profile and maps itself.
        {{"--campaign", "1-1"}, "--campaign takes no stage"},
        {{"--campaign", "--profile", "user.xml"}, "--profile is not for it"},
        {{"--campaign", "--all"}, "--all is not for it"},
        {{"--campaign", "--tries", "0"}, "--tries wants a whole number from 1"},
        {{"--campaign", "--tries", "many"}, "--tries wants a whole number from 1"},
        {{"--campaign", "--until", "11-1"}, "unknown stage 11-1"},
        {{"1-1", "--tries", "2"}, "--tries is for --campaign"},
        {{"--all", "--until", "2-1"}, "--until is for --campaign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = sim(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    const ToolRun noPackage = sim({"1-1", "--package", (dir / "nothing").string()}, false);
    EXPECT_EQ(noPackage.exitCode, 2);
    EXPECT_NE(noPackage.err.find("no game package"), std::string::npos) << noPackage.err;
    // An existing data folder is enough to get past the "no game package" error, so this run
    // reaches the next one, the missing map file of the stage.
    fs::create_directories(dir / "mapless" / "data");
    const ToolRun noMap = sim({"3-1", "--package", (dir / "mapless").string()}, false);
    EXPECT_EQ(noMap.exitCode, 2);
    EXPECT_NE(noMap.err.find("unknown stage 3-1: the package has no data/map_31.dat"), std::string::npos) << noMap.err;
}

/// The battle lines of a campaign run and its summary, the last line.
struct CampaignOutput {
    std::vector<json> battles;
    json summary;
};

// Parses every line and puts the last one into summary, the others into battles. emplace_back()
// runs only when its branch is chosen, so the summary adds no empty battle. With no output at all,
// battles stays empty and summary is null.
CampaignOutput campaignOf(const ToolRun& run)
{
    CampaignOutput output;
    const std::vector<std::string> out = lines(run.out);
    for (std::size_t i = 0; i < out.size(); ++i)
        (i + 1 == out.size() ? output.summary : output.battles.emplace_back()) = json::parse(out[i]);
    return output;
}

// Fixes the campaign's output format and checks that its purchases and its summary agree with the
// battles printed before.
TEST_F(SimCommandTest, ACampaignPrintsEveryBattleThenItsSummary)
{
    const ToolRun run = sim({"--campaign", "--until", "1-2", "--seed", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const CampaignOutput output = campaignOf(run);
    // Two stages need at least two battles; a lost try adds another.
    ASSERT_GE(output.battles.size(), 2u);
    // The 14 keys of a single battle, then the five that a campaign adds.
    const std::vector<std::string> battleKeys = {"stage", "seed",  "won",           "stars",  "hp",
                                                 "maxHp", "kills", "counted",       "goldEarned",
                                                 "waves", "battleSeconds", "wallMs", "skills", "props",
                                                 "try", "goldAfter", "starsTotal", "awards", "bought"};
    const std::string firstLine = lines(run.out).front();
    std::size_t at = 0;
    for (const std::string& key : battleKeys) {
        SCOPED_TRACE(key);
        const std::size_t found = firstLine.find("\"" + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << firstLine;
        at = found;
    }
    EXPECT_EQ(output.battles.front().size(), battleKeys.size());
    EXPECT_EQ(output.battles.front()["stage"], "1-1");
    EXPECT_EQ(output.battles.front()["seed"], 4);
    EXPECT_EQ(output.battles.back()["stage"], "1-2");
    for (const json& battle : output.battles) {
        SCOPED_TRACE(battle.dump());
        ASSERT_TRUE(battle["bought"].is_array());
        // The purchases are paid from the battle's gold and the awards claimed after it.
        int spent = 0;
        for (const json& purchase : battle["bought"]) {
            EXPECT_TRUE(purchase["what"] == "gun" || purchase["what"] == "fortLimit" || purchase["what"] == "wall");
            // The level is the one reached by the purchase, so it is at least 2.
            EXPECT_GT(purchase["level"].get<int>(), 1);
            spent += purchase["price"].get<int>();
        }
        // goldAfter is the gold before the awards and the shopping. With 800 gold and 500 in
        // awards, for example, up to 1300 can be spent, so a gun at 900 passes.
        EXPECT_LE(spent, battle["goldAfter"].get<int>() + battle["awards"].get<int>());
    }
    // The two first wins and their awards pay for the second level of the gun the bot fires.
    const json& afterTwoWins = output.battles.back()["bought"];
    ASSERT_FALSE(afterTwoWins.empty()) << output.battles.back().dump();
    EXPECT_EQ(afterTwoWins.front()["what"], "gun");
    EXPECT_EQ(afterTwoWins.front()["level"], 2);
    EXPECT_TRUE(afterTwoWins.front().contains("id"));

    const std::string summaryLine = lines(run.out).back();
    at = 0;
    for (const char* key : {"stages", "won", "threeStars", "triesMax", "wallMs"}) {
        SCOPED_TRACE(key);
        const std::size_t found = summaryLine.find(std::string("\"") + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << summaryLine;
        at = found;
    }
    EXPECT_EQ(output.summary.size(), 5u);
    // Counts stages, not battles, so retries do not raise it.
    EXPECT_EQ(output.summary["stages"], 2);
    int won = 0;
    int threeStars = 0;
    int triesMax = 0;
    // Works out the summary again from the battle lines. Lost battles are skipped, so triesMax is
    // the highest try that won a stage.
    for (const json& battle : output.battles)
        if (battle["won"].get<bool>()) {
            ++won;
            // Three stars count only when won at the first try; three stars on a second try add
            // nothing.
            threeStars += battle["try"] == 1 && battle["stars"] == 3 ? 1 : 0;
            triesMax = std::max(triesMax, battle["try"].get<int>());
        }
    EXPECT_EQ(output.summary["won"], won);
    EXPECT_EQ(output.summary["threeStars"], threeStars);
    EXPECT_EQ(output.summary["triesMax"], triesMax);
    EXPECT_GT(output.summary["wallMs"].get<double>(), 0.0);
}

// With two tries allowed and nobody playing, 1-1 is fought once and 1-2 twice, which gives the
// three battles expected below.
TEST_F(SimCommandTest, ACampaignCarriesTheProfileAndRetriesALostStage)
{
    // Nobody at the controls: the gun fires straight ahead, no fort is built, no gold is spent in battle.
    const ToolRun run = sim({"--campaign", "--until", "1-2", "--bot", "none", "--tries", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const CampaignOutput output = campaignOf(run);
    ASSERT_EQ(output.battles.size(), 3u) << run.out;
    const json& first = output.battles[0];
    EXPECT_EQ(first["stage"], "1-1");
    EXPECT_EQ(first["try"], 1);
    // A new player's 100 gold, plus what the battle paid.
    EXPECT_EQ(first["goldAfter"], 100 + first["goldEarned"].get<int>());
    EXPECT_EQ(first["starsTotal"], first["stars"]);
    // The index doubles as the try number of 1-2: battles[1] is its first try and battles[2] its
    // second.
    for (std::size_t i = 1; i < output.battles.size(); ++i) {
        const json& battle = output.battles[i];
        const json& before = output.battles[i - 1];
        SCOPED_TRACE(battle.dump());
        EXPECT_EQ(battle["stage"], "1-2");
        EXPECT_FALSE(battle["won"].get<bool>()) << "the unaimed gun alone does not hold 1-2";
        EXPECT_EQ(battle["try"], static_cast<int>(i));
        // No --seed is given, so the seeds start at 1: the first try of 1-2 uses 1 and the second
        // uses 2.
        EXPECT_EQ(battle["seed"], static_cast<int>(i)) << "battle n of a stage is fought with the seed + n - 1";
        // The stars of 1-1 stay, and the gold of the battle before is still there, less what was bought.
        EXPECT_EQ(battle["starsTotal"], first["stars"]);
        // The gold brought into this battle. With 500 afterwards and 120 earned it was 380, which
        // may not exceed what the battle before left.
        const int carried = battle["goldAfter"].get<int>() - battle["goldEarned"].get<int>();
        EXPECT_LE(carried, before["goldAfter"].get<int>());
        EXPECT_GE(carried, 0);
    }
    // A stage that was fought but never won still counts in stages, though not in won.
    EXPECT_EQ(output.summary["stages"], 2);
    EXPECT_EQ(output.summary["won"], first["won"].get<bool>() ? 1 : 0);
}

} // namespace
