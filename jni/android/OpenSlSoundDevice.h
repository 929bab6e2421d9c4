#pragma once

#include "PlayerAudioBackend.h"

#include <SLES/OpenSLES.h>

#include <memory>

/// The phone's sound output through OpenSL ES: one engine and output mix, and an audio player per sound
/// that decodes its ".mp3" itself, reading the package file through a descriptor.
class OpenSlSoundDevice final : public android_host::SoundDevice {
public:
    /// Android mixes 32 tracks for every app together; the busiest battle needs fewer than this.
    static constexpr std::size_t kMaxPlayers = 16;

    /// Null, with a log line, when the engine or the output mix cannot be made.
    static std::unique_ptr<OpenSlSoundDevice> create();
    ~OpenSlSoundDevice() override;
    OpenSlSoundDevice(const OpenSlSoundDevice&) = delete;
    OpenSlSoundDevice& operator=(const OpenSlSoundDevice&) = delete;

    std::unique_ptr<android_host::SoundPlayer> open(const engine::SoundFile& file, bool loop) override;
    std::size_t maxPlayers() const override { return kMaxPlayers; }

private:
    OpenSlSoundDevice() = default;

    SLObjectItf _engineObject = nullptr;
    SLEngineItf _engine = nullptr;
    SLObjectItf _outputMix = nullptr;
};
