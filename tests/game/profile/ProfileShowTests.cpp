/*
 * Runs the built ironhold-tool and ironhold programs through the shell and checks what they print
 * and what they leave on disk. The programs are separate processes, so the singletons of the test
 * process play no part in them; the test's folder is what both sides share. A test stores a
 * profile there, starts a program with that folder as its current one, then parses the JSON from
 * stdout and compares the files. Showing a profile must leave the disk as it was, while launching
 * the game must keep the stored values.
 */
#include "ProfileFixture.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iterator>

namespace profile_test {
namespace {

// The status is pclose's wait status, 0 for a normal exit with code 0; the -1 remains when the
// shell could not be started.
struct ToolRun {
    int status = -1;
    std::string out;
};

class ProfileShowTest : public ProfileTest {
protected:
    /// Runs `ironhold-tool profile show` in the test's folder; what it says on stderr goes to errors().
    ToolRun show(const std::vector<std::string>& extra = {}, const std::string& environment = "") const
    {
        // The environment text goes in front of the program, so a value such as "env -u HOME"
        // wraps the call; when empty it leaves just a harmless space.
        std::string command = environment + " '" + IRONHOLD_BINARY_DIR + "/bin/ironhold-tool' profile show --package '" +
                              (root / "package").string() + "'";
        for (const std::string& arg : extra)
            command += " '" + arg + "'";
        // Stderr is kept apart so that stdout holds nothing but the JSON. The file is overwritten
        // by each run, so errors() speaks of the latest one.
        return runInRoot(command + " 2>'" + (root / "stderr.txt").string() + "'");
    }

    /// The real game, headless, on the real package, started in the test's folder.
    ToolRun launchGame(const std::string& arguments, const std::string& environment = "") const
    {
        // Stderr is merged into the output here, because the caller searches it for the word
        // "damaged".
        return runInRoot(environment + " '" + IRONHOLD_BINARY_DIR + "/bin/ironhold' --headless --frames 12 --package '" +
                         IRONHOLD_PACKAGE_DIR + "' " + arguments + " 2>&1");
    }

    std::string errors() const { return readFile(root / "stderr.txt"); }

    ToolRun runInRoot(const std::string& command) const
    {
        // Relative folders in arguments or environment resolve against root through this cd; if it
        // fails, the program is not started and the status is non-zero.
        const std::string inRoot = "cd '" + root.string() + "' && " + command;
        ToolRun run;
        FILE* pipe = ::popen(inRoot.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            run.out.append(buffer, n);
        run.status = ::pclose(pipe);
        return run;
    }

    std::string dataDir() const { return (root / "data").string(); }

    static std::string readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ProfileShowTest, PrintsTheLoadedProfileAsOneJsonObject)
{
    std::vector<std::vector<int>> stars = {{3, 3}, {2, 1, 0, 0, 0, 0}};
    for (int scene = 3; scene <= 10; ++scene)
        stars.emplace_back(8, 0);
    engine::ValueVector mapStar;
    for (const auto& scene : stars)
        mapStar.push_back(list(scene));
    storeProfile({{"gold", 777}, {"buyStars", 2}, {"mapStar", mapStar}, {"props", list({1, 2, 3, 4, 5, 6})},
                  {"kills", list({4, 5})}, {"music", 0}});
    const std::string before = readFile(userFile());

    ToolRun run = show({"--data-dir", dataDir()});
    ASSERT_EQ(run.status, 0);
    nlohmann::json printed = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(printed.is_object()) << run.out;
    // The first newline is also the last character.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";

    // The 15 stored keys plus the computed stars, nextScene and nextMap.
    EXPECT_EQ(printed.size(), 18u);
    EXPECT_EQ(printed["gold"], 777);
    EXPECT_EQ(printed["userPackage"], 0);
    EXPECT_EQ(printed["buyStars"], 2);
    EXPECT_EQ(printed["luckyId"], 0);
    EXPECT_EQ(printed["mapStar"], stars);
    EXPECT_EQ(printed["props"], (std::vector<int>{1, 2, 3, 4})) << "only the first four are read";
    EXPECT_EQ(printed["kills"], (std::vector<int>{4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "in the game's shape";
    EXPECT_EQ(printed["cups"], std::vector<int>(51, -1));
    // The 11 stars counted below would reach guns 2 and 3, which unlock at 10, yet the list shows
    // them locked: printing does not apply the unlock.
    EXPECT_EQ(printed["guns"], (std::vector<int>{1, 0, 0, 0, 0, 0})) << "as stored, before any star unlock";
    EXPECT_EQ(printed["forts"], fortList({1}));
    EXPECT_EQ(printed["abilitys"], (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(printed["gunsEq"], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(printed["fortsEq"], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(printed["stars"], 3 + 3 + 2 + 1 + 2);
    EXPECT_EQ(printed["nextScene"], 2);
    EXPECT_EQ(printed["nextMap"], 3);
    EXPECT_EQ(printed["music"], 0);
    EXPECT_EQ(printed["sound"], 1) << "a switch the file does not hold is on";
    // Plain nlohmann::json sorts its keys, so the printed order can be checked only with the
    // ordered variant.
    const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : inOrder.items())
        keys.push_back(item.key());
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"stars", "nextScene", "nextMap", "music", "sound"}))
        << "the switches come last";

    EXPECT_EQ(readFile(userFile()), before) << "showing never writes an existing file";
}

TEST_F(ProfileShowTest, AMissingFileShowsTheDefaultsAndCreatesNothing)
{
    // The first folder exists but is empty, the second does not exist; neither may be filled or
    // created by showing it.
    for (const char* dir : {"data", "fresh"}) {
        SCOPED_TRACE(dir);
        ToolRun run = show({"--data-dir", (root / dir).string()});
        ASSERT_EQ(run.status, 0);
        nlohmann::json printed = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_EQ(printed["gold"], 100);
        EXPECT_EQ(printed["nextScene"], 1);
        EXPECT_EQ(printed["nextMap"], 1);
        EXPECT_NE(errors().find("no \"user.xml\" in \"" + (root / dir).string() + "\"; showing the defaults"),
                  std::string::npos)
            << errors();
    }
    EXPECT_TRUE(fs::is_empty(root / "data"));
    EXPECT_FALSE(fs::exists(root / "fresh"));
}

// A relative writable folder (named, from a relative XDG_DATA_HOME, or with no HOME at all) is the
// same folder for the game's reads and writes, launch after launch, and for the tool.
TEST_F(ProfileShowTest, ARelativeDataFolderKeepsTheProfileAcrossLaunches)
{
    struct Case {
        const char* what;
        std::string arguments;
        std::string environment;
        fs::path folder;
    };
    // The folder is given relative to root. For XDG_DATA_HOME the program adds its own "ironhold"
    // below it; with neither variable set it uses "ironhold-data" in the current folder.
    const Case cases[] = {
        {"--data-dir rel", "--data-dir rel", "", "rel"},
        {"relative XDG_DATA_HOME", "", "env XDG_DATA_HOME=xdg", "xdg/ironhold"},
        {"no HOME", "", "env -u HOME -u XDG_DATA_HOME", "ironhold-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePlistFile(root / c.folder / "user.xml", {{"gold", 777}, {"buyStars", 4}});
        // The second launch reads what the first one left behind, so a game that read and wrote in
        // different places would show up here.
        for (int launch = 1; launch <= 2; ++launch) {
            ToolRun run = launchGame(c.arguments, c.environment);
            ASSERT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.out.find("damaged"), std::string::npos) << run.out;
        }
        engine::FileUtils files;
        const engine::ValueMap stored = files.getValueMapFromFile((root / c.folder / "user.xml").string());
        EXPECT_EQ(engine::valueAt(stored, "gold").asInt(), 777);
        EXPECT_EQ(engine::valueAt(stored, "buyStars").asInt(), 4);
        for (const fs::directory_entry& entry : fs::directory_iterator(root / c.folder))
            EXPECT_EQ(entry.path().filename(), "user.xml") << "nothing set aside, nothing left over";
    }

    const std::string before = readFile(root / "rel" / "user.xml");
    ToolRun run = show({"--data-dir", "rel"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(nlohmann::json::parse(run.out, nullptr, false)["gold"], 777);
    EXPECT_EQ(readFile(root / "rel" / "user.xml"), before);
    // With XDG_DATA_HOME unset, the folder is .local/share/ironhold below HOME, and HOME=. makes
    // that relative to root.
    writePlistFile(root / ".local/share/ironhold/user.xml", {{"gold", 555}});
    run = show({}, "env -u XDG_DATA_HOME HOME=.");
    EXPECT_EQ(nlohmann::json::parse(run.out, nullptr, false)["gold"], 555) << "a relative HOME";
}

TEST_F(ProfileShowTest, AllScenesClearedPointsAtTheLastStageOfSceneTen)
{
    // Stage counts are 2, 6 and then 8 for scenes 3 to 10, with one star each: 2 + 6 + 64 = 72.
    engine::ValueVector mapStar;
    for (int scene = 1; scene <= 10; ++scene)
        mapStar.push_back(list(std::vector<int>(scene == 1 ? 2 : scene == 2 ? 6 : 8, 1)));
    storeProfile({{"mapStar", mapStar}});
    nlohmann::json printed = nlohmann::json::parse(show({"--data-dir", dataDir()}).out, nullptr, false);
    // With no scene left to play, the next scene is one past the last, while the stage stays at
    // scene ten's count.
    EXPECT_EQ(printed["nextScene"], 11);
    EXPECT_EQ(printed["nextMap"], 8);
    EXPECT_EQ(printed["stars"], 72);
}

TEST_F(ProfileShowTest, ADamagedFileIsShownButLeftAlone)
{
    // Loading in the game moves such a file aside and writes defaults; the tool must do neither,
    // though it prints the same default gold.
    std::ofstream(userFile(), std::ios::binary) << "garbage";
    ToolRun run = show({"--data-dir", dataDir()});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(nlohmann::json::parse(run.out, nullptr, false)["gold"], 100);
    EXPECT_EQ(readFile(userFile()), "garbage");
    EXPECT_FALSE(fs::exists(root / "data" / "user.xml.damaged-1"));
}

TEST_F(ProfileShowTest, BadArgumentsPrintTheUsage)
{
    // A flag without its value, then an unknown flag. The first element names its type because the
    // list's element type cannot be deduced from bare braces.
    for (std::vector<std::string> args : {std::vector<std::string>{"--data-dir"}, {"--colour", "red"}}) {
        ToolRun run = show(args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
} // namespace profile_test
