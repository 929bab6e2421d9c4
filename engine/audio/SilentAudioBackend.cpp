#include "engine/audio/SilentAudioBackend.h"

namespace engine {

void SilentAudioBackend::playMusic(const SoundFile& file, bool)
{
    // A missing file plays nothing, as on a device.
    _loaded = !file.path.empty();
    _paused = false;
}

void SilentAudioBackend::stopMusic()
{
    _loaded = false;
    _paused = false;
}

} // namespace engine
