/*
 * Holds the player's profile in memory as lists sized by constants, and moves it between those
 * lists and a property list file. Loading starts from the defaults, lays the stored values over
 * them, pulls levels and slots back into range, and then derives the achievement tables, which are
 * not stored. Ids are 1-based and go through one bounds-checked lookup, so an unknown id becomes a
 * no-op, zero or false. Star totals decide what is unlocked, using requirements read from Sys.
 * Most changes stay in memory until saveData runs; only the switch and lucky setters save by
 * themselves.
 */
#include "UserData.h"

#include "BattleTrace.h"
#include "FortTypes.h"
#include "GameEvent.h"
#include "JniUtil.h"
#include "Sys.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <system_error>

namespace {

// Scene ids run from 1 to this count; getNextSceneId answers one more than it when no unplayed
// stage is left.
constexpr int kSceneCount = 10;

/// A stored on/off switch; on when the file has none.
bool switchAt(const engine::ValueMap& stored, std::string_view key)
{
    // A missing key must differ from a stored 0: null means on, 0 means off, and any other number
    // means on.
    const engine::Value& value = engine::valueAt(stored, key);
    return value.isNull() || value.asInt() != 0;
}

// These counts give the default lists their lengths and also serve as the highest accepted id.
// Raising one lets older files load, since the entries they lack keep their defaults.
constexpr int kPropCount = 4;
constexpr int kEnemyKinds = 21;
constexpr int kCupCount = 51;
constexpr int kGunCount = 6;
constexpr int kFortCount = FortTypes::kCount;
constexpr int kAbilityCount = 5;
constexpr int kSlotCount = 3;
constexpr int kTrackedTypes = 100;
constexpr int kThresholdTypes = 30;
constexpr int kMaxGunLevel = 5;
constexpr int kMaxAbilityLevel = 5;
constexpr int kMaxFortLimitLevel = 76;
// This ability has its own ceiling of 76 levels where the others stop at 5; both keepInRange and
// addAbilitys must make that distinction.
constexpr int kFortLimitAbility = 5;
constexpr int kHeatFort = 2;

engine::ProcessSlot<UserData> instanceSlot("UserData");

// Sizes the star lists: 2 stages in scene 1, 6 in scene 2 and 8 in each later one, so ten scenes
// hold 72 stages.
int stagesOfScene(int scene) { return scene == 1 ? 2 : scene == 2 ? 6 : 8; }

/// 1-based element of a list, or null outside it (or above `maxId`: a stored list may be longer than
/// the ids the game knows).
template <class List>
auto element(List& list, int id, int maxId = INT_MAX) -> decltype(&list[0])
{
    // Id 0 and negative ids fail the first test, so the subtraction below cannot wrap. The pointer
    // handed out is valid only until the list is resized or reassigned.
    const bool inside = id >= 1 && id <= maxId && id <= static_cast<int>(list.size());
    return inside ? &list[static_cast<std::size_t>(id - 1)] : nullptr;
}

bool inRange(int id, int low, int high) { return id >= low && id <= high; }

/// Brings a stored list to the game's shape: its entries replace the defaults in `list` one by one,
/// missing ones keep the defaults and those beyond the shape are not read (nothing for a non-list).
void fitInto(std::vector<int>& list, const engine::Value& stored)
{
    const engine::ValueVector& items = stored.asValueVector();
    for (std::size_t i = 0; i < list.size() && i < items.size(); ++i)
        list[i] = items[i].asInt();
}

/// `shaped` followed by what `stored` held beyond its length, so saving loses nothing the file had.
engine::Value withExtras(engine::Value shaped, const engine::Value& stored)
{
    // With 5 shaped entries and 7 stored ones, stored entries 6 and 7 are appended; the first 5
    // come from the game, so its changes win.
    engine::ValueVector& items = shaped.asValueVector();
    const engine::ValueVector& kept = stored.asValueVector();
    for (std::size_t i = items.size(); i < kept.size(); ++i)
        items.push_back(kept[i]);
    return shaped;
}

engine::Value listValue(const std::vector<int>& list)
{
    engine::ValueVector values;
    for (int item : list)
        values.emplace_back(item);
    return values;
}

bool isList(const engine::Value& value) { return value.getType() == engine::Value::Type::Vector; }

/// `start` plus the stars of the list; a damaged profile may hold any numbers, so the total is kept
/// within int instead of overflowing.
long long sumStars(long long start, const std::vector<int>& stars)
{
    // The lambda's long long parameter matters: adding in int could overflow before the caller
    // clamps the result.
    return std::accumulate(stars.begin(), stars.end(), start, [](long long sum, int n) { return sum + n; });
}

// The bounds are compared as long long and the cast comes last, so a value outside int lands on
// the nearest limit instead of being cut.
int clampToInt(long long n) { return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX)); }

// Returns nothing when Sys has no entry for the id, which differs from a requirement of 0: callers
// treat the former as never unlockable by stars and the latter as met by any total from 0 up.
std::optional<int> unlockStar(int id, bool isGun)
{
    Sys* sys = Sys::getInstance();
    if (isGun) {
        if (const SysGun* gun = sys->getGunById(id))
            return gun->unlockStar;
    } else if (const SysFort* fort = sys->getFortById(id)) {
        return fort->unlockStar;
    }
    return std::nullopt;
}

} // namespace

UserData* UserData::getInstance()
{
    return instanceSlot.get([] {
        // Sys is brought up before the profile because loading asks it for star requirements and
        // achievement targets.
        Sys::getInstance();
        // The constructor is private, so std::make_unique could not call it; this lambda can,
        // being inside a member function.
        std::unique_ptr<UserData> profile(new UserData());
        profile->loadData();
        return profile;
    });
}

UserData::UserData() { resetToDefaults(); }

// Fixes the length of every list. It has to run before applyStored, which only overwrites existing
// entries and would read nothing into empty lists.
void UserData::resetToDefaults()
{
    _gold = 100;
    _userPackage = 0;
    _buyStars = 0;
    _luckyId = 0;
    _musicOn = true;
    _effectsOn = true;
    _mapStar.clear();
    for (int scene = 1; scene <= kSceneCount; ++scene)
        _mapStar.emplace_back(static_cast<std::size_t>(stagesOfScene(scene)), 0);
    _props.assign(kPropCount, 0);
    _kills.assign(kEnemyKinds, 0);
    // An achievement is -1 while open, 0 once its kill target is reached, and 1 after setCup has
    // moved it on again.
    _cups.assign(kCupCount, -1);
    // Level 0 means locked. Gun 1 and fort 1 start at level 1 and fill the first slots below, so a
    // new player can fight at once.
    _guns.assign(kGunCount, 0);
    _guns[0] = 1;
    _forts.assign(kFortCount, 0);
    _forts[0] = 1;
    _abilitys.assign(kAbilityCount, 1);
    _gunsEq = {1, 0, 0};
    _fortsEq = {1, 0, 0};
    _trackedCup.assign(kTrackedTypes, 0);
    _cupThresholds.assign(kThresholdTypes, {});
    _stored.clear();
}

std::string UserData::getFilePath() const
{
    // Only an inspected profile has a directory of its own; the singleton leaves it empty and uses
    // the writable folder.
    if (!_directory.empty())
        return (std::filesystem::path(_directory) / kFileName).string();
    // Without a writable folder the profile has no place: never the current folder's "user.xml".
    const std::string& folder = engine::FileUtils::getInstance()->getWritablePath();
    // The name is appended without a separator, so the writable path has to end with one.
    return folder.empty() ? std::string() : folder + kFileName;
}

void UserData::loadData() { load(false); }

std::unique_ptr<UserData> UserData::inspect(const std::string& directory)
{
    std::unique_ptr<UserData> profile(new UserData());
    std::error_code ec;
    // The error-code overload does not report failure by throwing; if the path cannot be made
    // absolute, the directory is used as given.
    std::filesystem::path absolute = std::filesystem::absolute(directory, ec);
    profile->_directory = ec ? directory : absolute.string();
    profile->load(true);
    return profile;
}

// Every way out of this method runs initCup, so the achievement tables are filled even when no
// file could be read. The defaults must already be in place, because a failed read simply leaves
// them.
void UserData::load(bool forTools)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = getFilePath();
    if (path.empty()) {
        engine::log("UserData: no writable folder is set; playing on the defaults, nothing is saved");
        initCup();
        return;
    }
    // Saves killed before their rename leave their temporary copies here; a tool only looks.
    if (!forTools)
        files->removeUnfinishedWrites(path);
    if (!files->isFileExist(path)) {
        // The short circuit keeps a tool from ever writing. When the save succeeds, control falls
        // through and reads the new file back like any other.
        const bool readable = !forTools && saveData();
        if (forTools)
            engine::log("UserData: no \"%s\" in \"%s\"; showing the defaults", kFileName,
                        std::filesystem::path(path).parent_path().c_str());
        else if (!readable)
            engine::log("UserData: no \"%s\" and none can be written; playing on the defaults", kFileName);
        if (!readable) {
            initCup();
            return;
        }
    }

    // A parse error does not end the load: the root may still be a dictionary holding the part
    // that was readable, and that part is applied below.
    std::string error;
    engine::Value root = engine::parsePlist(files->getStringFromFile(path), &error);
    const bool isDictionary = root.getType() == engine::Value::Type::Map;
    if (!isDictionary && error.empty())
        error = "the root is not a dictionary";
    // Whatever could still be read is kept; a file with no dictionary at all leaves the defaults.
    if (isDictionary) {
        // The order matters. Gun availability depends on the stored levels and stars, so the slots
        // are checked only after the levels have been loaded and clamped.
        applyStored(root.asValueMap());
        keepInRange();
        checkGunSlots();
    }
    // The profile is saved again only once the damaged file has been moved away; otherwise the
    // write would replace the only copy of the player's data.
    if (!error.empty()) {
        if (forTools)
            engine::log("UserData: \"%s\" cannot be read (%s); showing what could be read", kFileName, error.c_str());
        else if (moveDamagedFileAside(error))
            saveData();
    }
    initCup();
}

// Tries the suffixes 1 to 999 and takes the first free one, so with damaged-1 present the file
// becomes damaged-2. True means the original path is now free for a new file.
bool UserData::moveDamagedFileAside(const std::string& reason) const
{
    const std::string path = getFilePath();
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        // The check comes before the rename because renaming onto an existing file can replace it,
        // and an earlier damaged copy would be lost.
        if (std::filesystem::exists(aside, ec))
            continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) {
            engine::log("UserData: \"%s\" cannot be read (%s) nor moved aside (%s); it is left as it is",
                        kFileName, reason.c_str(), ec.message().c_str());
            return false;
        }
        engine::log("UserData: \"%s\" cannot be read (%s); kept as \"%s\", continuing with what could be read",
                    kFileName, reason.c_str(), std::filesystem::path(aside).filename().c_str());
        return true;
    }
    engine::log("UserData: \"%s\" cannot be read (%s) and too many damaged copies exist; it is left as it is",
                kFileName, reason.c_str());
    return false;
}

void UserData::applyStored(const engine::ValueMap& stored)
{
    _gold = engine::valueAt(stored, "gold").asInt();
    _userPackage = engine::valueAt(stored, "userPackage").asInt();
    _buyStars = engine::valueAt(stored, "buyStars").asInt();
    _luckyId = engine::valueAt(stored, "luckyId").asInt();
    // Profiles written before the switches were kept have them on.
    _musicOn = switchAt(stored, "music");
    _effectsOn = switchAt(stored, "sound");

    // Every list keeps the game's shape whatever the file holds (a purchase must change what it buys).
    _stored = stored;
    // The stars are a list of lists, so each scene is fitted on its own; the flat lists go through
    // the table below.
    const engine::ValueVector& scenes = engine::valueAt(stored, "mapStar").asValueVector();
    for (std::size_t scene = 0; scene < _mapStar.size() && scene < scenes.size(); ++scene)
        fitInto(_mapStar[scene], scenes[scene]);
    // These keys must match the ones toValueMap writes, or a list would be saved but not read
    // back.
    const std::pair<const char*, std::vector<int>*> lists[] = {
        {"props", &_props}, {"kills", &_kills},       {"cups", &_cups},     {"guns", &_guns},
        {"forts", &_forts}, {"abilitys", &_abilitys}, {"gunsEq", &_gunsEq}, {"fortsEq", &_fortsEq},
    };
    for (auto [key, list] : lists)
        fitInto(*list, engine::valueAt(stored, key));
}

// Changes nothing: a gun still at level 0 counts when its star requirement is met, because getGuns
// will raise it to 1 the next time it is called.
bool UserData::isGunAvailable(int id) const
{
    const int* level = element(_guns, id, kGunCount);
    if (!level)
        return false;
    const std::optional<int> needed = unlockStar(id, true);
    return *level > 0 || (needed && *needed <= getStars());
}

namespace {

/// Brings each entry into low .. high, or to `outside` when given; true when one changed.
bool clampEntries(std::vector<int>& list, int low, int high, std::optional<int> outside = std::nullopt)
{
    bool changed = false;
    for (int& value : list) {
        if (value >= low && value <= high)
            continue;
        // With a range of 0 to 5, a stored 9 becomes 5 and a -2 becomes 0; with an outside value,
        // both would become that value.
        value = outside ? *outside : std::clamp(value, low, high);
        changed = true;
    }
    return changed;
}

} // namespace

// Gun slots are left out here because checkGunSlots empties those with an unusable id.
void UserData::keepInRange()
{
    bool changed = clampEntries(_guns, 0, kMaxGunLevel);
    changed |= clampEntries(_forts, 0, INT_MAX);
    for (std::size_t i = 0; i < _abilitys.size(); ++i) {
        // The index is one less than the ability id, so index 4 is the ability with the higher
        // ceiling.
        const int high = static_cast<int>(i) + 1 == kFortLimitAbility ? kMaxFortLimitLevel : kMaxAbilityLevel;
        const int kept = std::clamp(_abilitys[i], 0, high);
        changed |= kept != _abilitys[i];
        _abilitys[i] = kept;
    }
    changed |= clampEntries(_props, 0, INT_MAX);
    changed |= clampEntries(_kills, 0, INT_MAX);
    // Slots hold ids, not amounts: clamping a too large id would equip the last fort, so a bad
    // slot is emptied instead.
    changed |= clampEntries(_fortsEq, 0, kFortCount, 0);
    if (changed)
        engine::log("UserData: levels, counts or fort slots beyond what play reaches were brought back into range");
}

void UserData::checkGunSlots()
{
    for (std::size_t slot = 0; slot < _gunsEq.size(); ++slot) {
        int& id = _gunsEq[slot];
        // Ids below 0 or above the gun count also end up emptied, since isGunAvailable finds no
        // level for them.
        if (id == 0 || isGunAvailable(id))
            continue;
        engine::log("UserData: gun slot %zu held %d, which is no unlocked gun; it is emptied", slot + 1, id);
        id = 0;
    }
    if (std::any_of(_gunsEq.begin(), _gunsEq.end(), [](int id) { return id != 0; }))
        return;
    // A battle needs a gun: the first unlocked one, or gun 1 when the file unlocked none at all.
    int first = 1;
    // Takes the lowest available id. If levels and stars allow none of the six, the counter ends
    // at 7 and gun 1 is raised to level 1, so that the slot does not name a locked gun.
    while (first <= kGunCount && !isGunAvailable(first))
        ++first;
    if (first > kGunCount) {
        first = 1;
        _guns[0] = std::max(_guns[0], 1);
    }
    _gunsEq[0] = first;
}

// Takes the lists exactly as they stand in memory. Saving goes through toStoredMap, which starts
// from this map.
engine::ValueMap UserData::toValueMap() const
{
    engine::ValueVector mapStar;
    for (const std::vector<int>& scene : _mapStar)
        mapStar.push_back(listValue(scene));
    return {
        {"gold", _gold},
        {"userPackage", _userPackage},
        {"buyStars", _buyStars},
        {"luckyId", _luckyId},
        {"music", _musicOn ? 1 : 0},
        {"sound", _effectsOn ? 1 : 0},
        {"mapStar", std::move(mapStar)},
        {"props", listValue(_props)},
        {"kills", listValue(_kills)},
        {"cups", listValue(_cups)},
        {"guns", listValue(_guns)},
        {"forts", listValue(_forts)},
        {"abilitys", listValue(_abilitys)},
        {"gunsEq", listValue(_gunsEq)},
        {"fortsEq", listValue(_fortsEq)},
    };
}

engine::ValueMap UserData::toStoredMap() const
{
    engine::ValueMap map = toValueMap();
    for (auto& [key, value] : map) {
        const engine::Value& stored = engine::valueAt(_stored, key);
        if (!isList(value))
            continue;
        if (key == "mapStar") {
            // Extras can sit at two depths. If the file has 3 stages in scene 1 and 11 scenes, the
            // loop restores the third stage and the withExtras call after it restores the eleventh
            // scene.
            engine::ValueVector& scenes = value.asValueVector();
            const engine::ValueVector& storedScenes = stored.asValueVector();
            for (std::size_t scene = 0; scene < scenes.size() && scene < storedScenes.size(); ++scene)
                scenes[scene] = withExtras(scenes[scene], storedScenes[scene]);
        }
        value = withExtras(value, stored);
    }
    return map;
}

bool UserData::saveData() const
{
    const std::string path = getFilePath();
    if (path.empty()) {
        engine::log("UserData: no writable folder is set; the profile is not saved");
        return false;
    }
    // Writes toStoredMap rather than toValueMap, so entries beyond the known ids survive a load
    // and save.
    return engine::FileUtils::getInstance()->writeValueMapToFile(toStoredMap(), path);
}

void UserData::addGold(int n)
{
    // Saturates: no amount of gold wraps the total round to a debt.
    const int before = _gold;
    // The sum is formed in long long before clamping. From 2147483600, adding 100 stops at
    // 2147483647, and the trace and the event report the 47 really added.
    _gold = clampToInt(static_cast<long long>(_gold) + n);
    const int added = _gold - before;
    BattleTrace::gold(added, 0);
    GameEvent::dispatch(GameEvent::DC_Gold, added);
}

bool UserData::subGold(int n, int reason)
{
    // A negative amount is refused because subtracting it would add gold. Both tests come before
    // any change, so a refusal has no side effects.
    if (n < 0 || _gold < n)
        return false;
    _gold -= n;
    BattleTrace::gold(-static_cast<long long>(n), reason);
    GameEvent::dispatch(GameEvent::DC_Gold, n);
    // The host is given the balance that remains, so this call has to follow the subtraction.
    JniUtil::payGold(n, _gold, reason);
    return true;
}

// Not const because a negative count is also repaired in the list, not just hidden from the
// caller.
int UserData::getPropsCnt(int id)
{
    int* count = element(_props, id, kPropCount);
    if (!count)
        return 0;
    if (*count < 0)
        *count = 0;
    return *count;
}

void UserData::addProps(int id, int n)
{
    // An unknown id returns before the event, so listeners hear only of real changes.
    int* count = element(_props, id, kPropCount);
    if (!count)
        return;
    *count = clampToInt(static_cast<long long>(*count) + n);
    GameEvent::dispatch(GameEvent::DC_Prop, n);
}

bool UserData::subProps(int id, int n)
{
    int* count = element(_props, id, kPropCount);
    if (!count || *count < n)
        return false;
    *count -= n;
    GameEvent::dispatch(GameEvent::DC_Prop, n);
    return true;
}

// Bought stars and stars earned on stages count alike; this total is what the unlock requirements
// are compared with.
int UserData::getStars() const
{
    long long stars = _buyStars;
    for (const std::vector<int>& scene : _mapStar)
        stars = sumStars(stars, scene);
    return clampToInt(stars);
}

void UserData::addStars(int n)
{
    _buyStars = clampToInt(static_cast<long long>(_buyStars) + n);
    GameEvent::dispatch(GameEvent::DC_Star, n);
}

int UserData::getStarsBySceneId(int scene) const
{
    // An unknown scene yields an empty list and so a sum of 0. Bought stars belong to no scene and
    // are not counted.
    return clampToInt(sumStars(0, getMapStar(scene)));
}

int UserData::getMapCnt(int scene) const
{
    const std::vector<int>* stages = element(_mapStar, scene, kSceneCount);
    return stages ? static_cast<int>(stages->size()) : 0;
}

int UserData::getMapStar(int scene, int stage) const
{
    const std::vector<int>* stages = element(_mapStar, scene, kSceneCount);
    const int* stars = stages ? element(*stages, stage) : nullptr;
    return stars ? *stars : 0;
}

std::vector<int> UserData::getMapStar(int scene) const
{
    const std::vector<int>* stages = element(_mapStar, scene, kSceneCount);
    return stages ? *stages : std::vector<int>();
}

void UserData::setMapStar(int scene, int stage, int stars)
{
    std::vector<int>* stages = element(_mapStar, scene, kSceneCount);
    int* stored = stages ? element(*stages, stage) : nullptr;
    // A result never lowers the stored one and counts for at most 3: with 2 stored, a 1 leaves 2
    // and a 5 gives 3.
    if (stored)
        *stored = std::max(*stored, std::min(stars, 3));
}

// Finds the first stage with 0 stars: 3, 2, 0, 0 gives stage 3. A finished scene gives its last
// stage, not one past it, and an unknown scene gives -1.
int UserData::getNextMapId(int scene) const
{
    const std::vector<int>* stages = element(_mapStar, scene, kSceneCount);
    if (!stages)
        return -1;
    auto unplayed = std::find(stages->begin(), stages->end(), 0);
    return static_cast<int>(unplayed == stages->end() ? stages->size() : unplayed - stages->begin() + 1);
}

// Unlike getNextMapId, this goes one past the end when nothing is left to play: 11 for ten scenes.
int UserData::getNextSceneId() const
{
    for (std::size_t scene = 0; scene < _mapStar.size(); ++scene)
        if (std::find(_mapStar[scene].begin(), _mapStar[scene].end(), 0) != _mapStar[scene].end())
            return static_cast<int>(scene + 1);
    return static_cast<int>(_mapStar.size() + 1);
}

bool UserData::isSceneClear(int scene) const
{
    const std::vector<int>* stages = element(_mapStar, scene, kSceneCount);
    // The null test comes first, so an unknown scene counts as not clear.
    return stages && std::find(stages->begin(), stages->end(), 0) == stages->end();
}

std::vector<int> UserData::unlockByStars(std::vector<int>& levels, bool isGun)
{
    // Each pass raises one entry from 0 to 1, and firstUnlockable skips entries that are not 0, so
    // the loop ends after at most one pass per entry.
    while (int id = firstUnlockable(levels, isGun))
        levels[static_cast<std::size_t>(id - 1)] = 1;
    return levels;
}

// Gives the lowest locked id whose requirement is met. 0 can mean none because ids start at 1, and
// the loop in unlockByStars relies on that.
int UserData::firstUnlockable(const std::vector<int>& levels, bool isGun) const
{
    const int stars = getStars();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::optional<int> needed = levels[i] == 0 ? unlockStar(static_cast<int>(i + 1), isGun) : std::nullopt;
        if (needed && *needed <= stars)
            return static_cast<int>(i + 1);
    }
    return 0;
}

// Despite its name this changes the profile: newly earned guns are raised to level 1 before the
// copy is returned.
std::vector<int> UserData::getGuns() { return unlockByStars(_guns, true); }

std::vector<int> UserData::getForts() { return unlockByStars(_forts, false); }

// Returns the id of a gun ready to be unlocked without unlocking it. Ask before getGuns, which
// unlocks it and makes the answer 0 until more stars come in.
int UserData::isGetNewGun() const { return firstUnlockable(_guns, true); }

int UserData::isGetNewFort() const { return firstUnlockable(_forts, false); }

// Tells whether some gun is still at level 0, whatever the stars say.
bool UserData::getNewGunStatus() const { return std::count(_guns.begin(), _guns.end(), 0) > 0; }

bool UserData::getNewFortStatus() const { return std::count(_forts.begin(), _forts.end(), 0) > 0; }

int UserData::getGunLevel(int id) const
{
    const int* level = element(_guns, id);
    return level ? *level : 0;
}

// Adding to a locked gun takes it from 0 to 1, which is how unlockGun uses this method.
void UserData::addGuns(int id, bool toMax)
{
    if (int* level = element(_guns, id, kGunCount))
        *level = toMax ? kMaxGunLevel : *level + 1;
}

void UserData::addForts(int id)
{
    // Fort levels have no ceiling of their own, so only the limit of int stops them.
    if (int* level = element(_forts, id, kFortCount))
        *level = clampToInt(static_cast<long long>(*level) + 1);
}

void UserData::addAbilitys(int id, bool toMax)
{
    int* level = element(_abilitys, id, kAbilityCount);
    if (!level)
        return;
    if (toMax)
        *level = id == kFortLimitAbility ? kMaxFortLimitLevel : kMaxAbilityLevel;
    else
        ++*level;
}

int UserData::getAbilitysById(int id) const
{
    const int* level = element(_abilitys, id, kAbilityCount);
    return level ? *level : 0;
}

void UserData::unLockHeatFort()
{
    int* level = element(_forts, kHeatFort);
    // Only a locked fort is touched; setting 1 without the test would throw away upgrades.
    if (level && *level == 0)
        *level = 1;
}

void UserData::unlockGun(int id)
{
    // An unknown id also reads as level 0, but addGuns then ignores it.
    if (getGunLevel(id) == 0)
        addGuns(id, false);
}

void UserData::unlockFort(int id)
{
    const int* level = element(_forts, id);
    if (level && *level == 0)
        addForts(id);
}

// Gun 0 is accepted and empties the slot, but the last equipped gun cannot be taken out this way.
bool UserData::equipGuns(int slot, int gunId)
{
    int* entry = inRange(gunId, 0, kGunCount) ? element(_gunsEq, slot, kSlotCount) : nullptr;
    if (!entry)
        return false;
    const int previous = *entry;
    *entry = gunId;
    // The test runs on the slots after the change. With 1, 0, 0 equipped, putting 0 into slot 1
    // would leave none, so the old id is put back.
    if (std::all_of(_gunsEq.begin(), _gunsEq.end(), [](int id) { return id == 0; })) {
        *entry = previous;
        return false;
    }
    return true;
}

bool UserData::equipForts(int slot, int fortId)
{
    // The range starts at 1, so a fort slot cannot be emptied here; removeForts does that.
    int* entry = inRange(fortId, 1, kFortCount) ? element(_fortsEq, slot, kSlotCount) : nullptr;
    if (!entry)
        return false;
    *entry = fortId;
    return true;
}

// Every slot holding the id becomes 0 and the others keep their places.
void UserData::removeGuns(int gunId) { std::replace(_gunsEq.begin(), _gunsEq.end(), gunId, 0); }

void UserData::removeForts(int fortId) { std::replace(_fortsEq.begin(), _fortsEq.end(), fortId, 0); }

bool UserData::insertAtFront(std::vector<int>& slots, std::size_t removed, int id, bool isGun)
{
    // The index refers to the list before the insertion, so the erase comes first. Slots 3, 1, 0
    // with index 2 removed and id 5 become 5, 3, 1, and the length stays the same.
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(removed));
    slots.insert(slots.begin(), id);
    BattleTrace::equip(isGun, id, slots);
    return true;
}

bool UserData::quickEquipGuns(int gunId)
{
    if (!inRange(gunId, 0, kGunCount) || _gunsEq.empty())
        return false;
    auto empty = std::find(_gunsEq.begin(), _gunsEq.end(), 0);
    // An empty slot is given up before a filled one. With 4, 2, 6 full and gun 5 chosen, the 2
    // goes and the result is 5, 4, 6.
    auto removed = empty != _gunsEq.end() ? empty : std::min_element(_gunsEq.begin(), _gunsEq.end());
    return insertAtFront(_gunsEq, static_cast<std::size_t>(removed - _gunsEq.begin()), gunId, true);
}

bool UserData::quickEquipFort(int fortId)
{
    if (!inRange(fortId, 0, kFortCount) || _fortsEq.empty())
        return false;
    for (std::size_t i = 0; i < _fortsEq.size(); ++i) {
        if (_fortsEq[i] == fortId)
            return false;
        if (_fortsEq[i] == 0)
            return insertAtFront(_fortsEq, i, fortId, false);
    }
    // Reached only when no slot is empty and none holds this fort, so the smallest id makes room.
    auto smallest = std::min_element(_fortsEq.begin(), _fortsEq.end());
    return insertAtFront(_fortsEq, static_cast<std::size_t>(smallest - _fortsEq.begin()), fortId, false);
}

void UserData::addKill(int enemyId, int n)
{
    // Counts only the known enemy kinds, and the total stops at the limit of int instead of
    // turning negative.
    if (int* kills = element(_kills, enemyId, kEnemyKinds))
        *kills = clampToInt(static_cast<long long>(*kills) + n);
}

int UserData::getKillById(int enemyId) const
{
    const int* kills = element(_kills, enemyId);
    return kills ? *kills : 0;
}

// Rebuilds both tables from the kill counts and Sys, so anything setTrackedCup put there is
// replaced.
void UserData::initCup()
{
    Sys* sys = Sys::getInstance();
    _trackedCup.assign(kTrackedTypes, 0);
    for (int id = 1; id <= kCupCount; ++id) {
        const SysCup* cup = sys->getCupById(id);
        int* tracked = cup ? element(_trackedCup, cup->type, kTrackedTypes) : nullptr;
        if (!tracked || getKillById(cup->type) >= cup->kills)
            continue;
        const SysCup* current = *tracked > 0 ? sys->getCupById(*tracked) : nullptr;
        // The nearest unreached target wins. With 60 kills and targets of 50, 100 and 500, the
        // first is skipped as reached and the 100 is tracked; on equal targets the lower id stays.
        if (current && current->kills <= cup->kills)
            continue;
        *tracked = id;
    }
    // Unlike the tracked table, this one also lists achievements already reached.
    _cupThresholds.assign(kThresholdTypes, {});
    for (int id = 1; id <= kCupCount; ++id) {
        const SysCup* cup = sys->getCupById(id);
        if (std::map<int, int>* thresholds = cup ? element(_cupThresholds, cup->type) : nullptr)
            (*thresholds)[id] = cup->kills;
    }
}

std::vector<int> UserData::getCups()
{
    Sys* sys = Sys::getInstance();
    for (std::size_t i = 0; i < _cups.size(); ++i) {
        // Only open entries are looked up, so a state of 0 or more is never set back.
        const SysCup* cup = _cups[i] == -1 ? sys->getCupById(static_cast<int>(i + 1)) : nullptr;
        if (cup && getKillById(cup->type) >= cup->kills)
            _cups[i] = 0;
    }
    return _cups;
}

// Moves an achievement one state on, from -1 to 0 or from 0 to 1; at 1 it answers false, so the
// last step succeeds only once.
bool UserData::setCup(int cupId)
{
    int* state = element(_cups, cupId, kCupCount);
    if (!state || *state >= 1)
        return false;
    ++*state;
    return true;
}

int UserData::getTrackedCup(int enemyType) const
{
    const int* tracked = element(_trackedCup, enemyType);
    return tracked ? *tracked : 0;
}

void UserData::setTrackedCup(int enemyType, int cupId)
{
    if (int* tracked = element(_trackedCup, enemyType))
        *tracked = cupId;
}

const std::map<int, int>& UserData::getCupThresholds(int enemyType) const
{
    // Static so that the reference returned for an unknown type stays valid after the call. The
    // other references point into the table, which initCup rebuilds.
    static const std::map<int, int> none;
    const std::map<int, int>* thresholds = element(_cupThresholds, enemyType);
    return thresholds ? *thresholds : none;
}

void UserData::setSoundSwitches(bool musicOn, bool effectsOn)
{
    _musicOn = musicOn;
    _effectsOn = effectsOn;
    // The result of the save is not used: if writing fails, the switches still hold for this run.
    saveData();
}

void UserData::setLucky(int n)
{
    _luckyId = n;
    // The value is stored and the save attempted before the event goes out, so a listener reading
    // the profile sees the new count.
    saveData();
    GameEvent::dispatch(GameEvent::DC_Lucky, n);
}
