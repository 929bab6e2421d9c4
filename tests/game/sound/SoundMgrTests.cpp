/*
 * Tests the sound manager through the text log of a recording audio backend, so no sound device is
 * involved in the checks. The fixture filters the log by call name, splits each entry into words
 * and turns it into file names and loop flags. Time moves only through director ticks, which is
 * what lets the quiet period of the death sounds run out. Each test starts from a reset process,
 * with an empty log and both switches on.
 */
#include "SoundMgr.h"

#include "../GameProcessReset.h"

#include "Common.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One play call reduced to what the tests compare; the defaulted equality lets whole vectors be
// matched at once.
struct Played {
    std::string file;
    bool loop = false;
    bool operator==(const Played&) const = default;
};

// GoogleTest finds this operator and prints readable entries when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Played& p)
{
    return out << p.file << (p.loop ? " (loop)" : "");
}

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameProcess(); }
    void TearDown() override { resetGameProcess(); }

    // Asks for the instance each time, because a reset in the middle of a test would leave a
    // stored pointer dangling.
    static SoundMgr* sounds() { return SoundMgr::getInstance(); }

    // The added blank makes the kind match a whole first word, not the start of a longer one. The
    // second comparison catches entries that consist of the word alone.
    static std::vector<std::string> calls(std::string_view kind)
    {
        std::vector<std::string> found;
        for (const std::string& call : engine::AudioEngine::getInstance()->recording()->calls())
            if (call.rfind(std::string(kind) + " ", 0) == 0 || call == kind)
                found.push_back(call);
        return found;
    }

    // Splits at white space, so it relies on file names without blanks.
    static std::vector<std::string> words(const std::string& call)
    {
        std::istringstream in(call);
        std::vector<std::string> parts;
        for (std::string word; in >> word;)
            parts.push_back(word);
        return parts;
    }

    // "playEffect <id> <file> [missing] loop=<0|1> ..." and "playMusic <file> [missing] loop=<0|1>".
    static std::vector<Played> played(std::string_view kind)
    {
        std::vector<Played> result;
        for (const std::string& call : calls(kind)) {
            std::vector<std::string> parts = words(call);
            Played p;
            // An effect entry has an id before the file: "playEffect 3 music/sound/bomb.mp3
            // loop=0" has its file at index 2, a music entry at index 1. at() throws if the entry
            // is shorter.
            p.file = parts.at(kind == "playEffect" ? 2 : 1);
            // The flag is found by its prefix, because the optional word "missing" shifts its
            // position.
            for (const std::string& part : parts)
                if (part.rfind("loop=", 0) == 0)
                    p.loop = part == "loop=1";
            result.push_back(p);
        }
        return result;
    }

    // "preloadMusic <file> [missing]", "preloadEffect <file> [missing]".
    static std::vector<std::string> preloaded(std::string_view kind)
    {
        std::vector<std::string> files;
        for (const std::string& call : calls(kind))
            files.push_back(words(call).at(1));
        return files;
    }

    static std::vector<Played> effects() { return played("playEffect"); }
    static std::vector<Played> music() { return played("playMusic"); }
    static void clearCalls() { engine::AudioEngine::getInstance()->recording()->clearCalls(); }

    // Half a step of slack absorbs rounding in the sum. For 0.3 s, t takes the values 0, 0.1 and
    // 0.2, and 0.3 + 0.05 ends the loop after three ticks.
    static void advance(float seconds, float step = 0.1f)
    {
        for (float t = 0; t + step / 2 < seconds; t += step)
            engine::Director::getInstance()->tick(step);
    }
};

TEST_F(SoundMgrTest, EveryTypeHasItsFile)
{
    // The index is the type number, so the order matters. Types may share a file, as 13 and 15 do
    // with fort_5_fire.mp3, and 0, 32 and 36 have no single file.
    const std::vector<std::string> expected = {
        "",
        "music/sound/button.mp3",
        "music/sound/fangta.mp3",
        "music/sound/tauplevel.mp3",
        "music/sound/cuowu.mp3",
        "music/sound/get_money.mp3",
        "music/sound/taput.mp3",
        "music/sound/changegun.mp3",
        "music/sound/feijisheng.mp3",
        "music/sound/bomb.mp3",
        "music/sound/bingdong.mp3",
        "music/sound/yuanzi_bomb.mp3",
        "music/sound/fort_1_fire.mp3",
        "music/sound/fort_5_fire.mp3",
        "music/sound/fort_3_fire.mp3",
        "music/sound/fort_5_fire.mp3",
        "music/sound/fort_4_fire.mp3",
        "music/sound/fort_7_fire.mp3",
        "music/sound/fort_8_fire.mp3",
        "music/sound/fort_3_fire.mp3",
        "music/sound/fort_3_fire.mp3",
        "music/sound/gun_1_fire.mp3",
        "music/sound/gun_4_fire.mp3",
        "music/sound/gun_5_fire.mp3",
        "music/sound/gun_6_fire.mp3",
        "music/sound/gun_7_fire.mp3",
        "music/sound/gun_8_fire.mp3",
        "music/sound/gun_7_fire.mp3",
        "music/sound/gun_8_fire.mp3",
        "music/sound/enemy_1_die.mp3",
        "music/sound/enemy_3_die.mp3",
        "music/mainbg.mp3",
        "",
        "music/victorybg.mp3",
        "music/failedbg.mp3",
        "music/bossbg.mp3",
        "",
    };
    for (int type = 0; type < static_cast<int>(expected.size()); ++type)
        EXPECT_EQ(SoundMgr::fileOf(type), expected[static_cast<std::size_t>(type)]) << "type " << type;
    EXPECT_EQ(SoundMgr::fileOf(-1), "");
}

TEST_F(SoundMgrTest, EffectsPlayTheirFileOnceAtPlainSettings)
{
    // Relies on the effect types being consecutive. Each type is played once, so the guard on
    // death sounds never interferes.
    for (int type = SoundButton; type <= SoundEnemyDie; ++type) {
        SCOPED_TRACE(type);
        clearCalls();
        // SoundBomb alone asks for a loop, which covers both values of the flag in one pass.
        sounds()->playSound(type, type == SoundBomb);
        EXPECT_EQ(effects(), (std::vector<Played>{{SoundMgr::fileOf(type), type == SoundBomb}}));
        for (const std::string& call : calls("playEffect"))
            EXPECT_NE(call.find("pitch=1 pan=0 gain=1"), std::string::npos) << call;
    }
}

TEST_F(SoundMgrTest, TypesWithoutAnEffectPlayNothing)
{
    for (int type : std::vector<int>{0, -3, MusicMain, MusicFight, MusicBoss, 99})
        sounds()->playSound(type, false);
    // The whole log must be empty, not just its effects: a music type given to playSound must not
    // start music either.
    EXPECT_TRUE(engine::AudioEngine::getInstance()->recording()->calls().empty());
}

TEST_F(SoundMgrTest, ADeathSoundKeepsItsKindQuietForThreeSeconds)
{
    // Ten requests 0.1 s apart cover the first second; only the one at 0 s may be heard.
    for (int i = 0; i < 10; ++i) {
        sounds()->playSound(SoundSoldierDie, false);
        advance(0.1f);
    }
    EXPECT_EQ(effects().size(), 1u);
    // The other death sound has a guard of its own.
    sounds()->playSound(SoundEnemyDie, false);
    EXPECT_EQ(effects().size(), 2u);

    advance(1.8f); // 2.8 s after the first soldier
    // This refused request must not start the three seconds again, or the sound would still be
    // held back at 3.1 s.
    sounds()->playSound(SoundSoldierDie, false);
    EXPECT_EQ(effects().size(), 2u);
    advance(0.3f); // 3.1 s
    EXPECT_FALSE(sounds()->isBusy(SoundSoldierDie));
    // The enemy sound began at 1.0 s, so its own guard is only 2.1 s old here.
    EXPECT_TRUE(sounds()->isBusy(SoundEnemyDie));
    sounds()->playSound(SoundSoldierDie, false);
    EXPECT_EQ(effects().size(), 3u);
    EXPECT_EQ(effects().back().file, SoundMgr::fileOf(SoundSoldierDie));
}

TEST_F(SoundMgrTest, OtherEffectsAreNeverHeldBack)
{
    for (int i = 0; i < 5; ++i)
        sounds()->playSound(SoundBomb, false);
    EXPECT_EQ(effects().size(), 5u);
    EXPECT_FALSE(sounds()->isBusy(SoundBomb));
}

TEST_F(SoundMgrTest, WithEffectsOffNothingPlaysButTheDeathGuardStillStarts)
{
    // setSoundOn takes no argument and flips the switch: this first call turns effects off and
    // stops those playing, the next one turns them on.
    sounds()->setSoundOn();
    ASSERT_FALSE(sounds()->isEffectsOn());
    EXPECT_EQ(calls("stopAllEffects").size(), 1u);
    sounds()->playSound(SoundButton, false);
    sounds()->playSound(SoundSoldierDie, false);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(sounds()->isBusy(SoundSoldierDie));

    sounds()->setSoundOn();
    EXPECT_EQ(calls("stopAllEffects").size(), 1u) << "switching on stops nothing";
    // The guard began with the request made while effects were off, so the sound stays quiet even
    // though they are on again.
    sounds()->playSound(SoundSoldierDie, false);
    EXPECT_TRUE(effects().empty());
    advance(3.1f);
    sounds()->playSound(SoundSoldierDie, false);
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(SoundMgrTest, SilentEffectsVolumePlaysNothingAndEmptiesTheList)
{
    engine::AudioEngine::getInstance()->setEffectsVolume(0);
    std::vector<std::string> files{"music/sound/button.mp3", "music/sound/bomb.mp3"};
    // This overload takes a list of files and empties the caller's vector, even when the volume is
    // zero and nothing plays. That is why files is filled again below.
    sounds()->playSound(files, false);
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(effects().empty());

    engine::AudioEngine::getInstance()->setEffectsVolume(0.5f);
    files = {"music/sound/button.mp3", "music/sound/bomb.mp3"};
    sounds()->playSound(files, true);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(effects(), (std::vector<Played>{{"music/sound/button.mp3", true}, {"music/sound/bomb.mp3", true}}));
}

TEST_F(SoundMgrTest, MusicTypesLoopTheirTrack)
{
    struct Case {
        int type;
        const char* file;
    };
    for (Case c : {Case{MusicMain, "music/mainbg.mp3"}, Case{MusicVictory, "music/victorybg.mp3"},
                   Case{MusicFailed, "music/failedbg.mp3"}, Case{MusicBoss, "music/bossbg.mp3"}}) {
        clearCalls();
        sounds()->playBgMusic(c.type);
        EXPECT_EQ(music(), (std::vector<Played>{{c.file, true}})) << c.type;
    }
    clearCalls();
    // These are types without a track: none at all, both ends of the effects, and 36, the last
    // entry of the file table, which is empty.
    for (int type : std::vector<int>{0, SoundButton, SoundEnemyDie, 36})
        sounds()->playBgMusic(type);
    EXPECT_TRUE(music().empty());
}

TEST_F(SoundMgrTest, FightMusicIsEitherTrackAtRandom)
{
    // The fixed seed keeps the picks the same from run to run; 40 requests give both tracks room
    // to turn up.
    seedRandom(7);
    std::set<std::string> tracks;
    for (int i = 0; i < 40; ++i)
        sounds()->playBgMusic(MusicFight);
    for (const Played& p : music()) {
        EXPECT_TRUE(p.loop);
        tracks.insert(p.file);
    }
    // Each request starts a track, even while another one is playing.
    EXPECT_EQ(music().size(), 40u);
    EXPECT_EQ(tracks, (std::set<std::string>{"music/fightbg1.mp3", "music/fightbg2.mp3"}));
}

TEST_F(SoundMgrTest, MusicSwitch)
{
    // The call flips the switch whatever its argument. The argument matters on the way back on:
    // true starts one of the fight tracks, false the main track.
    sounds()->setMusicOn(true);
    EXPECT_FALSE(sounds()->isMusicOn());
    EXPECT_EQ(calls("stopMusic").size(), 1u);
    sounds()->playBgMusic(MusicMain);
    EXPECT_TRUE(music().empty()) << "music is off";

    // The main track asked for while music was off is not remembered; the argument alone decides
    // what starts.
    sounds()->setMusicOn(true);
    ASSERT_EQ(music().size(), 1u);
    EXPECT_TRUE(music()[0].file == "music/fightbg1.mp3" || music()[0].file == "music/fightbg2.mp3") << music()[0];

    sounds()->setMusicOn(false);
    // Drops the entries so far, so that only the track started by the next switch remains to
    // compare.
    clearCalls();
    sounds()->setMusicOn(false);
    EXPECT_EQ(music(), (std::vector<Played>{{"music/mainbg.mp3", true}}));
}

TEST_F(SoundMgrTest, PreloadsMusicAndInterfaceEffects)
{
    sounds()->preloadBgMusic();
    // The order counts, since the vectors are compared element by element, and both fight tracks
    // have to be loaded.
    std::vector<std::string> expectedMusic = {"music/mainbg.mp3",   "music/victorybg.mp3", "music/failedbg.mp3",
                                              "music/fightbg1.mp3", "music/fightbg2.mp3",  "music/bossbg.mp3"};
    EXPECT_EQ(preloaded("preloadMusic"), expectedMusic);

    sounds()->preloadEffect();
    std::vector<std::string> expectedEffects;
    // The range ends at SoundNuke; preloading one more effect would make the comparison fail.
    for (int type = SoundButton; type <= SoundNuke; ++type)
        expectedEffects.push_back(SoundMgr::fileOf(type));
    EXPECT_EQ(preloaded("preloadEffect"), expectedEffects);
}

TEST_F(SoundMgrTest, BothSwitchesStartOnForEveryNewManager)
{
    // Both switches are turned off first, so finding them on after the reset shows that the new
    // manager does not take over the old settings.
    sounds()->setMusicOn(false);
    sounds()->setSoundOn();
    resetGameProcess();
    EXPECT_TRUE(sounds()->isMusicOn());
    EXPECT_TRUE(sounds()->isEffectsOn());
    // The global pointer and getInstance must lead to the same object once the manager has been
    // made again.
    EXPECT_EQ(g_pSoundShareMgr, sounds());
}

} // namespace
