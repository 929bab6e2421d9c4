// The built package holds every sound the game names, each a real MPEG audio file.

#include "SoundMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

#ifdef SOUND_DECODE_SDL
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace {

// Paths are relative to the package root, and the entries must be unique: the generator test
// compares this list, sorted, with the files a fresh run writes, and the size test would count a
// duplicate twice. A new sound therefore needs its entry here as well as in the generator.
const std::vector<std::string> kSoundFiles = {
    "music/sound/button.mp3",      "music/sound/fangta.mp3",      "music/sound/tauplevel.mp3",
    "music/sound/cuowu.mp3",       "music/sound/get_money.mp3",   "music/sound/taput.mp3",
    "music/sound/changegun.mp3",   "music/sound/feijisheng.mp3",  "music/sound/bomb.mp3",
    "music/sound/bingdong.mp3",    "music/sound/yuanzi_bomb.mp3", "music/sound/fort_1_fire.mp3",
    "music/sound/fort_5_fire.mp3", "music/sound/fort_3_fire.mp3", "music/sound/fort_4_fire.mp3",
    "music/sound/fort_7_fire.mp3", "music/sound/fort_8_fire.mp3", "music/sound/gun_1_fire.mp3",
    "music/sound/gun_4_fire.mp3",  "music/sound/gun_5_fire.mp3",  "music/sound/gun_6_fire.mp3",
    "music/sound/gun_7_fire.mp3",  "music/sound/gun_8_fire.mp3",  "music/sound/enemy_1_die.mp3",
    "music/sound/enemy_3_die.mp3", "music/mainbg.mp3",            "music/fightbg1.mp3",
    "music/fightbg2.mp3",          "music/victorybg.mp3",         "music/failedbg.mp3",
    "music/bossbg.mp3",
};

std::filesystem::path packaged(const std::string& name)
{
    return std::filesystem::path(IRONHOLD_PACKAGE_DIR) / name;
}

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// treat empty as missing. The stream buffer iterators copy raw bytes and skip no whitespace.
std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An ID3v2 tag, or an MPEG audio frame header: eleven set sync bits, a valid version and layer III.
bool looksLikeMp3(const std::vector<uint8_t>& bytes)
{
    // An MPEG frame header is four bytes long; this also keeps the indexing below in range for
    // short or empty input.
    if (bytes.size() < 4)
        return false;
    if (bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3')
        return true;
    // The sync is all of the first byte plus the top three bits of the second, so 0xfb passes
    // because 0xfb & 0xe0 is 0xe0.
    const bool sync = bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0;
    // Bits 4 and 3 hold the version, where 1 is reserved: 0xfb gives 3 (MPEG-1), 0xf3 gives 2
    // (MPEG-2) and 0xeb gives 1, which is refused.
    const bool version = ((bytes[1] >> 3) & 0x3) != 0x1;
    // Bits 2 and 1 hold the layer, where 1 means layer III: 0xfb gives 1, while 0xfd gives 2,
    // layer II.
    const bool layer3 = ((bytes[1] >> 1) & 0x3) == 0x1;
    return sync && version && layer3;
}

// A frame header somewhere past the first bytes: the file carries audio, not just a tag.
bool hasAudioFrames(const std::vector<uint8_t>& bytes)
{
    size_t frames = 0;
    // Counts sync patterns without following frame lengths. Writing the bound as i + 1 < size
    // keeps an empty vector from wrapping below zero, as size - 1 would.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xff && (bytes[i + 1] & 0xe0) == 0xe0)
            ++frames;
    // Two are required so that the header a tagless file starts with is not enough by itself.
    return frames >= 2;
}

TEST(SoundPackage, EveryNamedSoundIsAnMpegAudioFile)
{
    for (const std::string& name : kSoundFiles) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = readFile(packaged(name));
        // A missing or empty file ends the whole test here, while the two checks below let the
        // loop go on to the next name.
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(looksLikeMp3(bytes));
        EXPECT_TRUE(hasAudioFrames(bytes));
    }
}

TEST(SoundPackage, SoundTableNamesOnlyPackagedFiles)
{
    // Walks the enumerators as integers, so each value from SoundButton to MusicBoss must have a
    // table entry.
    for (int type = SoundButton; type <= MusicBoss; ++type) {
        SCOPED_TRACE(type);
        const std::string file = SoundMgr::fileOf(type);
        // The fight music has no single file in the table; its two numbered tracks are checked
        // after the loop.
        if (type == MusicFight) {
            EXPECT_EQ(file, "");
            continue;
        }
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(packaged(file)));
    }
    for (int n = 1; n <= 2; ++n)
        EXPECT_TRUE(std::filesystem::is_regular_file(packaged("music/fightbg" + std::to_string(n) + ".mp3")));
}

// Sounds stay small so the package does.
TEST(SoundPackage, WholeSetStaysWellUnderFiveMegabytes)
{
    uintmax_t total = 0;
    for (const std::string& name : kSoundFiles)
        total += std::filesystem::file_size(packaged(name));
    EXPECT_LT(total, 5u * 1024u * 1024u);
}

#ifdef SOUND_DECODE_SDL
// Every file decodes, as an effect chunk, to audible samples through SDL_mixer on a silent device.
TEST(SoundPackage, EverySoundDecodesToAudibleSamples)
{
    // Has to come before SDL_Init, which picks the audio driver; the final 1 overrides a value
    // already in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Loading converts each file to the format opened here, signed 16-bit mono, which is why the
    // chunk's bytes can be read as int16_t below.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const std::string& name : kSoundFiles) {
        SCOPED_TRACE(name);
        Mix_Chunk* chunk = Mix_LoadWAV(packaged(name).string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        int loudest = 0;
        // alen counts bytes, so half of it is the number of samples.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        // A tenth of full scale: a sound that decodes to near silence is as bad as a missing one.
        EXPECT_GT(loudest, 3276);
        // 22050 / 50 is 441 samples, at two bytes each 882 bytes: a sound must last longer than 20
        // ms.
        EXPECT_GT(chunk->alen, 22050u / 50u * 2u);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}
#endif

#ifdef SOUNDGEN_COMMAND
// Same seeds, same settings: a second run writes the package's bytes again, and only the named files.
TEST(SoundGenerator, WritesTheSameBytesEveryRun)
{
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real directory name only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "ironhold-sound-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path fresh(pattern);
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 ") + SOUNDGEN_COMMAND + " --out " + fresh.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh)) {
        if (!entry.is_regular_file())
            continue;
        // Relative with forward slashes, the same form as the entries of kSoundFiles, so it serves
        // both for the package lookup and the final comparison.
        const std::string relative = std::filesystem::relative(entry.path(), fresh).generic_string();
        written.push_back(relative);
        EXPECT_EQ(readFile(entry.path()), readFile(packaged(relative))) << relative;
    }
    std::filesystem::remove_all(fresh);
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected = kSoundFiles;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
}
#endif

TEST(MpegCheck, RefusesFilesThatAreNotMpegAudio)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool mp3;
    };
    const std::vector<Case> cases = {
        {"id3 tag", {'I', 'D', '3', 4, 0}, true},
        {"mpeg-1 layer III frame", {0xff, 0xfb, 0x90, 0x64}, true},
        {"mpeg-2 layer III frame", {0xff, 0xf3, 0x80, 0xc4}, true},
        {"wave file", {'R', 'I', 'F', 'F', 0, 0}, false},
        {"layer II frame", {0xff, 0xfd, 0x90, 0x64}, false},
        {"reserved version", {0xff, 0xeb, 0x90, 0x64}, false},
        {"too short", {0xff, 0xfb}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeMp3(c.bytes), c.mp3) << c.what;
}

} // namespace
