#pragma once

#include "engine/audio/AudioBackend.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

/// Plays nothing and writes down every request as a readable line, e.g.
/// "playEffect 3 music/sound/button.mp3 loop=0 pitch=1 pan=0 gain=1" (a missing file adds " missing").
/// Music and effects count as playing until stopped, since it knows no durations.
class RecordingAudioBackend final : public AudioBackend {
public:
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
    void note(std::string call) { _calls.push_back(std::move(call)); }

    std::vector<std::string> _calls;
    bool _musicLoaded = false;
    bool _musicPaused = false;
    std::set<int> _playing;
    std::set<int> _paused;
};

} // namespace engine
