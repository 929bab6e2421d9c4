// The game at the edges of what it may be given: a package with a sheet's picture missing or damaged,
// a profile with every number at its type's limits, a writable folder it cannot write.
#include "../ToolRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// A sheet every battle draws from: the enemies.
constexpr const char* kSheetPicture = "res/enemys1.png";

/// The profile with every integer replaced by `value`.
std::string everyNumberAs(const std::string& profile, const std::string& value)
{
    const std::string open = "<integer>";
    const std::string close = "</integer>";
    std::string out;
    std::size_t at = 0;
    for (std::size_t start; (start = profile.find(open, at)) != std::string::npos;) {
        const std::size_t end = profile.find(close, start);
        if (end == std::string::npos)
            break;
        out += profile.substr(at, start - at) + open + value;
        at = end;
    }
    return out + profile.substr(at);
}

class EdgeInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ironhold-edge-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        // A test may have left a folder read-only.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    /// A headless battle of 1-1 with the basic bot, its trace in `root`.
    ToolRun battle(const std::string& options, const std::string& prefix = "")
    {
        return runProgram(prefix + gamePath().string(), root,
                          "--headless --stage 1-1 --bot basic --trace '" + (root / "trace.jsonl").string() + "' " + options);
    }

    bool battleEnded() const { return readAll(root / "trace.jsonl").find("\"ev\":\"end\"") != std::string::npos; }

    std::string dataOption(const fs::path& dir) const { return "--data-dir '" + dir.string() + "'"; }

    fs::path root;
};

TEST_F(EdgeInputTest, ASheetPictureMissingOrDamagedIsReportedAndTheBattlePlaysOn)
{
    const struct {
        const char* name;
        void (*spoil)(const fs::path& picture);
    } cases[] = {
        {"missing", [](const fs::path& picture) { fs::remove(picture); }},
        {"header overwritten", [](const fs::path& picture) {
             std::string bytes = readAll(picture);
             bytes.replace(0, 16, std::string(16, 'x'));
             std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"cut short past its header", [](const fs::path& picture) { fs::resize_file(picture, 64); }},
    };
    const fs::path package = root / "package";
    fs::copy(IRONHOLD_PACKAGE_DIR, package, fs::copy_options::recursive);
    const std::string whole = readAll(package / kSheetPicture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(package / kSheetPicture, std::ios::binary | std::ios::trunc) << whole;
        c.spoil(package / kSheetPicture);
        fs::remove_all(root / "data");
        // The screenshot draws the enemies: a damaged body shows when its pixels are first needed.
        const ToolRun run = battle(dataOption(root / "data") + " --package '" + package.string() + "' --screenshot 12:'" +
                                   (root / "shot.png").string() + "'");
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(battleEnded());
        EXPECT_NE(run.out.find(std::string("  image ") + kSheetPicture), std::string::npos) << run.out;
    }
}

TEST_F(EdgeInputTest, AProfileWithEveryNumberAtItsLimitsPlays)
{
    // The game writes a profile of its own shape first; then every number in it is set to the limit.
    const fs::path data = root / "data";
    ASSERT_EQ(runProgram(gamePath(), root, "--headless --frames 1 " + dataOption(data)).code, 0);
    const std::string fresh = readAll(data / "user.xml");
    ASSERT_NE(fresh.find("<integer>"), std::string::npos);
    for (const std::string& limit : {std::to_string(INT_MAX), std::to_string(INT_MIN), std::to_string(LLONG_MAX),
                                    std::to_string(LLONG_MIN), std::string("0")}) {
        SCOPED_TRACE(limit);
        const std::string atLimit = everyNumberAs(fresh, limit);
        std::ofstream(data / "user.xml", std::ios::trunc) << atLimit;
        // The menus (the start screen, then the main menu with its counters) and a battle.
        const ToolRun menus = runProgram(gamePath(), root, "--headless --frames 900 " + dataOption(data));
        EXPECT_EQ(menus.code, 0) << menus.err;
        std::ofstream(data / "user.xml", std::ios::trunc) << atLimit;
        const ToolRun run = battle(dataOption(data));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(battleEnded());
        EXPECT_NE(run.out.find("missing assets: none"), std::string::npos) << run.out;
    }
}

TEST_F(EdgeInputTest, AWritableFolderThatCannotBeWrittenLeavesTheProfileAndPlays)
{
    const fs::path data = root / "data";
    ASSERT_EQ(runProgram(gamePath(), root, "--headless --frames 1 " + dataOption(data)).code, 0);
    const std::string before = readAll(data / "user.xml");
    // The super-user writes anywhere: the game runs as nobody then.
    std::string prefix;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "running as root without setpriv (Debian's util-linux)";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(root, fs::perms::all);
    }
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data / "user.xml", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::ofstream(root / "trace.jsonl").flush();
    fs::permissions(root / "trace.jsonl", fs::perms::all);

    const ToolRun run = battle(dataOption(data) + " --package '" + IRONHOLD_PACKAGE_DIR + "'", prefix);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(battleEnded());
    EXPECT_NE((run.out + run.err).find("cannot write \"" + (data / "user.xml").string()), std::string::npos) << run.err;
    EXPECT_EQ(readAll(data / "user.xml"), before);
}

} // namespace
