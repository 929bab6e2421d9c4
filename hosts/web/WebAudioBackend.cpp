/*
 * Forwards the engine's audio calls to C functions of the page, turning bools into 0 or 1 and
 * paths into C strings. The class keeps no state of its own: whether something plays is asked of
 * the page each time. Music and effects share the preload and volume functions, but an effect is
 * addressed by the caller's id, while the music calls carry none.
 */
#include "WebAudioBackend.h"

// Implemented in library.js; paths are files of the preloaded package.
extern "C" {
void ironhold_audio_preload(const char* path);
void ironhold_audio_play_music(const char* path, int loop);
void ironhold_audio_stop_music();
void ironhold_audio_pause_music(int paused);
int ironhold_audio_music_playing();
void ironhold_audio_volume(int music, float volume);
void ironhold_audio_play_effect(int id, const char* path, int loop, float pitch, float pan, float gain);
void ironhold_audio_stop_effect(int id);
int ironhold_audio_effect_playing(int id);
void ironhold_audio_stop_effects();
void ironhold_audio_pause_effects(int paused);
}

namespace web {

// The engine asks for missing files too (empty path), so a recording shows them; there is nothing to play.

void WebAudioBackend::preloadMusic(const engine::SoundFile& file)
{
    if (!file.path.empty())
        ironhold_audio_preload(file.path.c_str());
}

void WebAudioBackend::playMusic(const engine::SoundFile& file, bool loop)
{
    // An empty path still ends the current track, so asking for a missing file leaves silence
    // rather than the old music.
    if (file.path.empty())
        ironhold_audio_stop_music();
    else
        ironhold_audio_play_music(file.path.c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopMusic() { ironhold_audio_stop_music(); }
void WebAudioBackend::pauseMusic() { ironhold_audio_pause_music(1); }
void WebAudioBackend::resumeMusic() { ironhold_audio_pause_music(0); }
bool WebAudioBackend::isMusicPlaying() const { return ironhold_audio_music_playing() != 0; }
// The first argument selects what the volume applies to: 1 is music here, 0 is effects in
// setEffectsVolume.
void WebAudioBackend::setMusicVolume(float volume) { ironhold_audio_volume(1, volume); }

void WebAudioBackend::preloadEffect(const engine::SoundFile& file)
{
    if (!file.path.empty())
        ironhold_audio_preload(file.path.c_str());
}

void WebAudioBackend::playEffect(int id, const engine::SoundFile& file, const engine::EffectParams& params)
{
    // With an empty path the page hears nothing of this id, unlike playMusic, which stops what was
    // playing.
    if (!file.path.empty())
        ironhold_audio_play_effect(id, file.path.c_str(), params.loop ? 1 : 0, params.pitch, params.pan, params.gain);
}

void WebAudioBackend::stopEffect(int id) { ironhold_audio_stop_effect(id); }
bool WebAudioBackend::isEffectPlaying(int id) const { return ironhold_audio_effect_playing(id) != 0; }
void WebAudioBackend::stopAllEffects() { ironhold_audio_stop_effects(); }
void WebAudioBackend::pauseAllEffects() { ironhold_audio_pause_effects(1); }
void WebAudioBackend::resumeAllEffects() { ironhold_audio_pause_effects(0); }
void WebAudioBackend::setEffectsVolume(float volume) { ironhold_audio_volume(0, volume); }

} // namespace web
