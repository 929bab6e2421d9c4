#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string_view>

namespace engine {

class RecordingAudioBackend;

/// Background music and sound effects. Names are looked up in the package like any other file; a
/// missing one is recorded as a missing "sound", logged once, and plays nothing.
class AudioEngine {
public:
    static AudioEngine* getInstance();

    /// Takes over the backend; null means a recording backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }
    /// The backend when it is the recording one (what tests inspect), else null.
    RecordingAudioBackend* recording();

    void preloadMusic(std::string_view name);
    void playMusic(std::string_view name, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }

    void preloadEffect(std::string_view name);
    /// The effect's id for stopEffect, or 0 when the file is missing.
    int playEffect(std::string_view name, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(int id);
    bool isEffectPlaying(int id) const;
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

private:
    AudioEngine();
    SoundFile find(std::string_view name) const;

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    int _nextEffectId = 1;
};

} // namespace engine
