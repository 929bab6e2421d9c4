#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays nothing and remembers nothing but whether music would be playing: for long runs (a battle of
/// half an hour asks for thousands of sounds nobody hears) and for hosts without an audio device.
class SilentAudioBackend final : public AudioBackend {
public:
    void preloadMusic(const SoundFile&) override {}
    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override { _paused = true; }
    void resumeMusic() override { _paused = false; }
    bool isMusicPlaying() const override { return _loaded && !_paused; }
    void setMusicVolume(float) override {}

    void preloadEffect(const SoundFile&) override {}
    void playEffect(int, const SoundFile&, const EffectParams&) override {}
    void stopEffect(int) override {}
    bool isEffectPlaying(int) const override { return false; }
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    bool _loaded = false;
    bool _paused = false;
};

} // namespace engine
