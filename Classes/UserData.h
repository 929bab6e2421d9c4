#pragma once

#include "engine/base/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// Everything the player keeps between runs, stored as the property list "user.xml" in the writable
/// directory. Loaded on first use and written only at the moments the game chooses (saveData).
class UserData {
public:
    static constexpr const char* kFileName = "user.xml";

    /// Created on first use: defaults, then loadData().
    static UserData* getInstance();

    /// Reads "user.xml" (writing the defaults first when it is missing). A file that cannot be read is
    /// moved aside to "user.xml.damaged-<n>" before anything is written over it. Without a writable
    /// folder it keeps the defaults and touches no file.
    void loadData();
    /// The profile in `directory` as loadData() would load it, for tools that look at a player's file.
    /// Never writes: a missing file gives the defaults and a damaged one is only reported. Not the
    /// singleton.
    static std::unique_ptr<UserData> inspect(const std::string& directory);
    /// Writes every key, replacing the file atomically; false (with a log line) when it could not or no
    /// writable folder is set.
    bool saveData() const;
    /// The profile as the game holds it: every key, each list in the game's shape.
    engine::ValueMap toValueMap() const;
    std::string getFilePath() const;

    int getGold() const { return _gold; }
    /// Adds `n` (a negative n takes), saturating at the limits of int.
    void addGold(int n);
    /// Takes `n` gold when there is enough and tells the host why; false (nothing changed) otherwise,
    /// and for a negative n.
    bool subGold(int n, int reason);

    int getPropsCnt(int id);
    void addProps(int id, int n);
    bool subProps(int id, int n);

    int getStars() const;
    void addStars(int n);
    int getStarsBySceneId(int scene) const;
    int getUserPackage() const { return _userPackage; }
    int getBuyStars() const { return _buyStars; }

    int getMapCnt(int scene) const;
    int getMapStar(int scene, int stage) const;
    std::vector<int> getMapStar(int scene) const;
    void setMapStar(int scene, int stage, int stars);
    int getNextMapId(int scene) const;
    int getNextSceneId() const;
    bool isSceneClear(int scene) const;

    /// Unlocks first every locked gun whose star requirement is met, then returns the levels.
    std::vector<int> getGuns();
    std::vector<int> getForts();
    int isGetNewGun() const;
    int isGetNewFort() const;
    bool getNewGunStatus() const;
    bool getNewFortStatus() const;
    int getGunLevel(int id) const;
    void addGuns(int id, bool toMax);
    void addForts(int id);
    void addAbilitys(int id, bool toMax);
    int getAbilitysById(int id) const;
    std::vector<int> getAbilitys() const { return _abilitys; }
    void unLockHeatFort();
    /// An announced gun or fort is the player's: level 1 if it was locked, nothing otherwise.
    void unlockGun(int id);
    void unlockFort(int id);

    std::vector<int> getGunsEquips() const { return _gunsEq; }
    std::vector<int> getFortsEquips() const { return _fortsEq; }
    void setGunsEquips(std::vector<int> slots) { _gunsEq = std::move(slots); }
    bool equipGuns(int slot, int gunId);
    bool equipForts(int slot, int fortId);
    void removeGuns(int gunId);
    void removeForts(int fortId);
    /// Puts the gun into slot 1, shifting the others back over the first empty slot (or over the slot
    /// holding the smallest id when none is empty).
    bool quickEquipGuns(int gunId);
    /// As quickEquipGuns, but refuses a fort that is already equipped.
    bool quickEquipFort(int fortId);

    void addKill(int enemyId, int n);
    int getKillById(int enemyId) const;
    void initCup();
    /// Marks every open achievement whose kill target is reached as reached, then returns the states.
    std::vector<int> getCups();
    bool setCup(int cupId);
    /// The achievement now counted for an enemy type; 0 or -1 mean none.
    int getTrackedCup(int enemyType) const;
    void setTrackedCup(int enemyType, int cupId);
    /// Achievement id -> kills needed, for an enemy type 1 .. 30 (empty for any other).
    const std::map<int, int>& getCupThresholds(int enemyType) const;

    int getLucky() const { return _luckyId; }
    /// Stores the count, saves the profile and announces it.
    void setLucky(int n);

    /// The music and effects switches of the settings window; both on for a new player.
    bool isMusicOn() const { return _musicOn; }
    bool isEffectsOn() const { return _effectsOn; }
    /// Stores both switches and saves the profile.
    void setSoundSwitches(bool musicOn, bool effectsOn);

private:
    UserData();
    /// `forTools`: read only; a missing file is not created and a damaged one stays where it is.
    void load(bool forTools);
    void resetToDefaults();
    void applyStored(const engine::ValueMap& stored);
    /// toValueMap() with what the file's lists held beyond the game's shape, which is kept unread.
    engine::ValueMap toStoredMap() const;
    /// Unlocked, or unlocked as soon as the guns are next looked at (its stars are reached).
    bool isGunAvailable(int id) const;
    /// Puts levels and counts a file may hold beyond what play reaches back into range, and empties fort
    /// slots that name no fort type, so no price or sum of them overflows (star sums clamp themselves).
    void keepInRange();
    /// Empties gun slots that hold no available gun; with none left, equips the first available one.
    void checkGunSlots();
    bool moveDamagedFileAside(const std::string& reason) const;
    std::vector<int> unlockByStars(std::vector<int>& levels, bool isGun);
    int firstUnlockable(const std::vector<int>& levels, bool isGun) const;
    /// Reports the new slots to the trace.
    bool insertAtFront(std::vector<int>& slots, std::size_t removed, int id, bool isGun);

    int _gold = 0;
    int _userPackage = 0;
    int _buyStars = 0;
    int _luckyId = 0;
    bool _musicOn = true;
    bool _effectsOn = true;
    std::vector<std::vector<int>> _mapStar;
    std::vector<int> _props;
    std::vector<int> _kills;
    std::vector<int> _cups;
    std::vector<int> _guns;
    std::vector<int> _forts;
    std::vector<int> _abilitys;
    std::vector<int> _gunsEq;
    std::vector<int> _fortsEq;

    std::string _directory; ///< where an inspected profile lives; empty for the writable directory
    engine::ValueMap _stored; ///< the file as it was read, for the list entries the game does not use
    std::vector<int> _trackedCup;
    std::vector<std::map<int, int>> _cupThresholds;
};
