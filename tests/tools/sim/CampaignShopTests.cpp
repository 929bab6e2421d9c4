// The campaign's spending rule on real profiles and the package's data.
#include "Campaign.h"
#include "SimBattle.h"
#include "TempFolder.h"

#include "UserData.h"

#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace sim {
namespace {

constexpr int kWall = 4;
constexpr int kFortLimit = 5;

/// "<integer>..." for each value.
std::string integers(const std::vector<int>& values)
{
    std::string text;
    for (int value : values)
        text += "<integer>" + std::to_string(value) + "</integer>";
    return text;
}

class CampaignShopTest : public testing::Test {
protected:
    void TearDown() override { engine::resetProcess(); }

    /// Opens a profile with that gold and, in scene 1 .. 2, the stars given stage by stage.
    UserData& profile(int gold, const std::vector<int>& sceneOneAndTwoStars = {})
    {
        std::vector<int> first(2, 0);
        std::vector<int> second(6, 0);
        for (std::size_t i = 0; i < sceneOneAndTwoStars.size(); ++i)
            (i < 2 ? first[i] : second[i - 2]) = sceneOneAndTwoStars[i];
        std::string stars = "<array>" + integers(first) + "</array><array>" + integers(second) + "</array>";
        for (int scene = 3; scene <= 10; ++scene)
            stars += "<array>" + integers(std::vector<int>(8, 0)) + "</array>";
        std::ofstream(_folder.path() / UserData::kFileName)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>gold</key><integer>" << gold << "</integer>"
            << "<key>mapStar</key><array>" << stars << "</array></dict></plist>\n";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setPackageRoot(IRONHOLD_PACKAGE_DIR);
        files->setWritablePath(_folder.path().string());
        return *UserData::getInstance();
    }

    const std::filesystem::path& folder() const { return _folder.path(); }

private:
    TempFolder _folder;
};

TEST_F(CampaignShopTest, BuysTheCheapestFirstAndKeepsGoldForAFullBoardOfForts)
{
    // Triple gun levels 2 and 3 (900, 2400), then the sixth slot (5000); gun level 4 (5400) is out of
    // reach while 6 x 80 gold stays for the machine-gun forts. The rest is saved for the next purchase.
    UserData& user = profile(12000);
    const Spending spending = spendBetweenBattles(user);
    EXPECT_EQ(spending.awards, 0);
    ASSERT_EQ(spending.bought.size(), 3u);
    const std::vector<std::pair<std::string, int>> bought = {{"gun", 900}, {"gun", 2400}, {"fortLimit", 5000}};
    for (std::size_t i = 0; i < bought.size(); ++i) {
        EXPECT_EQ(spending.bought[i].what, bought[i].first);
        EXPECT_EQ(spending.bought[i].price, bought[i].second);
    }
    EXPECT_EQ(spending.bought[1].id, 1);
    EXPECT_EQ(spending.bought[1].level, 3) << "the level once bought";
    EXPECT_EQ(spending.bought[2].id, 0);
    EXPECT_EQ(spending.bought[2].level, 6) << "the fort limit once bought";
    EXPECT_EQ(user.getGunLevel(1), 3);
    EXPECT_EQ(user.getAbilitysById(kFortLimit), 2);
    EXPECT_EQ(user.getAbilitysById(kWall), 1);
    EXPECT_EQ(user.getGold(), 3700);
    EXPECT_EQ(fortReserve(user, 6), 480);
    EXPECT_EQ(savedGold(user), 3700 - 480);
}

TEST_F(CampaignShopTest, StopsWhereTheReserveWouldBeTouched)
{
    struct Case {
        int gold;
        int levelAfter;
    };
    // Gun level 2 costs 900 and five machine-gun forts 400.
    for (const Case c : {Case{1299, 1}, Case{1300, 2}}) {
        SCOPED_TRACE(c.gold);
        UserData& user = profile(c.gold);
        spendBetweenBattles(user);
        EXPECT_EQ(user.getGunLevel(1), c.levelAfter);
        EXPECT_GE(user.getGold(), fortReserve(user, 5));
        engine::resetProcess();
    }
}

TEST_F(CampaignShopTest, UnlocksByStarsAndEquipsTheStrongestFirst)
{
    // Twelve stars: the grenade and sonic guns, the heat and missile forts.
    UserData& user = profile(0, {3, 3, 3, 3});
    spendBetweenBattles(user);
    EXPECT_EQ(user.getGunsEquips(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(user.getFortsEquips(), (std::vector<int>{3, 1, 2}));
    // The reserve follows the dearest equipped fort: the missile fort's 330.
    EXPECT_EQ(fortReserve(user, 5), 1650);
    EXPECT_EQ(savedGold(user), 0);
}

TEST_F(CampaignShopTest, ClaimsEachReachedAchievementOnce)
{
    // 60 soldiers reach the first soldier cup (50 kills, 1500 gold) and not the second (200).
    UserData& user = profile(0);
    user.addKill(1, 60);
    EXPECT_EQ(claimAchievements(), 1);
    EXPECT_EQ(user.getGold(), 1500);
    EXPECT_EQ(claimAchievements(), 0) << "claimed once";
    EXPECT_EQ(user.getGold(), 1500);
}

TEST_F(CampaignShopTest, ReportsTheAwardsClaimedBeforeWhatTheyPaidFor)
{
    // The soldier cup's 1500 pay for the triple gun's level 2 (900) above five machine-gun forts (400).
    UserData& user = profile(0);
    user.addKill(1, 60);
    const Spending spending = spendBetweenBattles(user);
    EXPECT_EQ(spending.awards, 1500);
    ASSERT_EQ(spending.bought.size(), 1u);
    EXPECT_EQ(spending.bought[0].what, "gun");
    EXPECT_EQ(spending.bought[0].id, 1);
    EXPECT_EQ(spending.bought[0].level, 2);
    EXPECT_EQ(spending.bought[0].price, 900);
    EXPECT_EQ(user.getGold(), 600);
}

/// The profile's gold once the bot has fought 1-1 with that profile, leaving `savings` alone.
int goldAfterBattle(const std::filesystem::path& folder, int savings)
{
    SimOptions options;
    options.scene = 1;
    options.stage = 1;
    options.profile = (folder / UserData::kFileName).string();
    options.profileOut = (folder / "after.xml").string();
    options.savings = savings;
    const BattleRun run = runBattle(options, IRONHOLD_PACKAGE_DIR);
    EXPECT_EQ(run.exitCode, 0) << run.error;
    EXPECT_TRUE(run.result.won);
    std::ifstream after(options.profileOut);
    const std::string text((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
    const std::size_t key = text.find("<key>gold</key>");
    const std::size_t value = text.find("<integer>", key);
    EXPECT_NE(key, std::string::npos);
    return key == std::string::npos ? -1 : std::stoi(text.substr(value + std::string("<integer>").size()));
}

TEST_F(CampaignShopTest, TheBotLeavesTheSavingsAlone)
{
    profile(2000);
    engine::resetProcess();
    // Without savings the 2000 go into forts and their levels; kept, only the kills pay for them.
    EXPECT_LT(goldAfterBattle(folder(), 0), 2000);
    EXPECT_GE(goldAfterBattle(folder(), 2000), 2000);
}

} // namespace
} // namespace sim
