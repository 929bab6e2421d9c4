#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

#if defined(ENGINE_HAVE_SDL_MIXER)
/// Opens the default audio device through SDL_mixer (".mp3" music and effects; pitch is not
/// supported and ignored). Null, with a log line, when no device can be opened.
std::unique_ptr<AudioBackend> createSdlAudioBackend();
#endif

} // namespace engine
