/*
 * Keeps one music player and a map of effect players, all opened from the device, and remembers
 * volumes and pauses so they also hold for players made later. An effect that has ended stays in
 * the map until the next playEffect clears it out through makeRoom, so the map can briefly count
 * silent players. The state has no lock, so calls must not overlap.
 */
#include "PlayerAudioBackend.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace android_host {

int millibelsFor(float gain, int floor)
{
    // Written as a negation so that NaN also gives the floor; zero has no finite logarithm.
    if (!(gain > 0))
        return floor;
    // A gain of 0.5 gives about -602 millibels and 1 gives 0; anything above 1 is capped, so the
    // result is never positive.
    const double millibels = 2000.0 * std::log10(std::min(gain, 1.0f));
    return std::max(floor, static_cast<int>(std::lround(millibels)));
}

PlayerAudioBackend::PlayerAudioBackend(std::unique_ptr<SoundDevice> device) : _device(std::move(device)) {}

PlayerAudioBackend::~PlayerAudioBackend()
{
    _effects.clear();
    _music.reset();
}

// A player opens its file when it is made; there is nothing to warm up before.
void PlayerAudioBackend::preloadMusic(const engine::SoundFile&) {}
void PlayerAudioBackend::preloadEffect(const engine::SoundFile&) {}

void PlayerAudioBackend::playMusic(const engine::SoundFile& file, bool loop)
{
    // The old track ends before the new one is opened, which frees its player. It stays ended when
    // the path is empty or the file cannot be opened.
    stopMusic();
    if (file.path.empty())
        return;
    _music = _device->open(file, loop);
    if (!_music)
        return;
    _music->setVolume(_musicVolume);
    _music->play();
}

void PlayerAudioBackend::stopMusic()
{
    _music.reset();
    _musicPaused = false;
}

void PlayerAudioBackend::pauseMusic()
{
    if (!_music || _musicPaused)
        return;
    _music->pause();
    _musicPaused = true;
}

void PlayerAudioBackend::resumeMusic()
{
    if (!_music || !_musicPaused)
        return;
    _music->play();
    _musicPaused = false;
}

bool PlayerAudioBackend::isMusicPlaying() const { return _music && !_musicPaused && !_music->isFinished(); }

void PlayerAudioBackend::setMusicVolume(float volume)
{
    _musicVolume = volume;
    if (_music)
        _music->setVolume(volume);
}

void PlayerAudioBackend::dropFinishedEffects()
{
    // Ended players are destroyed here, on the caller's thread, because the device's thread may
    // only mark them finished.
    std::erase_if(_effects, [](const auto& entry) { return entry.second.player->isFinished(); });
}

bool PlayerAudioBackend::makeRoom()
{
    dropFinishedEffects();
    // The music holds a player of its own.
    const std::size_t reserved = _music ? 1 : 0;
    // The test keeps the unsigned subtraction from wrapping. With 16 players, music leaves 15 for
    // effects.
    const std::size_t forEffects = _device->maxPlayers() > reserved ? _device->maxPlayers() - reserved : 0;
    // Stops one below the limit: at 15 of 15 the oldest one-shot goes and 14 remain. With a limit
    // of 0 the loop runs out of one-shots and returns false.
    while (_effects.size() >= forEffects) {
        auto oldest = std::find_if(_effects.begin(), _effects.end(), [](const auto& entry) { return !entry.second.loop; });
        if (oldest == _effects.end())
            return false;
        _effects.erase(oldest);
    }
    return true;
}

void PlayerAudioBackend::playEffect(int id, const engine::SoundFile& file, const engine::EffectParams& params)
{
    if (id == 0 || file.path.empty())
        return;
    if (!makeRoom()) {
        engine::log("Audio: every player holds a looping sound; \"%s\" is not heard", file.name.c_str());
        return;
    }
    std::unique_ptr<SoundPlayer> player = _device->open(file, params.loop);
    if (!player)
        return;
    // Settings go in before play() so the sound does not start at the wrong level. An effects
    // volume of 0.5 and a gain of 0.8 give 0.4.
    player->setVolume(_effectsVolume * params.gain);
    player->setPan(params.pan);
    player->setPitch(params.pitch);
    player->play();
    // The gain is stored without the effects volume, so setEffectsVolume can recompute from it. If
    // the id is already in use, its old player is destroyed here.
    _effects[id] = Effect{std::move(player), params.gain, params.loop, false};
}

void PlayerAudioBackend::stopEffect(int id) { _effects.erase(id); }

bool PlayerAudioBackend::isEffectPlaying(int id) const
{
    auto found = _effects.find(id);
    return found != _effects.end() && !found->second.paused && !found->second.player->isFinished();
}

void PlayerAudioBackend::stopAllEffects() { _effects.clear(); }

void PlayerAudioBackend::pauseAllEffects()
{
    for (auto& [id, effect] : _effects) {
        if (!effect.paused)
            effect.player->pause();
        effect.paused = true;
    }
}

void PlayerAudioBackend::resumeAllEffects()
{
    // An effect started after pauseAllEffects is not marked paused, so it is left alone here.
    for (auto& [id, effect] : _effects) {
        if (effect.paused)
            effect.player->play();
        effect.paused = false;
    }
}

void PlayerAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    for (auto& [id, effect] : _effects)
        effect.player->setVolume(volume * effect.gain);
}

} // namespace android_host
