/*
 * Stands between the game and whichever audio backend is installed. A sound name is resolved to a
 * path, numeric arguments are brought into range, and the call is passed on, even for a missing
 * file. The engine itself keeps only the two volumes and the next effect id, so these outlive a
 * change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// NaN is caught first because std::clamp would let it through; a NaN volume therefore becomes 0.
float clamped(float v, float low, float high) { return std::isnan(v) ? low : std::clamp(v, low, high); }

} // namespace

AudioEngine::AudioEngine() : _backend(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance()
{
    static ProcessSlot<AudioEngine> instanceSlot("AudioEngine");
    // The constructor is private, so std::make_unique could not reach it from here.
    return instanceSlot.get([] { return std::unique_ptr<AudioEngine>(new AudioEngine()); });
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // A new backend knows nothing of earlier volume calls, so both stored values are handed to it
    // at once.
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

RecordingAudioBackend* AudioEngine::recording() { return dynamic_cast<RecordingAudioBackend*>(_backend.get()); }

SoundFile AudioEngine::find(std::string_view name) const
{
    SoundFile file{std::string(name), FileUtils::getInstance()->fullPathForFilename(name)};
    if (file.path.empty() && MissingAssets::record("sound", name))
        log("Audio: sound \"%s\" not found", file.name.c_str());
    return file;
}

void AudioEngine::preloadMusic(std::string_view name) { _backend->preloadMusic(find(name)); }
void AudioEngine::playMusic(std::string_view name, bool loop) { _backend->playMusic(find(name), loop); }
void AudioEngine::stopMusic() { _backend->stopMusic(); }
void AudioEngine::pauseMusic() { _backend->pauseMusic(); }
void AudioEngine::resumeMusic() { _backend->resumeMusic(); }
bool AudioEngine::isMusicPlaying() const { return _backend->isMusicPlaying(); }

void AudioEngine::setMusicVolume(float volume)
{
    _musicVolume = clamped(volume, 0.0f, 1.0f);
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(std::string_view name) { _backend->preloadEffect(find(name)); }

int AudioEngine::playEffect(std::string_view name, bool loop, float pitch, float pan, float gain)
{
    SoundFile file = find(name);
    // Ids count up from 1 and a missing file uses none up, so 0 can stand for "no effect".
    int id = file.path.empty() ? 0 : _nextEffectId++;
    // A pitch of zero, below zero or NaN fails the comparison and falls back to 1.
    EffectParams params{loop, pitch > 0.0f ? pitch : 1.0f, clamped(pan, -1.0f, 1.0f), clamped(gain, 0.0f, 1.0f)};
    _backend->playEffect(id, file, params);
    return id;
}

void AudioEngine::stopEffect(int id) { _backend->stopEffect(id); }
bool AudioEngine::isEffectPlaying(int id) const { return id != 0 && _backend->isEffectPlaying(id); }
void AudioEngine::stopAllEffects() { _backend->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { _backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { _backend->resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = clamped(volume, 0.0f, 1.0f);
    _backend->setEffectsVolume(_effectsVolume);
}

} // namespace engine
