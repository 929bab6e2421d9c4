/*
 * Plays music and effects through SDL_mixer. createSdlAudioBackend opens the device before it
 * builds the backend, and the backend's destructor closes it. Files are loaded on first use, by a
 * preload or a play call, and stay cached by path until destruction. Effects run on a fixed set of
 * mixer channels; arrays indexed by channel hold the engine's id, gain and pause flag, and
 * channelOf searches them to get from an id back to its channel.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

namespace {

constexpr int kChannels = 32;

// Scales 0 .. 1 to SDL_mixer's integer range, whose maximum is 128: 0.5 gives 64.
int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class SdlAudioBackend final : public AudioBackend {
public:
    // The arrays have one entry per allocated channel, so a channel number below kChannels is a
    // valid index into each.
    SdlAudioBackend() : _channelIds(kChannels, 0), _channelGains(kChannels, 1.0f), _channelPaused(kChannels, false)
    {
        Mix_AllocateChannels(kChannels);
    }

    // The order matters: playback halts before the chunks and music it reads are freed, and they
    // are freed while the mixer is still open. The last three calls undo what
    // createSdlAudioBackend set up.
    ~SdlAudioBackend() override
    {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : _chunks)
            if (chunk)
                Mix_FreeChunk(chunk);
        for (auto& [path, music] : _music)
            if (music)
                Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadMusic(const SoundFile& file) override { (void)music(file); }

    void playMusic(const SoundFile& file, bool loop) override
    {
        _musicPaused = false;
        // For Mix_PlayMusic, -1 repeats without end and 1 plays the music once.
        if (Mix_Music* m = music(file); m && Mix_PlayMusic(m, loop ? -1 : 1) != 0)
            log("Audio: cannot play \"%s\": %s", file.name.c_str(), Mix_GetError());
    }

    void stopMusic() override
    {
        Mix_HaltMusic();
        _musicPaused = false;
    }
    void pauseMusic() override
    {
        Mix_PauseMusic();
        _musicPaused = true;
    }
    void resumeMusic() override
    {
        Mix_ResumeMusic();
        _musicPaused = false;
    }
    // Mix_PlayingMusic also counts paused music as playing, hence the extra flag.
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0 && !_musicPaused; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }

    void preloadEffect(const SoundFile& file) override { (void)chunk(file); }

    void playEffect(int id, const SoundFile& file, const EffectParams& params) override
    {
        Mix_Chunk* c = chunk(file);
        if (!c)
            return;
        // Channel -1 asks for the first free one. While all 32 are busy the call fails, and the
        // new effect is logged and dropped rather than cutting off a running one. Here a loop
        // count of 0 means play once.
        int channel = Mix_PlayChannel(-1, c, params.loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            log("Audio: cannot play \"%s\": %s", file.name.c_str(), Mix_GetError());
            return;
        }
        _channelIds[static_cast<std::size_t>(channel)] = id;
        _channelGains[static_cast<std::size_t>(channel)] = params.gain;
        _channelPaused[static_cast<std::size_t>(channel)] = false;
        // A channel keeps its volume from one sound to the next, so it has to be set again for
        // each effect.
        Mix_Volume(channel, mixVolume(_effectsVolume * params.gain));
        // Panning only lowers the far side: pan 0 gives 255 and 255, while pan 0.5 gives 128 on
        // the left and 255 on the right.
        auto side = [](float v) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f))); };
        Mix_SetPanning(channel, side(1.0f - params.pan), side(1.0f + params.pan));
    }

    void stopEffect(int id) override
    {
        if (int channel = channelOf(id); channel >= 0)
            Mix_HaltChannel(channel);
    }

    bool isEffectPlaying(int id) const override
    {
        int channel = channelOf(id);
        return channel >= 0 && !_channelPaused[static_cast<std::size_t>(channel)];
    }

    void stopAllEffects() override { Mix_HaltChannel(-1); }
    void pauseAllEffects() override
    {
        Mix_Pause(-1);
        // Idle channels are flagged too. That does no harm, as channelOf skips them and playEffect
        // clears the flag when it takes a channel.
        _channelPaused.assign(kChannels, true);
    }
    void resumeAllEffects() override
    {
        Mix_Resume(-1);
        _channelPaused.assign(kChannels, false);
    }

    void setEffectsVolume(float volume) override
    {
        // Kept for effects started later; the loop adjusts the running ones, each by its own gain.
        // Volume 0.5 with gain 0.5 gives 32 of 128.
        _effectsVolume = volume;
        for (int channel = 0; channel < kChannels; ++channel)
            Mix_Volume(channel, mixVolume(volume * _channelGains[static_cast<std::size_t>(channel)]));
    }

private:
    /// A channel is reused once its sound ends, so the id it last played tells whether it is still ours.
    int channelOf(int id) const
    {
        // Unused channels hold id 0, so it must not be searched for.
        if (id == 0)
            return -1;
        for (int channel = 0; channel < kChannels; ++channel)
            if (_channelIds[static_cast<std::size_t>(channel)] == id && Mix_Playing(channel))
                return channel;
        return -1;
    }

    /// Loads once per path; a file that fails to decode is remembered so it is reported only once.
    template <typename T, typename Load>
    T* cached(std::map<std::string, T*>& cache, const SoundFile& file, Load load)
    {
        // Nothing is cached or logged here for a missing file, which has no path to load.
        if (file.path.empty())
            return nullptr;
        auto it = cache.find(file.path);
        if (it != cache.end())
            return it->second;
        T* loaded = load(file.path.c_str());
        if (!loaded)
            log("Audio: cannot load \"%s\": %s", file.name.c_str(), Mix_GetError());
        cache.emplace(file.path, loaded);
        return loaded;
    }

    Mix_Music* music(const SoundFile& file) { return cached(_music, file, [](const char* path) { return Mix_LoadMUS(path); }); }
    Mix_Chunk* chunk(const SoundFile& file) { return cached(_chunks, file, [](const char* path) { return Mix_LoadWAV(path); }); }

    std::map<std::string, Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::vector<int> _channelIds;
    std::vector<float> _channelGains;
    // SDL_mixer keeps the tick count of a pause as its flag, which reads as "not paused" when the
    // pause came in the first millisecond after the device opened; so the pauses are kept here.
    std::vector<bool> _channelPaused;
    bool _musicPaused = false;
    float _effectsVolume = 1.0f;
};

} // namespace

std::unique_ptr<AudioBackend> createSdlAudioBackend()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device: %s", SDL_GetError());
        return nullptr;
    }
    // A missing MP3 decoder is only logged, and the device is still opened.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("Audio: no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log("Audio: cannot open the audio device: %s", Mix_GetError());
        // No backend exists yet whose destructor could clean up, so the earlier steps are undone
        // here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioBackend>();
}

} // namespace engine
