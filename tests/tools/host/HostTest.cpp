#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cctype>
#include <string>

namespace fs = std::filesystem;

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
    std::string command = "'" + program + "' " + args + " 2>&1";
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
    const std::string prefix = "ironhold: headless run of 30 frames, 1.5 s simulated, 30 frames ticked; running scene ";
    std::size_t at = run.output.find(prefix);
    ASSERT_NE(at, std::string::npos) << run.output;
    std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    EXPECT_NE(line.find(" (tag "), std::string::npos) << line;
    std::size_t refs = line.find("; live refs ");
    ASSERT_NE(refs, std::string::npos) << line;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[refs + 12]))) << line;
    EXPECT_TRUE(fs::is_directory(dataDir)) << "the data directory is made when missing";
}

TEST_F(HostTest, WithoutHeadlessItSaysSoAndRunsHeadless)
{
    RunResult run = runIronhold("--frames 1 " + commonArgs());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the desktop window is not built yet; running headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("headless run of 1 frames"), std::string::npos) << run.output;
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
                                           "--bogus", "--headless extra"));

} // namespace
