#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Plays nothing and writes down every request as a readable line, e.g.
/// "playEffect 3 music/sound/button.mp3 loop=0 pitch=1 pan=0 gain=1" (a missing file adds " missing").
/// Music and effects count as playing until stopped, since it knows no durations; a one-shot effect
/// also ends once kRecentOneShots later ones have started. Only recent calls are kept, so a long
/// session does not grow without end.
class RecordingAudioBackend final : public AudioBackend {
public:
    /// calls() holds at least this many of the latest calls (all of them while there are fewer).
    static constexpr std::size_t kKeptCalls = 4096;
    static constexpr std::size_t kRecentOneShots = 256;

    const std::vector<std::string>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

    void preloadMusic(const SoundFile& file) override;
    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return _musicLoaded && !_musicPaused; }
    void setMusicVolume(float volume) override;

    void preloadEffect(const SoundFile& file) override;
    void playEffect(int id, const SoundFile& file, const EffectParams& params) override;
    void stopEffect(int id) override;
    bool isEffectPlaying(int id) const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    void note(std::string call);
    void forgetOldOneShots();

    std::vector<std::string> _calls;
    std::deque<int> _oneShots;
    bool _musicLoaded = false;
    bool _musicPaused = false;
    std::set<int> _playing;
    std::set<int> _paused;
};

} // namespace engine
