#pragma once

#include "SimBattle.h"
#include "SimOptions.h"

#include "engine/platform/MissingAssets.h"

#include <functional>
#include <string>
#include <vector>

class UserData;

namespace sim {

/// One purchase of the spending rule between battles.
struct Purchase {
    /// "gun", "fortLimit" or "wall".
    std::string what;
    /// The gun's id; 0 for the fort limit and the wall.
    int id = 0;
    /// The level once bought; for the fort limit, the number of forts it allows.
    int level = 0;
    int price = 0;
};

/// What the player did with the profile between two battles.
struct Spending {
    /// Gold of the achievements claimed.
    int awards = 0;
    /// In the order bought.
    std::vector<Purchase> bought;
};

/// One battle of a campaign and where the profile stood after it.
struct CampaignBattle {
    BattleResult result;
    /// 1 for a stage's first battle, 2 for its first retry, ...
    int tryNumber = 1;
    /// Gold and total stars of the profile once the battle was over, before anything was bought.
    int goldAfter = 0;
    int starsTotal = 0;
    /// What the player claimed and bought after the battle, before the next one.
    Spending spending;
    /// What the battle asked for and the package lacked.
    std::vector<engine::MissingAssets::Entry> missingAssets;
};

/// The battle's result line with "try", "goldAfter", "starsTotal", "awards" and "bought" after the
/// simulator's keys; "bought" lists {"what","id","level","price"} (no "id" for the fort limit and the
/// wall).
std::string campaignLine(const CampaignBattle& battle);

struct CampaignSummary {
    int stages = 0;
    int won = 0;
    /// Stages won with three stars on their first try.
    int threeStars = 0;
    /// The most battles a won stage took; 0 when none was won.
    int triesMax = 0;
    double wallMs = 0;
};

/// {"stages":...,"won":...,"threeStars":...,"triesMax":...,"wallMs":...}
std::string summaryLine(const CampaignSummary& summary);

/// Claims every reached achievement's award, as a player does on the achievement window. The number
/// claimed.
int claimAchievements();

/// What a player does between battles: claims the reached achievements, equips the strongest unlocked
/// guns and forts, then, keeping gold to build a full board of forts in the next battle, buys the
/// cheapest of: the next level of the gun the bot fires, one more fort slot, the next wall level; again
/// until the cheapest is out of reach. Every purchase goes through `Pay::orderByGold`.
Spending spendBetweenBattles(UserData& profile);

/// Gold the rule keeps for building forts: a full board of the dearest equipped fort type.
int fortReserve(UserData& profile, int fortLimit);

/// The gold above the reserve, which the player saves for the next purchase: the bot leaves it alone
/// in the next battle.
int savedGold(UserData& profile);

struct CampaignRun {
    /// 0 when every battle ran (won or lost), otherwise the worst exit code of a battle.
    int exitCode = 0;
    std::string error;
    CampaignSummary summary;
};

/// Plays every stage in order, from 1-1 to `options`' last stage, from a new player's profile carried
/// from battle to battle; a lost stage is fought again up to `options.tries` battles, keeping what the
/// lost battle paid, and the campaign goes on to the next stage either way. Battle n of a stage is
/// fought with seed `options.seed` + n − 1. `onBattle` sees every battle as it ends.
CampaignRun runCampaign(const SimOptions& options, const std::string& packageDir,
                        const std::function<void(const CampaignBattle&)>& onBattle);

} // namespace sim
