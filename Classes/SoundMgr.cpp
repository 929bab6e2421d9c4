/*
 * Turns sound numbers into mp3 paths and passes them to the audio engine, subject to a music
 * switch and an effects switch. A numbered effect goes through the range and busy checks, is
 * looked up in the stem table, and then reaches the list overload of playSound, which tests the
 * effects switch. Music enters through playBgMusic, which tests its own switch before choosing a
 * track. The two death sounds also set a busy flag that a one-shot scheduler timer clears later.
 */
#include "SoundMgr.h"

#include "Common.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <string_view>

SoundMgr* g_pSoundShareMgr = nullptr;

namespace {

constexpr std::string_view kSuffix = ".mp3";

// By SoundType value; index 0 and the fight music (which has two tracks) have no single stem.
constexpr std::string_view kStems[] = {
    "",
    "music/sound/button",
    "music/sound/fangta",
    "music/sound/tauplevel",
    "music/sound/cuowu",
    "music/sound/get_money",
    "music/sound/taput",
    "music/sound/changegun",
    "music/sound/feijisheng",
    "music/sound/bomb",
    "music/sound/bingdong",
    "music/sound/yuanzi_bomb",
    "music/sound/fort_1_fire",
    "music/sound/fort_5_fire",
    "music/sound/fort_3_fire",
    "music/sound/fort_5_fire",
    "music/sound/fort_4_fire",
    "music/sound/fort_7_fire",
    "music/sound/fort_8_fire",
    "music/sound/fort_3_fire",
    "music/sound/fort_3_fire",
    "music/sound/gun_1_fire",
    "music/sound/gun_4_fire",
    "music/sound/gun_5_fire",
    "music/sound/gun_6_fire",
    "music/sound/gun_7_fire",
    "music/sound/gun_8_fire",
    "music/sound/gun_7_fire",
    "music/sound/gun_8_fire",
    "music/sound/enemy_1_die",
    "music/sound/enemy_3_die",
    "music/mainbg",
    "",
    "music/victorybg",
    "music/failedbg",
    "music/bossbg",
};
// The table takes its size from its entries, so a stem added or dropped without a matching
// SoundType value stops the build. It holds 36 entries for the values 0 to 35; a swap of two
// entries would go unnoticed.
static_assert(std::size(kStems) == MusicBoss + 1);

constexpr std::string_view kMusicStems[] = {
    "music/mainbg", "music/victorybg", "music/failedbg", "music/fightbg1", "music/fightbg2", "music/bossbg",
};
constexpr int kLastPreloadedEffect = SoundNuke;
// Tracks are numbered from 1, and the names built from these numbers must also stand in
// kMusicStems to be preloaded.
constexpr int kFightTracks = 2;

constexpr const char* kGuardKey1 = "updateSoundState1";
constexpr const char* kGuardKey2 = "updateSoundState2";

std::string withSuffix(std::string_view stem)
{
    return std::string(stem) + std::string(kSuffix);
}

engine::AudioEngine* audio()
{
    return engine::AudioEngine::getInstance();
}

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

// Besides sorting effects from music, this keeps the number within _busy before playSound indexes
// it.
bool isEffect(int type)
{
    return type >= SoundButton && type <= SoundEnemyDie;
}

} // namespace

SoundMgr* SoundMgr::getInstance()
{
    static engine::ProcessSlot<SoundMgr> instanceSlot("SoundMgr");
    // The global is assigned again on each call and set to null by the slot's second function, so
    // it doesn't outlive the manager.
    g_pSoundShareMgr = instanceSlot.get(
        [] {
            engine::RefPtr<SoundMgr> manager = engine::adopt(new SoundMgr());
            manager->init();
            return manager;
        },
        [](SoundMgr&) { g_pSoundShareMgr = nullptr; });
    return g_pSoundShareMgr;
}

SoundMgr::~SoundMgr()
{
    // The guard timers capture this, so they must go with it. existingInstance() is asked so that
    // teardown doesn't bring a director into being.
    if (engine::Director* director = engine::Director::existingInstance())
        director->getScheduler()->unscheduleAllForTarget(this);
}

std::string SoundMgr::fileOf(int type)
{
    // The range test must come first, as it protects the table index. Type 32 has an empty stem
    // and yields an empty string, while 31 yields "music/mainbg.mp3".
    if (type < 1 || type > MusicBoss || kStems[type].empty())
        return {};
    return withSuffix(kStems[type]);
}

void SoundMgr::preloadBgMusic()
{
    for (std::string_view stem : kMusicStems)
        audio()->preloadMusic(withSuffix(stem));
}

void SoundMgr::preloadEffect()
{
    for (int type = SoundButton; type <= kLastPreloadedEffect; ++type)
        audio()->preloadEffect(fileOf(type));
}

void SoundMgr::playBgMusic(int musicType)
{
    // The switch is tested here alone; playFightBg and playBg play whatever its state.
    if (!_musicOn)
        return;
    switch (musicType) {
    case MusicMain:
    case MusicVictory:
    case MusicFailed:
    case MusicBoss: playBg(fileOf(musicType)); break;
    case MusicFight: playFightBg(random(1, kFightTracks)); break;
    default: break;
    }
}

void SoundMgr::playFightBg(int n)
{
    playBg("music/fightbg" + std::to_string(n) + std::string(kSuffix));
}

void SoundMgr::playBg(const std::string& file)
{
    audio()->playMusic(file, true);
}

void SoundMgr::playSound(int soundType, bool loop)
{
    if (!isEffect(soundType) || _busy[static_cast<std::size_t>(soundType)])
        return;
    if (soundType == SoundSoldierDie)
        guard(soundType, &SoundMgr::updateSoundState1, kGuardKey1);
    else if (soundType == SoundEnemyDie)
        guard(soundType, &SoundMgr::updateSoundState2, kGuardKey2);
    // The overload empties the list it is given through a reference, so it needs a named vector.
    std::vector<std::string> files{fileOf(soundType)};
    playSound(files, loop);
}

void SoundMgr::playSound(std::vector<std::string>& files, bool loop)
{
    if (_effectsOn && audio()->getEffectsVolume() > 0)
        for (const std::string& file : files)
            audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    // Emptied even when nothing was played, so a caller can refill the same list without old
    // entries piling up.
    files.clear();
}

void SoundMgr::guard(int soundType, void (SoundMgr::*release)(float), const char* key)
{
    // Dropped sounds never get this far, so they don't extend the quiet time: after one at 0 s,
    // another at 2 s is ignored and the flag still clears at about 3 s.
    _busy[static_cast<std::size_t>(soundType)] = true;
    // The manager is never in a scene, so its timers go straight to the scheduler rather than through
    // the node, which would hold them until it entered one.
    scheduler()->schedule([this, release](float dt) { (this->*release)(dt); }, this, 0, 0, kDeathSoundGuard, false,
                          key);
}

void SoundMgr::setMusicOn(bool inBattle)
{
    // Flipped before the call below, because playBgMusic returns at once while the switch is off.
    _musicOn = !_musicOn;
    if (!_musicOn)
        audio()->stopMusic();
    else
        playBgMusic(inBattle ? MusicFight : MusicMain);
}

void SoundMgr::restoreSwitches(bool musicOn, bool effectsOn)
{
    _musicOn = musicOn;
    _effectsOn = effectsOn;
}

void SoundMgr::setSoundOn()
{
    _effectsOn = !_effectsOn;
    if (!_effectsOn)
        audio()->stopAllEffects();
}

bool SoundMgr::isBusy(int soundType) const
{
    // Takes music numbers too, but only the two death sounds ever have their flag set.
    return soundType >= 0 && soundType <= MusicBoss && _busy[static_cast<std::size_t>(soundType)];
}

void SoundMgr::updateSoundState1(float)
{
    _busy[SoundSoldierDie] = false;
}

void SoundMgr::updateSoundState2(float)
{
    _busy[SoundEnemyDie] = false;
}
