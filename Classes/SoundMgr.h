#pragma once

#include "engine/scene/Node.h"

#include <array>
#include <string>
#include <vector>

/// Every sound the game asks for by name. The numbers are used in arithmetic by the callers (a fort's
/// fire sound is 11 + its type id, a gun's 20 + its id), so they must stay as they are.
enum SoundType : int {
    SoundButton = 1,
    SoundEquip = 2,
    SoundFortUpgrade = 3,
    SoundError = 4,
    SoundSell = 5,
    SoundFortBuild = 6,
    SoundChangeGun = 7,
    SoundPlane = 8,
    SoundBomb = 9,
    SoundFreeze = 10,
    SoundNuke = 11,
    SoundFortFire1 = 12,
    SoundFortFire2 = 13,
    SoundFortFire3 = 14,
    SoundFortFire4 = 15,
    SoundFortFire5 = 16,
    SoundFortFire6 = 17,
    SoundFortFire7 = 18,
    SoundFortFire8 = 19,
    SoundFortFire9 = 20,
    SoundGunFire1 = 21,
    SoundGunFire2 = 22,
    SoundGunFire3 = 23,
    SoundGunFire4 = 24,
    SoundGunFire5 = 25,
    SoundGunFire6 = 26,
    SoundGunFire7 = 27,
    SoundGunFire8 = 28,
    SoundSoldierDie = 29,
    SoundEnemyDie = 30,
    MusicMain = 31,
    MusicFight = 32,
    MusicVictory = 33,
    MusicFailed = 34,
    MusicBoss = 35,
};

/// Plays the game's music and sound effects by SoundType, honouring the music and effects switches of
/// the settings, keeping the two death sounds from piling up and picking one of the fight tracks at
/// random. It is a node only to own its timers; it is never part of a scene.
class SoundMgr : public engine::Node {
public:
    /// How long a death sound keeps others of its kind quiet.
    static constexpr float kDeathSoundGuard = 3.0f;

    static SoundMgr* getInstance();

    /// The file of an effect (1 .. 30) or a fixed music track (31, 33 .. 35); "" for anything else.
    static std::string fileOf(int type);

    void preloadBgMusic();
    /// The effects of the interface and the skills (1 .. 11); fire and death sounds load on first use.
    void preloadEffect();

    /// The track of a music type, when music is on; the fight music is one of two tracks at random.
    void playBgMusic(int musicType);
    void playFightBg(int n);
    void playBg(const std::string& file);

    /// One effect, when effects are on. A death sound (29, 30) is dropped while one of its kind played
    /// less than three seconds ago, whether or not it could be heard.
    void playSound(int soundType, bool loop = false);
    /// Plays every file as an effect, when effects are on and audible, and empties the list.
    void playSound(std::vector<std::string>& files, bool loop);

    /// Flips the music switch; switching on starts the fight music in a battle, else the main track.
    void setMusicOn(bool inBattle);
    /// Flips the effects switch; switching off stops every playing effect.
    void setSoundOn();
    /// Takes the switches the profile kept, before anything plays.
    void restoreSwitches(bool musicOn, bool effectsOn);
    bool isMusicOn() const { return _musicOn; }
    bool isEffectsOn() const { return _effectsOn; }
    bool isBusy(int soundType) const;

    void updateSoundState1(float elapsed);
    void updateSoundState2(float elapsed);

private:
    SoundMgr() = default;
    ~SoundMgr() override;
    void guard(int soundType, void (SoundMgr::*release)(float), const char* key);

    bool _musicOn = true;
    bool _effectsOn = true;
    std::array<bool, MusicBoss + 1> _busy{};
};

/// The process-wide manager; null until first asked for.
extern SoundMgr* g_pSoundShareMgr;
