#pragma once

#include "../GameProcessReset.h"

#include "Sys.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

/// A throw-away package folder that FileUtils reads from, in a process state fresh on both ends.
class TempPackage {
public:
    TempPackage()
    {
        static int counter = 0;
        _root = std::filesystem::temp_directory_path() /
                ("ironhold-data-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_root / "data");
        restart();
    }
    ~TempPackage()
    {
        resetGameProcess();
        std::filesystem::remove_all(_root);
    }
    TempPackage(const TempPackage&) = delete;
    TempPackage& operator=(const TempPackage&) = delete;

    /// Everything process-wide starts again on this package; the tables load anew on first use.
    void restart() const
    {
        resetGameProcess();
        engine::FileUtils::getInstance()->setPackageRoot(_root.string());
    }

    std::string path(const std::string& name) const { return (_root / name).string(); }

    void writePlist(const std::string& name, const engine::ValueMap& values) const
    {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(values, path(name))) << name;
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const std::string& name) const { std::filesystem::remove(path(name)); }

    /// A complete, valid set of table files with small distinct numbers.
    void writeTables() const
    {
        for (int id = 1; id <= Sys::kGunCount; ++id)
            writePlist("data/gun_" + std::to_string(id) + ".xml",
                       withLevels({{"freq", 60 + id}, {"unlockStar", id * 2}, {"xplRaduis", 10 * id}}, 5, id));
        for (int id = 1; id <= Sys::kFortCount; ++id)
            writePlist("data/fort_" + std::to_string(id) + ".xml",
                       withLevels({{"freq", 30 + id}, {"raduis", 100 + id}, {"xplRaduis", id}, {"bugcost", 1000 * id},
                                   {"unlockStar", id}},
                                  3, id));
        for (int id = 1; id <= 3; ++id)
            writePlist("data/skill_" + std::to_string(id) + ".xml",
                       withLevels({{"needEnergy", 40 + id}, {"xplRaduis", 100 + id}}, 5, id));
        for (int id = 1; id <= Sys::kCupCount; ++id)
            writePlist("data/achieve" + std::to_string(id) + ".xml",
                       {{"type", 1 + id % 21}, {"kills", 10 * id}, {"award", 100 * id}});
    }

    static engine::ValueMap withLevels(engine::ValueMap values, int levels, int id)
    {
        for (int level = 1; level <= levels; ++level) {
            values["atk" + std::to_string(level)] = 100 * id + level;
            values["cost" + std::to_string(level)] = 1000 * id + level;
        }
        return values;
    }

private:
    std::filesystem::path _root;
};

/// Little-endian bytes of 32-bit words, as a map file stores them.
inline std::vector<std::uint8_t> mapBytes(const std::vector<std::int32_t>& words)
{
    std::vector<std::uint8_t> bytes;
    for (std::int32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(word) >> shift) & 0xFFu));
    return bytes;
}

/// The words of a map with the given level, every cell set to `cell`, and the given teams.
inline std::vector<std::int32_t> mapWords(int level, std::int32_t cell, const std::vector<std::vector<std::int32_t>>& teams)
{
    std::vector<std::int32_t> words{level};
    words.insert(words.end(), SysMap::kGridCount, cell);
    for (const auto& team : teams)
        words.insert(words.end(), team.begin(), team.end());
    return words;
}

/// A 13-word team record: wave, delay, lane and ten ids (missing ids are 0).
inline std::vector<std::int32_t> teamWords(int wave, int delay, int lane, std::vector<std::int32_t> ids = {})
{
    ids.resize(SysEnemyTeam::kIdCount, 0);
    std::vector<std::int32_t> words{wave, delay, lane};
    words.insert(words.end(), ids.begin(), ids.end());
    return words;
}
