/*
 * Runs the built game as a child process for 12 frames without a window, then parses the profile
 * it wrote into a new temporary directory.
 */
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The real program, the real package: the launch must leave a profile in the data directory.
TEST(HeadlessLaunch, LeavesAProfileInTheDataDirectory)
{
    // mkdtemp replaces the six X characters in place, so pattern names the real directory
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "ironhold-launch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // This folder is not created here; the launched program has to make it.
    const fs::path dataDir = fs::path(pattern) / "data";
    const std::string command = std::string("'") + IRONHOLD_BINARY_DIR + "/bin/ironhold' --headless --frames 12 --data-dir '" +
                                dataDir.string() + "' >/dev/null 2>&1";
    // std::system waits for the program to end, so user.xml can be read straight away.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(fs::exists(dataDir / "user.xml"));

    engine::FileUtils files;
    const engine::ValueMap profile = files.getValueMapFromFile((dataDir / "user.xml").string());
    EXPECT_EQ(profile.size(), 15u);
    EXPECT_EQ(engine::valueAt(profile, "gold").asInt(), 100);
    fs::remove_all(pattern);
}

} // namespace
