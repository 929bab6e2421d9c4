/*
 * Turns PCM samples into an MP3 in two steps: the samples go to disk as a WAV file, then an
 * external encoder reads that file and writes the MP3. Both functions report failure on stderr and
 * return false.
 */
#include "Encoder.h"

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace soundgen {

namespace {

void putLe(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

} // namespace

bool writeWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm, int sampleRate)
{
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, static_cast<uint32_t>(sampleRate), 4);
    putLe(out, static_cast<uint32_t>(sampleRate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (int16_t s : pcm)
        putLe(out, static_cast<uint16_t>(s), 2);
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
    // seen by the check below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool encodeMp3(const std::string& lame, const std::filesystem::path& wav, const std::filesystem::path& mp3,
               int kbps)
{
    const std::string rate = std::to_string(kbps);
    const std::string in = wav.string();
    const std::string out = mp3.string();
    std::vector<std::string> args{lame, "--quiet", "--noreplaygain", "-m", "m", "-q", "2", "-b", rate, in, out};
    std::vector<char*> argv;
    // argv borrows each string's buffer, so args must stay unchanged until the spawn.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "soundgen: cannot run %s (Debian package lame)\n", lame.c_str());
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "soundgen: %s failed on %s\n", lame.c_str(), in.c_str());
        return false;
    }
    return true;
}

} // namespace soundgen
