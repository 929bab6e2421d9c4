/*
 * Simulates playback as bookkeeping: each request is first written down as text, then applied to a
 * small model of what would be sounding. Music is two flags. Effect ids move between a playing and
 * a paused set, while a queue of one-shot ids in starting order decides which of them to drop as
 * finished.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>

namespace engine {

namespace {

std::string describe(const SoundFile& file) { return file.path.empty() ? file.name + " missing" : file.name; }

// %g drops trailing zeros, so 1.0 reads "1" and 0.5 reads "0.5", which keeps recorded lines easy
// to compare.
std::string number(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

} // namespace

// With 8192 lines held, the next call cuts them to the latest 4096 and then adds its own, leaving
// 4097.
void RecordingAudioBackend::note(std::string call)
{
    // Dropping the older half at once keeps the cost per call constant.
    if (_calls.size() >= 2 * kKeptCalls)
        _calls.erase(_calls.begin(), _calls.end() - static_cast<std::ptrdiff_t>(kKeptCalls));
    _calls.push_back(std::move(call));
}

// The 257th one-shot pushes out the first, whether playing or paused. Looped effects never enter
// the queue, so they last until stopped. An id already stopped may still be queued; erasing it
// again does nothing.
void RecordingAudioBackend::forgetOldOneShots()
{
    while (_oneShots.size() > kRecentOneShots) {
        _playing.erase(_oneShots.front());
        _paused.erase(_oneShots.front());
        _oneShots.pop_front();
    }
}

void RecordingAudioBackend::preloadMusic(const SoundFile& file) { note("preloadMusic " + describe(file)); }

void RecordingAudioBackend::playMusic(const SoundFile& file, bool loop)
{
    note("playMusic " + describe(file) + " loop=" + (loop ? "1" : "0"));
    _musicLoaded = !file.path.empty();
    _musicPaused = false;
}

void RecordingAudioBackend::stopMusic()
{
    note("stopMusic");
    _musicLoaded = false;
    _musicPaused = false;
}

void RecordingAudioBackend::pauseMusic()
{
    note("pauseMusic");
    // Pausing with nothing loaded leaves the flag off.
    _musicPaused = _musicLoaded;
}

void RecordingAudioBackend::resumeMusic()
{
    note("resumeMusic");
    _musicPaused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) { note("setMusicVolume " + number(volume)); }

void RecordingAudioBackend::preloadEffect(const SoundFile& file) { note("preloadEffect " + describe(file)); }

void RecordingAudioBackend::playEffect(int id, const SoundFile& file, const EffectParams& params)
{
    note("playEffect " + std::to_string(id) + " " + describe(file) + " loop=" + (params.loop ? "1" : "0") + " pitch=" + number(params.pitch) +
         " pan=" + number(params.pan) + " gain=" + number(params.gain));
    if (id == 0)
        return;
    _playing.insert(id);
    if (!params.loop) {
        _oneShots.push_back(id);
        forgetOldOneShots();
    }
}

void RecordingAudioBackend::stopEffect(int id)
{
    note("stopEffect " + std::to_string(id));
    _playing.erase(id);
    _paused.erase(id);
}

bool RecordingAudioBackend::isEffectPlaying(int id) const { return _playing.count(id) != 0; }

void RecordingAudioBackend::stopAllEffects()
{
    note("stopAllEffects");
    _playing.clear();
    _paused.clear();
    _oneShots.clear();
}

void RecordingAudioBackend::pauseAllEffects()
{
    note("pauseAllEffects");
    // Moves the ids across, leaving _playing empty. An effect started during the pause joins
    // _playing alone, and resuming merges both sets again.
    _paused.merge(_playing);
}

void RecordingAudioBackend::resumeAllEffects()
{
    note("resumeAllEffects");
    _playing.merge(_paused);
}

void RecordingAudioBackend::setEffectsVolume(float volume) { note("setEffectsVolume " + number(volume)); }

} // namespace engine
