/*
 * Plays a chain of stages through `runBattle`, with one profile file in a temporary folder
 * carrying progress from battle to battle. After a battle, `withProfile` opens that file,
 * `spendBetweenBattles` claims awards, equips and buys, and the profile is saved for the next
 * battle to read. Purchases start as offers, and `cheapestAffordable` picks among them without
 * touching the gold that `fortReserve` holds back. Gold left above that reserve goes to the next
 * battle as `savings`. A win or the last try moves on to the next stage; a failed battle or save
 * ends the run.
 */
#include "Campaign.h"

#include "TempFolder.h"

#include "AchieveItem.h"
#include "Pay.h"
#include "Sys.h"
#include "SysAbility.h"
#include "SysFort.h"
#include "SysGun.h"
#include "UserData.h"

#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace sim {

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 3;
constexpr int kWallAbility = 4;
constexpr int kFortLimitAbility = 5;
// The ability's level is added to this to get the limit: level 2 allows 4 + 2 = 6 forts.
constexpr int kFortLimitBase = 4;
constexpr int kLastWallLevel = 5;

/// Damage a minute of a gun at the player's level: the measure the bot picks its gun by.
long long gunStrength(const SysGun& gun, int level)
{
    // Levels are 1-based and a level past the table uses its last entry: with 6 entries, level 3
    // gives index 2 and level 9 gives index 5.
    const int index = std::clamp(level, 1, static_cast<int>(gun.atks.size())) - 1;
    return gun.atks.empty() ? 0 : static_cast<long long>(gun.atks[static_cast<std::size_t>(index)]) * gun.freq;
}

// Unlike a gun's strength, this ignores the fort's level. The cast comes before the product so
// that it is computed in 64 bits.
long long fortStrength(const SysFort& fort) { return static_cast<long long>(fort.atk1) * fort.freq; }

/// Ids of the unlocked entries of `levels` (1-based), strongest first, the lower id among equals.
template <class Strength>
std::vector<int> strongestFirst(const std::vector<int>& levels, Strength strength)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] > 0)
            ids.push_back(static_cast<int>(i) + 1);
    // The ids were gathered in ascending order, so a stable sort is what keeps the lower id first
    // among equals.
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return strength(a) > strength(b); });
    if (ids.size() > static_cast<std::size_t>(kSlots))
        ids.resize(kSlots);
    return ids;
}

/// Unlocks what the stars pay for (as the screens' lists do) and equips the strongest of it.
void equipStrongest(UserData& profile)
{
    Sys* sys = Sys::getInstance();
    const std::vector<int> guns = profile.getGuns();
    const std::vector<int> gunIds = strongestFirst(guns, [&](int id) {
        const SysGun* gun = sys->getGunById(id);
        // The index is in range because `strongestFirst` asks only about ids it took from this
        // same list. An id without a table entry ranks as 0.
        return gun ? gunStrength(*gun, guns[static_cast<std::size_t>(id - 1)]) : 0;
    });
    // Slots beyond the list are set to 0, so no gun from an earlier choice stays in them. The
    // first slot gets the strongest gun, which is the one `nextGunLevel` upgrades.
    for (int slot = 1; slot <= kSlots; ++slot)
        profile.equipGuns(slot, slot <= static_cast<int>(gunIds.size()) ? gunIds[static_cast<std::size_t>(slot - 1)] : 0);
    const std::vector<int> fortIds = strongestFirst(profile.getForts(), [&](int id) {
        const SysFort* fort = sys->getFortById(id);
        return fort ? fortStrength(*fort) : 0;
    });
    // Only as many slots as there are ids are written; later fort slots keep what they held.
    for (int slot = 1; slot <= static_cast<int>(fortIds.size()); ++slot)
        profile.equipForts(slot, fortIds[static_cast<std::size_t>(slot - 1)]);
}

// A purchase that could be made next. `type` tells whether `id` is a gun's or an ability's; the
// fort limit and the wall are both abilities.
struct Offer {
    PopBuyType type = PopBuyType::Gun;
    int id = 0;
    /// The level the purchase starts from, as `Pay::orderByGold` takes it.
    int level = 0;
    int price = 0;
    /// The fort limit once it is bought (the reserve to keep grows with it).
    int fortLimit = 0;
};

Purchase purchaseOf(const Offer& offer)
{
    // The type is tested before the id, since a gun may have the same number as the fort-limit
    // ability.
    if (offer.type == PopBuyType::Gun)
        return Purchase{"gun", offer.id, offer.level + 1, offer.price};
    if (offer.id == kFortLimitAbility)
        return Purchase{"fortLimit", 0, offer.fortLimit, offer.price};
    return Purchase{"wall", 0, offer.level + 1, offer.price};
}

std::optional<Offer> nextGunLevel(UserData& profile, int fortLimit)
{
    const std::vector<int> slots = profile.getGunsEquips();
    if (slots.empty() || slots.front() <= 0)
        return std::nullopt;
    const int id = slots.front();
    const SysGun* gun = Sys::getInstance()->getGunById(id);
    const int level = profile.getGunLevel(id);
    // `costs[level]` is the price of going from `level` to the next: a level 2 gun pays
    // `costs[2]`, the third entry. A gun whose level equals the table's size has nothing left to
    // buy.
    if (!gun || level < 1 || level >= static_cast<int>(gun->costs.size()))
        return std::nullopt;
    return Offer{PopBuyType::Gun, id, level, gun->costs[static_cast<std::size_t>(level)], fortLimit};
}

std::optional<Offer> nextFortSlot(int fortLimit)
{
    const std::optional<int> price = Pay::fortLimitPrice(fortLimit);
    if (!price)
        return std::nullopt;
    // Subtracting the base turns the limit back into the ability's level: a limit of 6 gives level
    // 2, and the offer's new limit is 7.
    return Offer{PopBuyType::Skill, kFortLimitAbility, fortLimit - kFortLimitBase, *price, fortLimit + 1};
}

std::optional<Offer> nextWallLevel(UserData& profile, int fortLimit)
{
    const int level = profile.getAbilitysById(kWallAbility);
    const SysAbility* wall = Sys::getInstance()->getAbilityById(kWallAbility);
    if (!wall || level < 1 || level >= kLastWallLevel || level >= static_cast<int>(wall->costs.size()))
        return std::nullopt;
    return Offer{PopBuyType::Skill, kWallAbility, level, wall->costs[static_cast<std::size_t>(level)], fortLimit};
}

/// The cheapest offer the gold pays for while keeping the reserve; the gun before the slot before the
/// wall among equal prices.
std::optional<Offer> cheapestAffordable(UserData& profile)
{
    const int fortLimit = profile.getAbilitysById(kFortLimitAbility) + kFortLimitBase;
    std::optional<Offer> best;
    for (const std::optional<Offer>& offer :
         {nextGunLevel(profile, fortLimit), nextFortSlot(fortLimit), nextWallLevel(profile, fortLimit)}) {
        // Each offer is held to the reserve that applies after it. With 1000 gold, a dearest fort
        // of 100 and a limit of 6, a gun level may cost up to 400, but a slot only 300, because 7
        // forts must then be payable.
        if (!offer || profile.getGold() - offer->price < fortReserve(profile, offer->fortLimit))
            continue;
        // The strict comparison keeps the earlier offer on a tie, so the order of the list above
        // is the order of preference.
        if (!best || offer->price < best->price)
            best = offer;
    }
    return best;
}

/// Options of one battle of the campaign.
SimOptions battleOptions(const SimOptions& campaign, int scene, int stage, int tryNumber, const fs::path& profile,
                         int savings)
{
    // Options not copied here, such as the map, trace and screenshots, keep their defaults in the
    // campaign's battles.
    SimOptions one;
    one.savings = savings;
    one.scene = scene;
    one.stage = stage;
    one.seed = campaign.seed + static_cast<std::uint32_t>(tryNumber - 1);
    one.bot = campaign.bot;
    one.maxSeconds = campaign.maxSeconds;
    // Before the first battle there is no file yet, so the profile stays unset and the battle
    // starts as a new player. Afterwards the same path is both input and output.
    if (fs::exists(profile))
        one.profile = profile.string();
    one.profileOut = profile.string();
    return one;
}

/// The stages to play: every one from 1-1 to the last asked for.
std::vector<std::pair<int, int>> campaignStages(const SimOptions& options)
{
    std::vector<std::pair<int, int>> stages;
    for (int scene = 1; stagesOfScene(scene) > 0; ++scene)
        for (int stage = 1; stage <= stagesOfScene(scene); ++stage) {
            stages.emplace_back(scene, stage);
            // When the last stage asked for does not exist, this never matches and the list runs
            // through every scene.
            if (scene == options.untilScene && stage == options.untilStage)
                return stages;
        }
    return stages;
}

/// Opens the campaign's profile as the game's screens would between battles, lets `visit` read and change
/// it, and stores it again.
template <class Visit>
bool withProfile(const std::string& packageDir, const fs::path& folder, Visit visit)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Both paths are set before `UserData` is first asked for, so that the profile comes from this
    // folder.
    files->setPackageRoot(packageDir);
    files->setWritablePath(folder.string());
    UserData* profile = UserData::getInstance();
    visit(*profile);
    // Saving has to come before the reset, which lets go of the profile in memory. The reset also
    // leaves a fresh state for the next battle.
    const bool saved = profile->saveData();
    engine::resetProcess();
    return saved;
}

} // namespace

int fortReserve(UserData& profile, int fortLimit)
{
    int dearest = 0;
    // An id of 0 is an empty slot. With first costs of 100 and 160 and a limit of 6, the reserve
    // is 160 * 6 = 960; with no fort equipped it is 0.
    for (int id : profile.getFortsEquips())
        if (const SysFort* fort = id > 0 ? Sys::getInstance()->getFortById(id) : nullptr; fort && !fort->costs.empty())
            dearest = std::max(dearest, fort->costs.front());
    return dearest * fortLimit;
}

int claimAchievements()
{
    int claimed = 0;
    for (int id = 1; id <= Sys::getInstance()->getMaxCupsId(); ++id)
        claimed += AchieveItem::claim(id) ? 1 : 0;
    return claimed;
}

int savedGold(UserData& profile)
{
    const int fortLimit = profile.getAbilitysById(kFortLimitAbility) + kFortLimitBase;
    // With a reserve of 960, 1000 gold gives 40 and 500 gold gives 0, never a negative amount.
    return std::max(0, profile.getGold() - fortReserve(profile, fortLimit));
}

Spending spendBetweenBattles(UserData& profile)
{
    Spending spending;
    const int goldBefore = profile.getGold();
    // Claimed before anything is bought, so the change in gold is the awards alone and they can
    // pay for the purchases below.
    claimAchievements();
    spending.awards = profile.getGold() - goldBefore;
    // Needed before the first offer: the gun offer depends on the first gun slot and the reserve
    // on the equipped forts.
    equipStrongest(profile);
    while (const std::optional<Offer> offer = cheapestAffordable(profile)) {
        // A refused order ends the spending; otherwise the same offer would come up again without
        // end.
        if (!Pay::orderByGold(offer->type, offer->id, offer->level))
            break;
        spending.bought.push_back(purchaseOf(*offer));
        // A stronger level may make another gun the bot's choice.
        equipStrongest(profile);
    }
    return spending;
}

std::string campaignLine(const CampaignBattle& battle)
{
    // Parsed back into an ordered object so that the keys added below follow the simulator's own.
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(resultLine(battle.result));
    line["try"] = battle.tryNumber;
    line["goldAfter"] = battle.goldAfter;
    line["starsTotal"] = battle.starsTotal;
    line["awards"] = battle.spending.awards;
    nlohmann::ordered_json bought = nlohmann::ordered_json::array();
    for (const Purchase& purchase : battle.spending.bought) {
        nlohmann::ordered_json item = {{"what", purchase.what}};
        if (purchase.id != 0)
            item["id"] = purchase.id;
        item["level"] = purchase.level;
        item["price"] = purchase.price;
        bought.push_back(item);
    }
    line["bought"] = bought;
    return line.dump();
}

std::string summaryLine(const CampaignSummary& summary)
{
    const nlohmann::ordered_json line = {
        {"stages", summary.stages},     {"won", summary.won},       {"threeStars", summary.threeStars},
        {"triesMax", summary.triesMax}, {"wallMs", summary.wallMs},
    };
    return line.dump();
}

CampaignRun runCampaign(const SimOptions& options, const std::string& packageDir,
                        const std::function<void(const CampaignBattle&)>& onBattle)
{
    CampaignRun run;
    const auto wallStart = std::chrono::steady_clock::now();
    TempFolder folder;
    if (folder.path().empty()) {
        run.exitCode = 1;
        run.error = "cannot make a temporary folder";
        return run;
    }
    // `withProfile` uses the same folder as its writable path, so `UserData` finds the file the
    // battle wrote.
    const fs::path profile = folder.path() / UserData::kFileName;
    // Lives outside both loops, as it carries over to retries and to the next stage alike.
    int savings = 0;
    for (const auto& [scene, stage] : campaignStages(options)) {
        ++run.summary.stages;
        for (int tryNumber = 1; tryNumber <= options.tries; ++tryNumber) {
            const BattleRun battle =
                runBattle(battleOptions(options, scene, stage, tryNumber, profile, savings), packageDir);
            // Objects left alive count as a failure even if the battle itself ran. A return from
            // here leaves `wallMs` at 0 and the summary covering only what came before.
            if (battle.exitCode != 0 || battle.result.liveRefs != 0) {
                run.exitCode = battle.exitCode != 0 ? battle.exitCode : 1;
                run.error = battle.error.empty() ? "engine objects were left alive after the battle of " +
                                                       battle.result.stage
                                                 : battle.error;
                return run;
            }
            CampaignBattle seen{battle.result, tryNumber, 0, 0, {}, battle.missingAssets};
            const bool saved = withProfile(packageDir, folder.path(), [&](UserData& user) {
                // Gold and stars are read before the spending changes the gold, and the savings
                // after it, when the purchases are paid.
                seen.goldAfter = user.getGold();
                seen.starsTotal = user.getStars();
                seen.spending = spendBetweenBattles(user);
                savings = savedGold(user);
            });
            // Called before the save is checked, so a battle whose profile could not be stored is
            // still reported.
            onBattle(seen);
            if (!saved) {
                run.exitCode = 1;
                run.error = "cannot store the campaign's profile after the battle of " + battle.result.stage;
                return run;
            }
            if (battle.result.won) {
                ++run.summary.won;
                // Three stars won on a retry are not counted here, though the stage still counts
                // as won.
                run.summary.threeStars += tryNumber == 1 && battle.result.stars == 3 ? 1 : 0;
                run.summary.triesMax = std::max(run.summary.triesMax, tryNumber);
                break;
            }
        }
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    // Rounds to three decimals: 52.66349 becomes 52.663.
    run.summary.wallMs = std::round(wallMs * 1000) / 1000;
    return run;
}

} // namespace sim
