#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <map>
#include <memory>

namespace android_host {

/// One sound on the device's output: made for one file, decoded and mixed by the device itself.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    /// Linear gain 0 .. 1, pan -1 (left) .. 1 (right), pitch as a rate (1 normal); a device that cannot
    /// change the rate ignores it.
    virtual void setVolume(float gain) = 0;
    virtual void setPan(float pan) = 0;
    virtual void setPitch(float pitch) = 0;
    /// True once a one-shot sound has played to its end. May be set from the device's own thread.
    virtual bool isFinished() const = 0;
};

/// What makes players: OpenSL ES on the phone, a recording fake in tests.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    /// A player for the file, stopped; null (with a log line) when the device cannot play it.
    virtual std::unique_ptr<SoundPlayer> open(const engine::SoundFile& file, bool loop) = 0;
    /// How many players the device plays at once.
    virtual std::size_t maxPlayers() const = 0;
};

/// The engine's audio backend over a device that plays each sound with a player of its own: the music
/// and the effects' state (ids, volumes, pauses) is kept here, the decoding and mixing is the device's.
/// A new effect beyond the device's players takes the place of the oldest one-shot effect; when only
/// looping effects play, it is not heard.
class PlayerAudioBackend final : public engine::AudioBackend {
public:
    explicit PlayerAudioBackend(std::unique_ptr<SoundDevice> device);
    ~PlayerAudioBackend() override;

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

    /// Effects holding a player now.
    std::size_t effectPlayers() const { return _effects.size(); }

private:
    struct Effect {
        std::unique_ptr<SoundPlayer> player;
        float gain = 1;
        bool loop = false;
        bool paused = false;
    };

    void dropFinishedEffects();
    /// Frees a player for a new effect; false when every one is held by a looping effect.
    bool makeRoom();

    // Declared first so it is destroyed last, after every player it made.
    std::unique_ptr<SoundDevice> _device;
    std::unique_ptr<SoundPlayer> _music;
    bool _musicPaused = false;
    float _musicVolume = 1;
    /// By id, which the engine hands out in increasing order: the first entry is the oldest.
    std::map<int, Effect> _effects;
    float _effectsVolume = 1;
};

/// A linear gain 0 .. 1 as the device's attenuation in millibels (0 at full gain, `floor` for silence).
int millibelsFor(float gain, int floor);

} // namespace android_host
