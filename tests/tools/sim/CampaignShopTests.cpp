// The campaign's spending rule on real profiles and the package's data.
#include "Campaign.h"
#include "SimBattle.h"
#include "TempFolder.h"

#include "UserData.h"

#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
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

private:
    TempFolder _folder;
};

TEST_F(CampaignShopTest, BuysTheCheapestFirstAndKeepsGoldForAFullBoardOfForts)
{
    // Triple gun levels 2 and 3 (1500, 4000), then the sixth slot (5000); gun level 4 (9000) is out of
    // reach while 6 x 80 gold stays for the machine-gun forts.
    UserData& user = profile(12000);
    EXPECT_EQ(spendBetweenBattles(user), 3);
    EXPECT_EQ(user.getGunLevel(1), 3);
    EXPECT_EQ(user.getAbilitysById(kFortLimit), 2);
    EXPECT_EQ(user.getAbilitysById(kWall), 1);
    EXPECT_EQ(user.getGold(), 1500);
    EXPECT_EQ(fortReserve(user, 6), 480);
}

TEST_F(CampaignShopTest, StopsWhereTheReserveWouldBeTouched)
{
    struct Case {
        int gold;
        int levelAfter;
    };
    // Gun level 2 costs 1500 and five machine-gun forts 400.
    for (const Case c : {Case{1899, 1}, Case{1900, 2}}) {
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
    // The reserve follows the dearest equipped fort: the missile fort's 220.
    EXPECT_EQ(fortReserve(user, 5), 1100);
}

} // namespace
} // namespace sim
