/*
 * Checks how the audio backend turns music and effect requests into calls on a limited set of
 * players. A fake device and its fake players write into one shared log, so the tests can compare
 * the exact order of calls, count the players still open and make a sound end by itself. The
 * fixture owns that log, and the backends built on it are locals of the tests, gone before it is.
 * A last test covers the conversion of gain into attenuation.
 */
#include "PlayerAudioBackend.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using android_host::PlayerAudioBackend;
using engine::EffectParams;
using engine::SoundFile;

/// What the device's players were told, one line per call, e.g. "music/a.mp3 volume 0.5".
struct DeviceLog {
    std::vector<std::string> lines;
    // Players alive now: raised by a player's constructor and lowered by its destructor, so 0
    // means the backend has let go of them all.
    int open = 0;
    // Points into the living players, in the order they were opened. Setting a flag makes that
    // sound end by itself. Closing a player erases its entry, which moves the later ones down by
    // one.
    std::vector<bool*> finishedFlags;
};

class FakePlayer final : public android_host::SoundPlayer {
public:
    FakePlayer(DeviceLog& log, std::string name) : _log(log), _name(std::move(name))
    {
        ++_log.open;
        _log.finishedFlags.push_back(&_finished);
    }
    ~FakePlayer() override
    {
        --_log.open;
        // Without this the log would keep a pointer into a destroyed player, and the tests'
        // indices would count closed ones.
        std::erase(_log.finishedFlags, &_finished);
        note("closed");
    }
    void play() override { note("play"); }
    void pause() override { note("pause"); }
    void setVolume(float gain) override { note("volume " + format(gain)); }
    void setPan(float pan) override { note("pan " + format(pan)); }
    void setPitch(float pitch) override { note("pitch " + format(pitch)); }
    bool isFinished() const override { return _finished; }

private:
    static std::string format(float value)
    {
        char text[32];
        // %g drops trailing zeros, so the expected lines can say "0.5" and "1".
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
    void note(const std::string& what) { _log.lines.push_back(_name + " " + what); }

    DeviceLog& _log;
    std::string _name;
    bool _finished = false;
};

class FakeDevice final : public android_host::SoundDevice {
public:
    FakeDevice(DeviceLog& log, std::size_t players) : _log(log), _players(players) {}
    std::unique_ptr<android_host::SoundPlayer> open(const SoundFile& file, bool loop) override
    {
        // Stands for a file the device cannot play: no player is made and no line is logged.
        if (file.name == "broken.mp3")
            return nullptr;
        _log.lines.push_back(file.name + " open" + (loop ? " loop" : ""));
        return std::make_unique<FakePlayer>(_log, file.name);
    }
    std::size_t maxPlayers() const override { return _players; }

private:
    DeviceLog& _log;
    std::size_t _players;
};

// The second field is the path. Tests that want a missing file leave it empty instead.
SoundFile sound(const std::string& name) { return {name, "/android_asset/" + name}; }

class PlayerAudioBackendTest : public testing::Test {
protected:
    std::unique_ptr<PlayerAudioBackend> make(std::size_t players)
    {
        return std::make_unique<PlayerAudioBackend>(std::make_unique<FakeDevice>(device, players));
    }
    std::vector<std::string> take()
    {
        // A moved-from vector has no promised content, so it is cleared to make the next take()
        // start from nothing.
        std::vector<std::string> lines = std::move(device.lines);
        device.lines.clear();
        return lines;
    }
    DeviceLog device;
};

TEST_F(PlayerAudioBackendTest, MusicPlaysPausesResumesAndIsReplaced)
{
    auto audio = make(8);
    audio->setMusicVolume(0.5f);
    audio->playMusic(sound("music/a.mp3"), true);
    // The volume comes before play, so the tune does not start at another loudness.
    EXPECT_EQ(take(), (std::vector<std::string>{"music/a.mp3 open loop", "music/a.mp3 volume 0.5", "music/a.mp3 play"}));
    EXPECT_TRUE(audio->isMusicPlaying());

    audio->pauseMusic();
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(take(), (std::vector<std::string>{"music/a.mp3 pause", "music/a.mp3 play"})) << "each once";

    audio->setMusicVolume(0.25f);
    audio->playMusic(sound("music/b.mp3"), false);
    // The old tune follows the new volume first, then it is closed before the next one opens. Its
    // flag left the list with it, so the last flag is that of music/b.mp3.
    EXPECT_EQ(take(), (std::vector<std::string>{"music/a.mp3 volume 0.25", "music/a.mp3 closed", "music/b.mp3 open",
                                                "music/b.mp3 volume 0.25", "music/b.mp3 play"}));
    *device.finishedFlags.back() = true;
    EXPECT_FALSE(audio->isMusicPlaying()) << "a one-shot tune that ended";

    audio->playMusic({"music/none.mp3", ""}, true);
    EXPECT_FALSE(audio->isMusicPlaying()) << "a missing tune stops the last one and plays nothing";
    EXPECT_EQ(device.open, 0);
    audio->resumeMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(PlayerAudioBackendTest, EffectsTakeTheirGainPanAndPitchAndFollowTheEffectsVolume)
{
    auto audio = make(8);
    audio->setEffectsVolume(0.5f);
    audio->playEffect(1, sound("hit.mp3"), EffectParams{false, 1.5f, -0.5f, 0.5f});
    // The effect's own gain is multiplied by the effects volume: 0.5 * 0.5 = 0.25. Raising the
    // effects volume to 1 later sends 1 * 0.5 = 0.5 to the player already sounding.
    EXPECT_EQ(take(), (std::vector<std::string>{"hit.mp3 open", "hit.mp3 volume 0.25", "hit.mp3 pan -0.5",
                                                "hit.mp3 pitch 1.5", "hit.mp3 play"}));
    EXPECT_TRUE(audio->isEffectPlaying(1));
    audio->setEffectsVolume(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"hit.mp3 volume 0.5"}));

    // Three requests that must not take a player: the id 0, a sound without a path, and a file the
    // device returns null for.
    audio->playEffect(0, sound("hit.mp3"), {});
    audio->playEffect(2, {"none.mp3", ""}, {});
    audio->playEffect(3, sound("broken.mp3"), {});
    EXPECT_EQ(audio->effectPlayers(), 1u) << "missing and unplayable sounds take no player";

    *device.finishedFlags.front() = true;
    EXPECT_FALSE(audio->isEffectPlaying(1));
    // An ended effect no longer counts as playing, and after the stop its player is closed too.
    audio->stopEffect(1);
    EXPECT_EQ(device.open, 0);
}

TEST_F(PlayerAudioBackendTest, PausingAllEffectsHoldsThemUntilResumed)
{
    auto audio = make(8);
    audio->playEffect(1, sound("a.mp3"), {});
    audio->playEffect(2, sound("b.mp3"), EffectParams{true});
    // Throws away the lines of opening and starting, so that only pauses and resumes are compared
    // below.
    take();
    audio->pauseAllEffects();
    audio->pauseAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(1));
    EXPECT_FALSE(audio->isEffectPlaying(2));
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(2));
    EXPECT_EQ(take(), (std::vector<std::string>{"a.mp3 pause", "b.mp3 pause", "a.mp3 play", "b.mp3 play"}));
    audio->stopAllEffects();
    EXPECT_EQ(device.open, 0);
}

// The limit counts the music as well: one tune, one loop and two one-shots fill the 4 players. The
// next effect therefore needs a place, which neither the tune nor the loop gives up.
TEST_F(PlayerAudioBackendTest, ANewEffectBeyondThePlayersTakesTheOldestOneShotsPlace)
{
    auto audio = make(4);
    audio->playMusic(sound("music/a.mp3"), true);
    audio->playEffect(1, sound("loop.mp3"), EffectParams{true});
    audio->playEffect(2, sound("one.mp3"), {});
    audio->playEffect(3, sound("two.mp3"), {});
    EXPECT_EQ(device.open, 4);

    audio->playEffect(4, sound("three.mp3"), {});
    EXPECT_EQ(device.open, 4);
    EXPECT_TRUE(audio->isEffectPlaying(1)) << "a loop keeps its player";
    EXPECT_FALSE(audio->isEffectPlaying(2)) << "the oldest one-shot made way";
    EXPECT_TRUE(audio->isEffectPlaying(3));
    EXPECT_TRUE(audio->isEffectPlaying(4));

    *device.finishedFlags[2] = true; // two.mp3 ended by itself
    // With one.mp3 closed, the flags are those of the tune, the loop, two.mp3 and three.mp3, so
    // index 2 is two.mp3. It has ended, so three.mp3, though a one-shot too, keeps playing.
    audio->playEffect(5, sound("four.mp3"), {});
    EXPECT_TRUE(audio->isEffectPlaying(4)) << "an ended effect's player is taken first";
    EXPECT_TRUE(audio->isEffectPlaying(5));
}

TEST_F(PlayerAudioBackendTest, OnlyLoopsPlayingLeavesANewEffectUnheardWithALogLine)
{
    auto audio = make(2);
    audio->playEffect(1, sound("loop1.mp3"), EffectParams{true});
    audio->playEffect(2, sound("loop2.mp3"), EffectParams{true});
    engine::LogCapture log;
    audio->playEffect(3, sound("shot.mp3"), {});
    EXPECT_FALSE(audio->isEffectPlaying(3));
    EXPECT_TRUE(log.contains("Audio: every player holds a looping sound; \"shot.mp3\" is not heard"));
    // Neither loop was closed to make room, and no third player was opened.
    EXPECT_EQ(device.open, 2);
}

TEST(Millibels, GainBecomesAttenuation)
{
    const int floor = -32768;
    struct Case {
        float gain;
        int expected;
    };
    // The values follow 2000 * log10(gain): 0.5 gives -602.06, rounded to -602, and 0.001 gives
    // -6000. Gains above 1 are held at 0. Zero and negative gains have no logarithm and take the
    // floor, as does 1e-30, whose -60000 lies below it.
    const Case cases[] = {{1, 0}, {2, 0}, {0.5f, -602}, {0.1f, -2000}, {0.001f, -6000}, {0, floor}, {-1, floor}, {1e-30f, floor}};
    for (const Case& c : cases)
        EXPECT_EQ(android_host::millibelsFor(c.gain, floor), c.expected) << c.gain;
}

} // namespace
