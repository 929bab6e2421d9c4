#pragma once

#include "engine/audio/AudioBackend.h"

namespace web {

/// Plays the game's music and effects through the page's WebAudio (library.js). Browsers let a page
/// sound only after the player has touched it: until then effects are dropped and the music waits.
class WebAudioBackend final : public engine::AudioBackend {
public:
    void preloadMusic(const engine::SoundFile& file) override;
    void playMusic(const engine::SoundFile& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const engine::SoundFile& file) override;
    void playEffect(int id, const engine::SoundFile& file, const engine::EffectParams& params) override;
    void stopEffect(int id) override;
    bool isEffectPlaying(int id) const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
};

} // namespace web
