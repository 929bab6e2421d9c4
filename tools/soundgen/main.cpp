// soundgen synthesizes every sound of the package from code and encodes it to MP3 through lame.
// Usage: soundgen --out <package dir> [--lame <program>]

#include "Encoder.h"
#include "Sounds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool make(const soundgen::Sound& sound, const std::filesystem::path& root, const std::string& lame)
{
    const std::filesystem::path mp3 = root / sound.path;
    std::error_code error;
    std::filesystem::create_directories(mp3.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", mp3.parent_path().string().c_str(),
                     error.message().c_str());
        return false;
    }
    // The WAV sits next to its MP3 so a half-built set never leaves files elsewhere.
    std::filesystem::path wav = mp3;
    wav.replace_extension(".wav.tmp");
    const bool ok = soundgen::writeWav(wav, sound.make().pcm(), soundgen::kSampleRate) &&
                    soundgen::encodeMp3(lame, wav, mp3, sound.kbps);
    std::filesystem::remove(wav, error);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path out;
    std::string lame = "lame";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--out") {
            out = argv[i + 1];
        } else if (option == "--lame") {
            lame = argv[i + 1];
        } else {
            std::fprintf(stderr, "soundgen: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (out.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: soundgen --out <package dir> [--lame <program>]\n");
        return 2;
    }
    int failures = 0;
    std::vector<soundgen::Sound> sounds = soundgen::effects();
    for (soundgen::Sound& track : soundgen::music())
        sounds.push_back(track);
    for (const soundgen::Sound& sound : sounds)
        failures += make(sound, out, lame) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
