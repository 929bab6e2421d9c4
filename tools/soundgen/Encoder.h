#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// Writes 16-bit mono PCM as a RIFF WAVE file; false (with a message on stderr) when it cannot.
bool writeWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm, int sampleRate);

/// Encodes a WAV file to MP3 through the lame program at a fixed bit rate, with settings that give the
/// same bytes on every run.
bool encodeMp3(const std::string& lame, const std::filesystem::path& wav, const std::filesystem::path& mp3,
               int kbps);

} // namespace soundgen
