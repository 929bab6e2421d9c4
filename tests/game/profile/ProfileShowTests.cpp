#include "ProfileFixture.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iterator>

namespace profile_test {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

class ProfileShowTest : public ProfileTest {
protected:
    ToolRun show(const std::vector<std::string>& extra = {}) const
    {
        std::string command = std::string("'") + IRONHOLD_BINARY_DIR + "/bin/ironhold-tool' profile show --package '" +
                              (root / "package").string() + "'";
        for (const std::string& arg : extra)
            command += " '" + arg + "'";
        command += " 2>/dev/null";
        ToolRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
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
                  {"kills", list({4, 5})}});
    const std::string before = readFile(userFile());

    ToolRun run = show({"--data-dir", dataDir()});
    ASSERT_EQ(run.status, 0);
    nlohmann::json printed = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(printed.is_object()) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";

    EXPECT_EQ(printed.size(), 16u);
    EXPECT_EQ(printed["gold"], 777);
    EXPECT_EQ(printed["userPackage"], 0);
    EXPECT_EQ(printed["buyStars"], 2);
    EXPECT_EQ(printed["luckyId"], 0);
    EXPECT_EQ(printed["mapStar"], stars);
    EXPECT_EQ(printed["props"], (std::vector<int>{1, 2, 3, 4})) << "only the first four are read";
    EXPECT_EQ(printed["kills"], (std::vector<int>{4, 5}));
    EXPECT_EQ(printed["cups"], std::vector<int>(51, -1));
    EXPECT_EQ(printed["guns"], (std::vector<int>{1, 0, 0, 0, 0, 0})) << "as stored, before any star unlock";
    EXPECT_EQ(printed["forts"], (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(printed["abilitys"], (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(printed["gunsEq"], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(printed["fortsEq"], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(printed["stars"], 3 + 3 + 2 + 1 + 2);
    EXPECT_EQ(printed["nextScene"], 2);
    EXPECT_EQ(printed["nextMap"], 3);

    EXPECT_EQ(readFile(userFile()), before) << "showing never writes an existing file";
}

TEST_F(ProfileShowTest, AMissingFileIsCreatedWithTheDefaults)
{
    ToolRun run = show({"--data-dir", (root / "fresh").string()});
    ASSERT_EQ(run.status, 0);
    nlohmann::json printed = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(printed["gold"], 100);
    EXPECT_EQ(printed["nextScene"], 1);
    EXPECT_EQ(printed["nextMap"], 1);
    EXPECT_TRUE(fs::exists(root / "fresh" / "user.xml"));
}

TEST_F(ProfileShowTest, AllScenesClearedPointsAtTheLastStageOfSceneTen)
{
    engine::ValueVector mapStar;
    for (int scene = 1; scene <= 10; ++scene)
        mapStar.push_back(list(std::vector<int>(scene == 1 ? 2 : scene == 2 ? 6 : 8, 1)));
    storeProfile({{"mapStar", mapStar}});
    nlohmann::json printed = nlohmann::json::parse(show({"--data-dir", dataDir()}).out, nullptr, false);
    EXPECT_EQ(printed["nextScene"], 11);
    EXPECT_EQ(printed["nextMap"], 8);
    EXPECT_EQ(printed["stars"], 72);
}

TEST_F(ProfileShowTest, ADamagedFileIsShownButLeftAlone)
{
    std::ofstream(userFile(), std::ios::binary) << "garbage";
    ToolRun run = show({"--data-dir", dataDir()});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(nlohmann::json::parse(run.out, nullptr, false)["gold"], 100);
    EXPECT_EQ(readFile(userFile()), "garbage");
    EXPECT_FALSE(fs::exists(root / "data" / "user.xml.damaged-1"));
}

TEST_F(ProfileShowTest, BadArgumentsPrintTheUsage)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"--data-dir"}, {"--colour", "red"}}) {
        ToolRun run = show(args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
} // namespace profile_test
