/*
 * Checks how the profile is kept in user.xml: what a save puts on disk, what a load makes of it,
 * and what remains in the folder after success or failure. The profile is loaded on the first
 * UserData::getInstance() after a process reset, so a test that needs a certain file or folder
 * arranges it before that call. Two tests pass the file through Python's plistlib, an independent
 * reader and writer of the format, and need python3 on the PATH. Others spoil the file or its
 * folder and judge by the log, the defaults and the directory listing.
 */
#include "ProfileFixture.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iterator>

namespace profile_test {
namespace {

using ProfileFileTest = ProfileTest;

std::string readFile(const fs::path& path)
{
    // Binary mode keeps the bytes as stored, which the before-and-after comparisons rely on; a
    // file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs a Python snippet and returns what it printed; the snippet gets the profile path as argv[1].
std::string runPython(const std::string& script, const fs::path& profile)
{
    const fs::path scriptFile = profile.parent_path() / "check.py";
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before Python opens it.
    std::ofstream(scriptFile) << script;
    std::string command = "python3 '" + scriptFile.string() + "' '" + profile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    int status = ::pclose(pipe);
    // pclose gives a wait status, which is 0 only for a normal exit with code 0. The prefix makes
    // the caller's comparison or JSON parse fail with the script's output in the message.
    return status == 0 ? out : "python failed: " + out;
}

TEST_F(ProfileFileTest, ReadsAProfileWrittenByPythonsPlistlib)
{
    const std::string script = R"(import plistlib, sys
profile = {
    "gold": 4321, "userPackage": 2, "buyStars": 3, "luckyId": 4,
    "mapStar": [[3, 2], [1, 0, 0, 0, 0, 0]] + [[0] * 8 for _ in range(8)],
    "props": [1, 2, 3, 4], "kills": list(range(21)), "cups": [-1] * 50 + [1],
    "guns": [5, 1, 0, 0, 0, 0], "forts": [3, 1, 0, 0, 0, 0, 0, 2], "abilitys": [2, 3, 4, 5, 10],
    "gunsEq": [2, 1, 0], "fortsEq": [8, 1, 2],
}
with open(sys.argv[1], "wb") as f:
    plistlib.dump(profile, f, fmt=plistlib.FMT_XML)
print("ok")
)";
    // Must run before getInstance() below, which loads whatever file it finds at that moment.
    ASSERT_EQ(runPython(script, userFile()), "ok\n");
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getGold(), 4321);
    EXPECT_EQ(user->getUserPackage(), 2);
    EXPECT_EQ(user->getBuyStars(), 3);
    EXPECT_EQ(user->getLucky(), 4);
    EXPECT_EQ(user->getMapStar(1), (std::vector<int>{3, 2}));
    // Three bought stars, 3 + 2 from scene 1 and 1 from scene 2 make 9.
    EXPECT_EQ(user->getStars(), 3 + 3 + 2 + 1);
    // Both stages of scene 1 have stars, so scene 2 is next; in it stage 1 has a star and stage 2
    // is the first without one.
    EXPECT_EQ(user->getNextSceneId(), 2);
    EXPECT_EQ(user->getNextMapId(2), 2);
    EXPECT_EQ(user->getPropsCnt(4), 4);
    EXPECT_EQ(user->getKillById(21), 20);
    EXPECT_EQ(user->getCups()[50], 1);
    EXPECT_EQ(user->getGunLevel(1), 5);
    EXPECT_EQ(user->getForts()[7], 2);
    EXPECT_EQ(user->getAbilitysById(5), 10);
    EXPECT_EQ(user->getGunsEquips(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(user->getFortsEquips(), (std::vector<int>{8, 1, 2}));
}

TEST_F(ProfileFileTest, WritesAPlistThatPythonsPlistlibReadsWithEveryKey)
{
    UserData* user = UserData::getInstance();
    user->addGold(23);
    user->setMapStar(1, 1, 2);
    user->addKill(3, 9);
    user->addProps(2, 1);
    // Fort 1 sits in slot 1 by default and stays there, so the saved slots hold it twice: 1, 1, 0.
    user->equipForts(2, 1);
    ASSERT_TRUE(user->saveData());

    const std::string script = R"(import json, plistlib, sys
with open(sys.argv[1], "rb") as f:
    print(json.dumps(plistlib.load(f, fmt=plistlib.FMT_XML), sort_keys=True))
)";
    const std::string out = runPython(script, userFile());
    // With exceptions turned off, bad JSON yields a discarded value, so the assertion can print
    // what Python said.
    nlohmann::json read = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(read.is_discarded()) << out;
    // The whole object is compared, so an extra key fails just like a missing one. Gold is the
    // default 100 plus 23.
    const nlohmann::json expected = {
        {"gold", 123},
        {"userPackage", 0},
        {"buyStars", 0},
        {"luckyId", 0},
        {"music", 1},
        {"sound", 1},
        {"mapStar", {{2, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                     {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                     {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}},
        {"props", {0, 1, 0, 0}},
        {"kills", {0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cups", std::vector<int>(51, -1)},
        {"guns", {1, 0, 0, 0, 0, 0}},
        {"forts", fortList({1})},
        {"abilitys", {1, 1, 1, 1, 1}},
        {"gunsEq", {1, 0, 0}},
        {"fortsEq", {1, 1, 0}},
    };
    EXPECT_EQ(read, expected);
}

TEST_F(ProfileFileTest, SavingReplacesTheFileWholeAndLeavesNothingBeside)
{
    UserData* user = UserData::getInstance();
    const std::string before = readFile(userFile());
    // A second name for the old file: were the save to write into it in place, this would change too.
    fs::create_hard_link(userFile(), root / "old-user.xml");
    user->addGold(5);
    ASSERT_TRUE(user->saveData());

    // The old bytes survive under the second name only if the save put a new file in the old one's
    // place.
    EXPECT_EQ(readFile(root / "old-user.xml"), before);
    EXPECT_NE(readFile(userFile()), before);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "data"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"user.xml"});
}

TEST_F(ProfileFileTest, ASaveThatCannotWriteSaysSo)
{
    UserData* user = UserData::getInstance();
    // A plain file where the directory should be: nothing can be written below it.
    std::ofstream(root / "blocker") << "x";
    // Switched after the profile was loaded, so only the save meets the unusable folder.
    engine::FileUtils::getInstance()->setWritablePath((root / "blocker" / "data").string());
    engine::LogCapture log;
    EXPECT_FALSE(user->saveData());
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(ProfileFileTest, AnUnwritableDirectoryLeavesTheDefaultsInPlay)
{
    std::ofstream(root / "blocker") << "x";
    engine::FileUtils::getInstance()->setWritablePath((root / "blocker" / "data").string());
    engine::LogCapture log;
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getGold(), 100);
    EXPECT_EQ(user->getGunsEquips(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(log.contains("none can be written"));
    EXPECT_FALSE(log.contains("damaged"));
}

TEST_F(ProfileFileTest, ADamagedFileIsMovedAsideBeforeTheDefaultsAreWritten)
{
    // In turn: no XML, an empty file, a well-formed plist whose root is an array instead of a
    // dictionary, and a file cut off inside a tag. The last already names 77 gold, yet 100 is
    // expected: a partly readable file counts as damaged as a whole.
    const char* damaged[] = {
        "not a plist at all",
        "",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>gold</key><integer>77</int",
    };
    // Files set aside in earlier rounds stay in the folder, so the expected number goes up with
    // each case.
    int n = 0;
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        ++n;
        // Drops the profile loaded in the round before; otherwise getInstance() would hand it back
        // without reading the new content.
        restartProcess();
        std::ofstream(userFile(), std::ios::binary | std::ios::trunc) << content;
        engine::LogCapture log;
        UserData* user = UserData::getInstance();

        const fs::path aside = root / "data" / ("user.xml.damaged-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), content) << "kept byte for byte";
        EXPECT_TRUE(log.contains("user.xml.damaged-" + std::to_string(n))) << "the log says where it went";
        EXPECT_EQ(user->getGold(), 100);
        const engine::ValueMap written = engine::FileUtils::getInstance()->getValueMapFromFile(userFile().string());
        EXPECT_EQ(engine::valueAt(written, "gold").asInt(), 100);
        EXPECT_EQ(written.size(), 15u);
    }
}

TEST_F(ProfileFileTest, AReadableFileIsNeverMovedAside)
{
    storeProfile({{"gold", 42}});
    engine::LogCapture log;
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getGold(), 42);
    EXPECT_FALSE(fs::exists(root / "data" / "user.xml.damaged-1"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProfileFileTest, WithoutAWritableFolderNoFileIsReadOrWrittenInTheCurrentFolder)
{
    // A run that never set its folder, started in a checkout holding a stray profile.
    const fs::path current = root / "checkout";
    fs::create_directories(current);
    writePlistFile(current / "user.xml", {{"gold", 42}});
    const std::string stray = readFile(current / "user.xml");
    const fs::path before = fs::current_path();
    fs::current_path(current);
    // Used instead of restartProcess(), which would set the writable folder that this test needs
    // to be unset.
    resetGameProcess();
    engine::FileUtils::getInstance()->setPackageRoot((root / "package").string());
    engine::LogCapture log;

    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getGold(), 100) << "the defaults, not the current folder's file";
    user->addGold(5);
    EXPECT_FALSE(user->saveData());
    resetGameProcess();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before TearDown deletes the tree it points into.
    fs::current_path(before);

    EXPECT_TRUE(log.contains("no writable folder is set"));
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(current))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"user.xml"});
    EXPECT_EQ(readFile(current / "user.xml"), stray);
}

} // namespace
} // namespace profile_test
