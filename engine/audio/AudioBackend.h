#pragma once

#include <string>

namespace engine {

/// A sound as the game named it and where it was found; `path` is empty when the package lacks it.
struct SoundFile {
    std::string name;
    std::string path;
};

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f; ///< -1 left .. 1 right
    float gain = 1.0f; ///< 0 .. 1, on top of the effects volume
};

/// What plays the sounds: the recording backend in tests and headless runs, a device on a host.
/// Every request reaches the backend, also for missing files (empty path), so a recording shows what
/// the game asked for; a device backend ignores those. Volumes are already clamped to 0 .. 1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const SoundFile& file) = 0;
    virtual void playMusic(const SoundFile& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// True while music plays (not while paused or after it ended).
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const SoundFile& file) = 0;
    /// `id` is chosen by the engine, 0 for a missing file.
    virtual void playEffect(int id, const SoundFile& file, const EffectParams& params) = 0;
    virtual void stopEffect(int id) = 0;
    virtual bool isEffectPlaying(int id) const = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
