/*
 * Drives the audio engine through its public calls and checks two views of the result: what the
 * engine says is playing, and the text lines its recording backend keeps for the requests. Each
 * test starts from a reset process and a temporary package folder with three stub sound files, so
 * ids, volumes and the recording begin fresh. No sound is decoded here; a file only has to exist
 * to be found.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/base/ProcessState.h"

#include "../platform/TempDir.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioEngine;
using engine::MissingAssets;
using Calls = std::vector<std::string>;

class AudioEngineTest : public ::testing::Test {
protected:
    // The package root is set after the reset and before the engine is fetched, the same order the
    // last test repeats when it resets midway.
    void SetUp() override
    {
        // A fatal failure here leaves SetUp and skips the test body, so no test runs with `audio`
        // still null.
        ASSERT_FALSE(root.path().empty()) << "no temporary folder";
        // The content is just the text "mp3": enough for the lookup, since the recording backend
        // plays nothing.
        for (const char* name : {"music/mainbg.mp3", "music/sound/button.mp3", "music/sound/bomb.mp3"})
            root.write(name, "mp3");
        engine::resetProcess();
        engine::FileUtils::getInstance()->setPackageRoot(root.path());
        audio = AudioEngine::getInstance();
    }

    void TearDown() override { engine::resetProcess(); }

    // Asks the engine for its recording on every use, so it reads the current backend even after
    // setBackend has replaced it.
    const Calls& calls() { return audio->recording()->calls(); }

    TempDir root;
    // Not owned. A process reset ends what it points to, so it must be fetched again after one.
    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops)
{
    audio->preloadMusic("music/mainbg.mp3");
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->playMusic("music/mainbg.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // This resume changes no state, yet it still appears in the recording below, as the second
    // "resumeMusic".
    audio->resumeMusic();
    EXPECT_FALSE(audio->isMusicPlaying()) << "nothing to resume after a stop";
    audio->playMusic("music/mainbg.mp3", false);
    // The isMusicPlaying queries leave no line, and the loop flag is written as 1 or 0.
    EXPECT_EQ(calls(), (Calls{"preloadMusic music/mainbg.mp3", "playMusic music/mainbg.mp3 loop=1", "pauseMusic", "resumeMusic", "stopMusic",
                              "resumeMusic", "playMusic music/mainbg.mp3 loop=0"}));
}

TEST_F(AudioEngineTest, EffectsGetIdsAndFollowStopPauseAndResume)
{
    audio->preloadEffect("music/sound/button.mp3");
    int first = audio->playEffect("music/sound/button.mp3");
    int second = audio->playEffect("music/sound/bomb.mp3", true, 1.5f, -0.5f, 0.25f);
    // Ids count up from 1 in a fresh process, which lets the expected lines below name them
    // outright.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    // Started between pause and resume to show that a pause is no lasting mode: only the effects
    // playing at that moment are held.
    int third = audio->playEffect("music/sound/button.mp3");
    EXPECT_TRUE(audio->isEffectPlaying(third)) << "pausing holds what plays, not what comes later";
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_FALSE(audio->isEffectPlaying(third));
    // Arguments left out of playEffect show up with their defaults: loop=0 pitch=1 pan=0 gain=1.
    EXPECT_EQ(calls(), (Calls{"preloadEffect music/sound/button.mp3", "playEffect 1 music/sound/button.mp3 loop=0 pitch=1 pan=0 gain=1",
                              "playEffect 2 music/sound/bomb.mp3 loop=1 pitch=1.5 pan=-0.5 gain=0.25", "stopEffect 1", "pauseAllEffects",
                              "playEffect 3 music/sound/button.mp3 loop=0 pitch=1 pan=0 gain=1", "resumeAllEffects", "stopAllEffects"}));
}

TEST_F(AudioEngineTest, MissingSoundIsRecordedAndLoggedOnceAndPlaysNothing)
{
    engine::LogCapture capture;
    // The preload is the first to miss, so it writes the log line; the playEffect after it adds
    // none.
    audio->preloadEffect("music/sound/cuowu.mp3");
    int id = audio->playEffect("music/sound/cuowu.mp3");
    audio->playMusic("music/victorybg.mp3", true);
    audio->playMusic("music/victorybg.mp3", true);
    // Id 0 stands for "nothing was started", and asking whether it plays is allowed and gives
    // false.
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_FALSE(audio->isMusicPlaying());
    // Four requests for two missing files give two log lines and two entries, while the recording
    // below holds all four requests.
    EXPECT_EQ(capture.lines(), (Calls{"Audio: sound \"music/sound/cuowu.mp3\" not found", "Audio: sound \"music/victorybg.mp3\" not found"}));
    EXPECT_EQ(MissingAssets::entries(), (std::vector<MissingAssets::Entry>{{"sound", "music/sound/cuowu.mp3"}, {"sound", "music/victorybg.mp3"}}));
    EXPECT_EQ(calls(), (Calls{"preloadEffect music/sound/cuowu.mp3 missing", "playEffect 0 music/sound/cuowu.mp3 missing loop=0 pitch=1 pan=0 gain=1",
                              "playMusic music/victorybg.mp3 missing loop=1", "playMusic music/victorybg.mp3 missing loop=1"}))
        << "the request still shows in the recording";
    EXPECT_EQ(audio->playEffect("music/sound/button.mp3"), 1) << "a missing file uses up no id";
}

TEST_F(AudioEngineTest, VolumesAndEffectParametersStayInRange)
{
    struct Case {
        float asked;
        float kept;
    };
    // Volumes are held within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN compares false with
    // everything, so a plain range check could let it through; it has to end as 0.
    const Case volumes[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : volumes) {
        SCOPED_TRACE(c.asked);
        audio->setMusicVolume(c.asked);
        audio->setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio->getMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.kept);
    }
    // Empties the recording so that nothing from the volume calls can show in the effect lines
    // compared below.
    audio->recording()->clearCalls();
    // A pitch of 0 or below falls back to 1, while pan and gain go to the nearest limit: pan 3 to
    // 1 and -3 to -1, gain 2 to 1 and -1 to 0. The loop above left the effects volume at 0, so the
    // recorded gain of 1 also shows that the volume is not multiplied into it.
    audio->playEffect("music/sound/button.mp3", false, 0.0f, 3.0f, 2.0f);
    audio->playEffect("music/sound/button.mp3", false, -1.0f, -3.0f, -1.0f);
    EXPECT_EQ(calls(), (Calls{"playEffect 1 music/sound/button.mp3 loop=0 pitch=1 pan=1 gain=1",
                              "playEffect 2 music/sound/button.mp3 loop=0 pitch=1 pan=-1 gain=0"}));
}

TEST_F(AudioEngineTest, TheRecordingKeepsOnlyRecentCallsAndOneShots)
{
    using engine::RecordingAudioBackend;
    const int loop = audio->playEffect("music/sound/bomb.mp3", true);
    const int firstShot = audio->playEffect("music/sound/button.mp3");
    int lastShot = 0;
    // With the two effects above this makes 3 * kKeptCalls + 2 requests, more than the upper bound
    // below, so the test fails if old lines are never dropped.
    for (std::size_t i = 0; i < 3 * RecordingAudioBackend::kKeptCalls; ++i)
        lastShot = audio->playEffect("music/sound/button.mp3");
    // The size may float between kKeptCalls and just under twice that, which leaves the backend
    // free to drop old lines in batches.
    EXPECT_GE(calls().size(), RecordingAudioBackend::kKeptCalls);
    EXPECT_LT(calls().size(), 2 * RecordingAudioBackend::kKeptCalls);
    EXPECT_EQ(calls().back(), "playEffect " + std::to_string(lastShot) + " music/sound/button.mp3 loop=0 pitch=1 pan=0 gain=1");
    EXPECT_TRUE(audio->isEffectPlaying(loop)) << "a loop plays until stopped";
    // An old one-shot is forgotten and then counts as finished, while the loop, though started
    // even earlier, is kept.
    EXPECT_FALSE(audio->isEffectPlaying(firstShot));
    EXPECT_TRUE(audio->isEffectPlaying(lastShot));
}

TEST_F(AudioEngineTest, NewBackendStartsWithTheCurrentVolumesAndAResetProcessStartsFresh)
{
    audio->setMusicVolume(0.5f);
    audio->setEffectsVolume(0.25f);
    audio->playEffect("music/sound/button.mp3");
    audio->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    // Exactly two lines: the new backend is told the current volumes, and the effect played before
    // the change stays with the replaced one.
    EXPECT_EQ(calls(), (Calls{"setMusicVolume 0.5", "setEffectsVolume 0.25"}));
    audio->setBackend(nullptr);
    // Must be fatal, because calls() goes through this pointer without checking it.
    ASSERT_NE(audio->recording(), nullptr) << "null falls back to a recording backend";

    // The old `audio` pointer is stale from here on, and the package root is set again so that
    // button.mp3 can be found.
    engine::resetProcess();
    engine::FileUtils::getInstance()->setPackageRoot(root.path());
    audio = AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_TRUE(calls().empty());
    // Numbering starts over as well: the effect played before the reset no longer counts.
    EXPECT_EQ(audio->playEffect("music/sound/button.mp3"), 1);
}

} // namespace
