/*
 * Runs the audio engine on the real SDL backend, with sound files from the test data folder
 * instead of stubs. Each test resets the process, opens SDL on its dummy driver and hands the
 * backend to the engine, then works through the engine alone. Playback state and log lines are
 * what gets checked, since no sound can be heard. Without ENGINE_HAVE_SDL_MIXER the file compiles
 * to no tests.
 */
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/ProcessState.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(ENGINE_HAVE_SDL_MIXER)

namespace {

using engine::AudioEngine;

// SDL's dummy driver takes the samples without a sound card, so this runs on any machine.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    // The driver variable has to be set before the backend is created, because SDL reads it when
    // it opens audio; the final 1 overwrites a value already in the environment.
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::resetProcess();
        engine::FileUtils::getInstance()->setPackageRoot(IRONHOLD_TEST_DIR "/data");
        audio = AudioEngine::getInstance();
        auto backend = engine::createSdlAudioBackend();
        // A null backend means the device did not open. The skip leaves SetUp and passes over the
        // test body, but TearDown still runs.
        if (!backend)
            GTEST_SKIP() << "SDL could not open even its dummy audio driver";
        audio->setBackend(std::move(backend));
    }

    void TearDown() override { engine::resetProcess(); }

    AudioEngine* audio = nullptr;
};

TEST_F(SdlAudioBackendTest, PlaysMp3MusicWithPauseResumeAndStop)
{
    audio->preloadMusic("music/beep.mp3");
    audio->playMusic("music/beep.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    // The volume changes while music plays, so the call reaches a live stream; only the stop after
    // it is checked.
    audio->setMusicVolume(0.5f);
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, PlaysMp3EffectsAndStopsThemById)
{
    // Both effects loop, so neither can run out by itself and make a later check depend on timing.
    int first = audio->playEffect("music/beep.mp3", true, 1.0f, -1.0f, 0.5f);
    int second = audio->playEffect("music/beep.mp3", true);
    // Fatal, since 0 means nothing started and the checks by id would then have no meaning.
    ASSERT_NE(first, 0);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    audio->resumeAllEffects();
    audio->setEffectsVolume(0.3f);
    // Still playing after both the resume and a volume change made in mid-play.
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
}

// SDL_mixer marks a paused channel with the tick count of the pause, which reads as "not paused" in
// the first millisecond after the device opened: a tiny file played and paused at once lands there.
TEST_F(SdlAudioBackendTest, APauseRightAfterTheDeviceOpenedHoldsUntilResumed)
{
    // The file is tiny, so it loops: otherwise "not playing" could mean it had ended rather than
    // paused.
    int effect = audio->playEffect("music/tick.wav", true);
    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(effect));
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    // Music is paused at once too, to check the same early moment on its separate path.
    audio->playMusic("music/tick.wav", true);
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, UndecodableAndMissingFilesAreReportedWithoutPlaying)
{
    engine::LogCapture capture;
    // This file is found but cannot be decoded, unlike none.mp3 below, which is not found at all.
    int broken = audio->playEffect("music/broken.mp3");
    (void)audio->playEffect("music/broken.mp3");
    audio->playMusic("music/broken.mp3", true);
    EXPECT_FALSE(audio->isEffectPlaying(broken));
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->playEffect("music/none.mp3"), 0);
    // The first effect and the music each log a line, the second effect adds nothing, and the
    // missing file gives the third. Fatal, because the lines are indexed next.
    ASSERT_EQ(capture.lines().size(), 3u) << "one line per broken file and use, none repeated";
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves open
    // the reason that may follow it.
    EXPECT_EQ(capture.lines()[0].rfind("Audio: cannot load \"music/broken.mp3\"", 0), 0u) << capture.lines()[0];
    EXPECT_EQ(capture.lines()[1].rfind("Audio: cannot load \"music/broken.mp3\"", 0), 0u) << capture.lines()[1];
    EXPECT_EQ(capture.lines()[2], "Audio: sound \"music/none.mp3\" not found");
}

} // namespace

#endif
